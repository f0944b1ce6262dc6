// The two settings files: the player's config.ini (screen mode, volume, shot-change method,
// buttons, 3D switch) and the optional debug.ini that starts play on a chosen map.
#pragma once

#include "shell/text_buffer.h"

constexpr int kMapNameMaxBytes = 128;  // longest map name debug.ini may name

struct Settings {
  int windowed = 1;          // 1 window, 0 full screen; read at start-up only
  int musicVolume = 80;      // 0-100; config.ini values outside it read as the default
  int shotChangeMethod = 0;  // 0 select window, 1 cycle, 2 previous-game style
  int no3D = 0;              // 1: start the kit without hardware 3D
  int demoPlay = 0;          // 1: the play frame shows the demo caption
  int keysEdited = 0;        // bit n: the configuration window set button n's keys this run
  int language = 0;          // Language: 0 Japanese, 1 English (what is shown only)
};

constexpr int kKeyboardValueBytes = 1024;  // of a [Keyboard] line's value, the most read

extern Settings settings;

// Reads every Config key of "\save\config.ini"; a key missing from the file takes its own
// default (which differs from the built-in defaults used when there is no file at all). Then
// the [Keyboard] section: "Button0=Z,Space" gives button 0 those keys (SDL's key names, several
// per button, a key named on two buttons pressing both). A missing line, or one that names no
// key the game knows, keeps the button's default key; "Button7=" leaves button 7 without a key.
// Unknown names, the keys kept for their own jobs and names beyond kMaxKeysPerButton are
// ignored and said once on standard error. The buttons of Decide and Cancel always keep a key:
// one left without gets its default back.
void ReadConfigFile();
// Rewrites the 13 Config keys in order, then Language (other sections and keys of the file are
// kept, as far as the file stays within the size the reader accepts) in one replacement of the
// file, then the [Keyboard] lines of the buttons whose keys the configuration window set. Returns
// 1 when written, 0 when the file could not be written (it is then as it was, or has the new
// Config keys without the new [Keyboard] lines).
int WriteConfigKeys();
// "Z,Space": the keys of a button as a [Keyboard] line writes them.
TextBuffer ButtonKeysLine(int button);
// WriteConfigKeys, then plays se_windowclose. Callers must not play the close sound themselves.
int WriteConfigFile();
// Reads "\debug.ini". Returns 0 when its use switch is 0 (nothing else is read); otherwise reads
// every key into its target (start position in cells, unconverted; a map name that fails
// IsSafeMapName becomes the empty name), sets saveSlot = -1,
// bossDefeated[0] = 1 and currentScene = ScenePlay, and returns 1.
int ReadDebugFile();
// True when name may be used as a map name: at most kMapNameMaxBytes, well-formed Shift-JIS,
// no control bytes, and nothing that could leave the map folder ('/', '\', ':' or "..").
bool IsSafeMapName(const TextBuffer& name);
void ResetSettings();
