// The language of the texts the game shows. Japanese is the game's own and the default; English
// is chosen by Language=en in config.ini, by --lang on the command line or in the configuration
// window. Only what is shown changes: saves, flags and the story's comparisons keep the Japanese
// names, so a game may switch language at any moment.
#pragma once

#include "shell/text_buffer.h"

enum Language : int {
  kJapanese = 0,
  kEnglish = 1,
};

// One text the game shows, in both languages. English texts are plain ASCII, which the game's
// Shift-JIS text pipeline carries unchanged.
struct Words {
  const char* ja;
  const char* en;
};

// The text of `words` in the language of settings.language (Japanese for any unknown value).
const char* Say(const Words& words);
bool ShowingEnglish();

// "en" (any case, blanks around it allowed) is English; everything else, the empty text and
// "ja" included, is Japanese.
int ParseLanguage(const TextBuffer& text);
const char* LanguageCode(int language);  // "en" or "ja"

// --lang of the command line, applied over config.ini whenever the settings are loaded; -1 none.
void SetCommandLineLanguage(int language);
int CommandLineLanguage();

// A pack file in the shown language, as a whole game path: for "\\text\\[MSG] X.txt" the file
// "\\text\\en\\[MSG] X.txt" when English is shown and it exists, else the file itself (a
// missing English file falls back to the Japanese one). `relative` starts with "\\" and an
// ASCII folder name.
TextBuffer ShownGamePath(const TextBuffer& relative);
