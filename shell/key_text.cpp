// The names of keys on signs and in the configuration window.
#include "shell/key_text.h"

#include <string_view>

#include "platform/kit.h"
#include "shell/input.h"
#include "shell/language.h"

namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::size_t CharacterLength(const TextBuffer& text, std::size_t at) {
  const bool lead = IsSjisLeadByte(static_cast<unsigned char>(text[at]));
  return lead && at + 1 < text.size() ? 2 : 1;
}

// The action named by a token at `at` ("{Jump}"), with the token's length; -1 for none.
int TokenAction(const TextBuffer& text, std::size_t at, std::size_t* length) {
  if (text[at] != '{') return -1;
  std::size_t end = at + 1;
  while (end < text.size() && IsAsciiLetter(text[end])) ++end;
  if (end >= text.size() || text[end] != '}') return -1;
  const std::string_view name(text.data() + at + 1, end - at - 1);
  for (int action = 0; action < kActionCount; ++action) {
    if (name == kActionNames[action]) {
      *length = end - at + 1;
      return action;
    }
  }
  return -1;
}

}  // namespace

TextBuffer ButtonKeyText(int button) {
  int key = kNoKey;
  if (GetButtonKeys(button, &key, 1) > 0) return KeyName(key);
  if (ShowingEnglish()) return TextBuffer("Button ") + FormatDecimal(button + 1);
  return FormatDecimal(button + 1) + "ボタン";
}

TextBuffer ExpandKeyTokens(const TextBuffer& line, int maxBytes) {
  TextBuffer out;
  const std::size_t room = maxBytes > 0 ? static_cast<std::size_t>(maxBytes) : 0;
  // Walked a character at a time: '{' and '}' can be the second byte of a Japanese character.
  for (std::size_t at = 0; at < line.size();) {
    std::size_t length = CharacterLength(line, at);
    TextBuffer piece = line.substr(at, length);
    const int action = TokenAction(line, at, &length);
    if (action >= 0) piece = ButtonKeyText(keyConfig.*kKeyConfigFields[action]);
    if (out.size() + piece.size() > room) break;
    out += piece;
    at += length;
  }
  return out;
}

std::size_t UnclosedTokenStart(const TextBuffer& text) {
  std::size_t open = text.size();
  for (std::size_t at = 0; at < text.size(); at += CharacterLength(text, at)) {
    if (text[at] == '{') {
      open = at;
    } else if (open < text.size() && !IsAsciiLetter(text[at])) {
      open = text.size();
    }
  }
  return open;
}
