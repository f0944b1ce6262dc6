// The keys as the game names them to the player: a button's keys for the configuration window,
// and the sign tokens ("{Jump}", "{Decide}") that name the key an action is on as the player
// has set it.
#pragma once

#include "shell/text_buffer.h"

// The longest key name there is ("Keypad Enter"): what a token may grow to on a sign.
constexpr int kLongestKeyNameBytes = 12;

// The first key of the button, or for a button without a key its number as the configuration
// window shows it ("8ボタン").
TextBuffer ButtonKeyText(int button);
// Every token "{Action}" (the names of kActionNames) replaced by ButtonKeyText of the button
// that action is on; other braces stay as written. The result holds at most maxBytes: what
// does not fit is left off whole (a key name, a character), never cut in half.
TextBuffer ExpandKeyTokens(const TextBuffer& line, int maxBytes);
// Where a token starts that runs to the end of the text unclosed ("... {Ju"), or the text's
// length: a line cut by a length limit is cut back to here, so that no token is left half.
std::size_t UnclosedTokenStart(const TextBuffer& text);
