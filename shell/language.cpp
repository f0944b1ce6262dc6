// The shown language: choosing between the two texts of a Words, and the pack's English files.
#include "shell/language.h"

#include "platform/kit.h"
#include "shell/settings.h"
#include "shell/shell_state.h"

namespace {

int commandLineLanguage = -1;

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool ShowingEnglish() { return settings.language == kEnglish; }

const char* Say(const Words& words) {
  return ShowingEnglish() && words.en != nullptr ? words.en : words.ja;
}

int ParseLanguage(const TextBuffer& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  if (end - begin != 2) return kJapanese;
  return LowerAscii(text[begin]) == 'e' && LowerAscii(text[begin + 1]) == 'n' ? kEnglish
                                                                              : kJapanese;
}

const char* LanguageCode(int language) { return language == kEnglish ? "en" : "ja"; }

void SetCommandLineLanguage(int language) { commandLineLanguage = language; }
int CommandLineLanguage() { return commandLineLanguage; }

TextBuffer ShownGamePath(const TextBuffer& relative) {
  if (ShowingEnglish()) {
    // The folder name is ASCII, so this is a real separator even if a later Shift-JIS trail byte
    // is 0x5C.
    const std::size_t folderEnd = relative.find('\\', 1);
    if (folderEnd != TextBuffer::npos) {
      TextBuffer english = relative;
      english.insert(folderEnd + 1, "en\\");
      const TextBuffer path = GamePath(english);
      if (FileExists(path)) return path;
    }
  }
  return GamePath(relative);
}
