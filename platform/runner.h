// What the program's entry point and the tests need from the platform beyond the game's own
// kit operations: choosing the backend, the headless runner's scripted input and hooks, the
// back buffer, PNG writing and the Shift-JIS edge conversions. The game folders never use it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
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

// ---- an installed game (install_paths.cpp) --------------------------------------------------
// A folder holds a content pack when it has the data\ and map\ folders the game reads.
bool FolderHoldsPack(const std::string& nativePath);
// The pack `cmake --install` put beside the program (<prefix>/share/<app>), found from the
// program's own folder so that any prefix works; empty when there is none.
std::string InstalledPackFolder();
// Where save\ and screenshots\ live: the start directory while it is writable and is not the
// installed pack, else the user's data folder (SDL's preference path, created on demand).
// Empty means the start directory; empty too when no preference path can be had.
std::string PlayerDataFolderFor(const std::string& startDirectory, bool startIsInstalledPack);
// Game paths under "<start>\save" then resolve into this folder; empty: the start directory.
void SetPlayerDataFolder(const std::string& nativePath);
const std::string& PlayerDataFolder();

// ---- the window (before PlatformInit; the headless backend ignores it) ----------------------
struct WindowOptions {
  int scale = 1;              // the window opens at scale x 640 x 480 when the desktop has room
  bool integerScale = false;  // whole-number scales only; the rest of the window stays black
};
void SetWindowOptions(const WindowOptions& options);

// Where the frame lands in a window (or full screen) of the given size in pixels.
struct ScreenRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const ScreenRect&) const = default;
};
ScreenRect FitFrame(int outputWidth, int outputHeight, bool integerScale);
// The largest scale up to `wanted` whose window fits the usable desktop; at least 1.
int WindowScaleThatFits(int wanted, int usableWidth, int usableHeight);

// The caption the window shows: the pack's data\caption.txt, else the one given (Shift-JIS).
std::string PackCaption(const std::string& builtInSjis);
bool WindowFullScreen();  // Alt+Enter and F11 toggle it; false headless
// Controller mappings read from gamecontrollerdb.txt files when the window opened.
int ControllerMappingsAdded();
// What the window did with the frames presented to it since it opened: a frame the same as the
// one shown is skipped (nothing uploaded, scaled or presented), else only its changed rows are
// uploaded. All zero headless.
struct WindowPresentCounts {
  long presented = 0;     // frames drawn to the window
  long skipped = 0;       // frames the same as the one shown
  long rowsUploaded = 0;  // of the presented frames, the rows that had changed
};
WindowPresentCounts PresentCounts();
// What the window shows now, 0x00RRGGBB, as big as the window. False headless.
bool ReadWindowPicture(std::vector<uint32_t>* pixels, int* width, int* height);
// What is read of the gamecontrollerdb.txt files, together: the start of a larger file, and this
// many of this platform's mappings. The rest is skipped, and said so on standard error.
constexpr size_t kMaxControllerDbBytes = size_t{4} << 20;
constexpr int kMaxControllerMappings = 3000;
struct ControllerMappingLines {
  std::string text;  // the chosen lines, each ending in '\n'
  int kept = 0;
  int skipped = 0;  // this platform's mappings beyond the room
};
// The mappings for platformName (SDL's name, "Linux") among the file's lines, at most `room` of
// them. wholeFile false: the text is the start of a larger file, and its last line is cut.
ControllerMappingLines SelectControllerMappings(std::string_view text, bool wholeFile,
                                                std::string_view platformName, int room);

// ---- screenshots --------------------------------------------------------------------------------
// "YYYY-MM-DD_HH-MM-SS.png", with "_N" before the extension from the second attempt on.
std::string ScreenshotName(const std::tm& local, int attempt);
// Writes a 640 x 480 frame into the folder (created when missing) under the first free name
// for `when`, never replacing a file. Gives the path written, or what went wrong.
bool SaveScreenshot(const std::string& folder, const uint32_t* pixels, std::time_t when,
                    std::string* pathOrError);
// The screenshots/ folder beside save/ (native path). F12 in the window saves the last
// presented frame there and says where on standard error.
std::string ScreenshotFolder();
bool TakeScreenshot();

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

// Input events between two reads, as a window delivers them. A button that goes down counts as
// held for the next read even when it is up again by then. Headless, the queued buttons add
// to the script's, and a key presses the buttons it is on; with the SDL window, key names are
// SDL's ("Z", "Return", "F12") and the events travel through the window's own event queue.
void QueueButtonEvent(int padBits, bool down);
bool QueueKeyEvent(const std::string& keyName, bool down, bool altHeld);
// The kit's table of key names against SDL's own reading and naming of them; on a difference
// says which name and how.
bool KeyNamesMatchSdl(std::string* why);

// Called at every ReadPadState with its 1-based number, before the read takes its frame of
// input. The headless runner stops and dumps from here.
void SetInputReadHook(std::function<void(long readNumber)> hook);
long InputReadCount();  // reads completed so far
// Called after every FlipScreen with its 1-based number and the presented frame.
void SetPresentHook(std::function<void(long presentNumber, const uint32_t* pixels)> hook);
const uint32_t* LastPresentedFrame();
// Drawn over each frame the window shows (a copy of it: the game's own pixels stay as they are).
void SetPresentOverlay(std::function<void(uint32_t* pixels)> overlay);
// Headless, the draws of a frame are then made only if something looks at the frame (its
// pixels, a capture of the screen); a frame nobody sees costs no drawing. Every frame looked at
// has the same pixels as with every frame drawn. Off by default; turning it off makes what is owed.
void DrawOnlyWhatIsSeen(bool on);  // 640 x 480, 0xXXRRGGBB; black before the first
const uint32_t* BackBufferPixels();

// Script files are read as the game goes, a line at a time; a line longer than this is refused.
constexpr size_t kMaxScriptLineBytes = size_t{256} << 10;
enum class LineRead { kLine, kEnd, kTooLong, kError };
// The lines of a file read in blocks, each at most kMaxScriptLineBytes; the reader owns the file.
class BoundedLineReader {
 public:
  explicit BoundedLineReader(std::FILE* file);
  ~BoundedLineReader();
  BoundedLineReader(const BoundedLineReader&) = delete;
  BoundedLineReader& operator=(const BoundedLineReader&) = delete;
  // The next line without its '\n' (or '\r\n'), valid until the next call.
  LineRead Next(std::string_view* line);

 private:
  std::FILE* file_;
  std::vector<char> buffer_;
  size_t begin_ = 0;
  size_t end_ = 0;
  std::string line_;
};
// False with the reason for a folder or a file that cannot be opened.
bool OpenBoundedLines(const std::string& path, std::unique_ptr<BoundedLineReader>* reader,
                      std::string* error);
// Reads the whole file once to check every line, without keeping it. False with the path, the
// line and the reason (also for a folder or a file that cannot be read).
bool CheckInputScriptFile(const std::string& path, std::string* error);
// Headless input from a file: checked first (a pipe: as it is read), then read as the frames
// are taken. Lines that hold
// only a comment are given to the comment hook (the text from its '#') when the reader passes
// them, which is at the read after the frames of the lines before them were taken.
bool SetScriptedInputFile(const std::string& path, std::string* error);
void SetScriptCommentHook(std::function<void(std::string_view comment)> hook);
void CloseScriptedInputFile();
// A line that could not be read or parsed was met while playing (only a pipe's lines are not
// checked before): the window is closed for the game, which ends by itself.
bool ScriptedInputFailed();

// Writes every frame's input as a script as the game goes (also in a window): the header first,
// then the runs of frames, into nativePath + ".part", renamed over nativePath when the kit ends.
// False (said on standard error) when the file cannot be created.
bool RecordInputTo(const std::string& nativePath, const std::string& header);
// A line (a comment, from its '#') written after the frames recorded so far.
void RecordInputNote(const std::string& line);
// The last lines of the recording, asked for when it is finished.
void SetRecordingTrailer(std::function<std::string()> trailer);
// Finishes the recording and renames it into place. False when any write failed.
bool FlushInputRecording();
bool InputRecordingFailed();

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
