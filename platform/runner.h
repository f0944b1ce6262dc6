// What the program's entry point and the tests need from the platform beyond the game's own
// kit operations: choosing the backend, the headless runner's scripted input and hooks, the
// back buffer, PNG writing and the Shift-JIS edge conversions. The game folders never use it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// ---- backend choice (before PlatformInit) ---------------------------------------------------
void UseHeadlessBackend(bool headless);
bool IsHeadless();
// The directory GetCurrentDirectoryA reports (native, UTF-8). Empty: the process's own.
void SetStartDirectory(const std::string& nativePath);

// ---- scripted input ---------------------------------------------------------------------------
// One frame of input as the script names it.
struct InputFrame {
  int padBits = 0;
  bool escape = false;
  bool close = false;
};
struct InputLine {
  long count = 0;
  InputFrame frame;
};
// Parses `COUNT TOKENS` lines. On a bad line returns false and says which line and why.
bool ParseInputScript(std::string_view text, std::vector<InputLine>* lines, std::string* error);
std::string FormatInputScript(const std::vector<InputLine>& lines);
// Headless input: each ReadPadState consumes one frame; after the last line nothing is held.
void SetScriptedInput(std::vector<InputLine> lines);

// Called at every ReadPadState with its 1-based number, before the read takes its frame of
// input. The headless runner stops and dumps from here.
void SetInputReadHook(std::function<void(long readNumber)> hook);
long InputReadCount();  // reads completed so far
// Called after every FlipScreen with its 1-based number and the presented frame.
void SetPresentHook(std::function<void(long presentNumber, const uint32_t* pixels)> hook);
const uint32_t* LastPresentedFrame();  // 640 x 480, 0xXXRRGGBB; black before the first
const uint32_t* BackBufferPixels();

// Writes every frame's input as a script when the kit ends (also in a window).
void RecordInputTo(const std::string& nativePath);
bool FlushInputRecording();

// ---- sounds played, for tests and the state dump ----------------------------------------------
struct PlayedSound {
  long frame = 0;     // InputReadCount() when it started
  std::string file;   // Shift-JIS file name without folders
};
const std::vector<PlayedSound>& PlayedSounds();
// The file name (Shift-JIS, without folders) and the volume (0-255) of a sound handle; empty
// and -1 for a bad handle.
std::string SoundFileName(int sound);
int SoundVolume(int sound);

// ---- files and text at the edge -----------------------------------------------------------------
bool WritePngFile(const std::string& nativePath, const uint32_t* pixels, int width, int height);
std::string SjisToUtf8(std::string_view sjis);  // invalid bytes become U+FFFD
std::string Utf8ToSjis(std::string_view utf8);  // unmappable characters become '?'
// The native path of a game path (start directory + "\relative\path"), separators converted
// outside double-byte characters and the name converted to UTF-8.
std::string NativePath(std::string_view sjisPath);

// Pixels of an image handle (tests and tools); nullptr for a bad handle.
const uint32_t* ImagePixels(int image, int* width, int* height);

}  // namespace platform
