// The game kit: every operation the game calls for drawing, sound, input, files, settings,
// time and randomness, under the names the game uses. The game folders include this header
// and nothing else of the platform; the SDL and headless backends live behind it.
//
// Texts and paths are Shift-JIS bytes, exactly as the game holds them. A path is the start
// directory followed by a relative path that begins with a backslash ("\data\pat_item.png").
// Handles are -1 (images, sounds) or 0 (files) on failure, and every operation accepts a bad
// handle and does nothing with it.
#pragma once

#include <cstdint>

// ---- window and kit lifetime -------------------------------------------------------------
void SetWindowTitle(const char* text);
// The pack's caption, read before data\caption.txt when it exists: a path under the start
// directory such as "\data\en\caption.txt" (the pack's caption in the shown language).
void SetPreferredCaptionFile(const char* relative);
void SetWindowIcon(int resourceId);
void SetLogOutput(int enabled);
void SetScreenMode(int width, int height, int bitDepth, int refreshRate);
void ChangeWindowMode(int windowed);  // 1 window, 0 desktop full screen
void SetUseHardware3D(int use);
int PlatformInit();  // 0 ok, -1 failure
int PlatformEnd();
void SetArchiveKey(const char* key);

// ---- frame ----------------------------------------------------------------------------------
void SetDrawTargetBack();
void ClearScreen();
void FlipScreen();
int ProcessWindowMessages();  // non-zero once the window has been closed or the kit failed

// ---- clock and randomness ---------------------------------------------------------------------
int GetMilliseconds();
void WaitMilliseconds(int ms);  // blocks, keeping the window alive
// Returns once GetMilliseconds() >= deadline: sleeps most of the way and spins only for the
// last moment, so frame pacing keeps its precision without holding a core busy.
void WaitUntilMilliseconds(int deadline);
int RandomUpTo(int n);  // uniform over 0 ... n inclusive
void SeedRandom(uint32_t seed);

// ---- input ------------------------------------------------------------------------------------
constexpr int kPadKeyAndPad1 = 0x1001;
constexpr int kKeyEscape = 1;
int ReadPadState(int source);  // 0x1 Down, 0x2 Left, 0x4 Right, 0x8 Up, 0x10 << n button n
int IsKeyDown(int key);

// ---- the keyboard keys of buttons 0-9 -------------------------------------------------------
// A key is numbered as SDL numbers its key code and named as SDL names it ("Z", "Space",
// "Return", "Left Shift", "Keypad 1"); names are found in either case. The arrows, Esc, F11 and
// F12 keep their own jobs and are never a button's key. A key may be on several buttons; it
// then presses all of them.
constexpr int kNoKey = 0;
constexpr int kReservedKey = -1;
constexpr int kMaxKeysPerButton = 8;
int KeyFromName(const char* name);  // kNoKey for a name the kit does not know
const char* KeyName(int key);       // "" for kNoKey
// The keys of a button, at most `size` of them copied; returns how many it has.
int GetButtonKeys(int button, int* keys, int size);
// Unknown and reserved keys and repeats are skipped; beyond kMaxKeysPerButton the rest are.
void SetButtonKeys(int button, const int* keys, int count);
int DefaultButtonKey(int button);  // Z X C A S D Q W Space Return
void ResetButtonKeys();            // every button back on its default key
// The first key pressed since the last call that can be a button's key, else kNoKey.
int TakePressedKey();
const char* PadButtonName(int button);  // the game controller's button: "A", "B", "LB" ...

// ---- pictures ---------------------------------------------------------------------------------
int LoadImage(const char* path, int flags);
// Cuts the picture row by row into cells and keeps the first `count`; handles[] receives them.
// Returns 0, or -1 with every handle set to -1 when the file is missing, unreadable or too small.
int LoadSpriteSheet(const char* path, int count, int columns, int rows, int cellWidth,
                    int cellHeight, int* handles);
int CreateBlankImage(int width, int height);
int CaptureScreen(int x1, int y1, int x2, int y2, int image);
int DeleteImage(int image);
void DeleteAllImages();
int GetImageSize(int image, int* width, int* height);  // 0 ok, -1 bad handle
void SetTransparentColor(int r, int g, int b);

void DrawImage(int x, int y, int image, int transparent);
void DrawImageMirrored(int x, int y, int image, int transparent);
void DrawImageStretched(int x1, int y1, int x2, int y2, int image, int transparent);
void DrawImageRegion(int x, int y, int srcX, int srcY, int width, int height, int image,
                     int transparent, int mirrored);
void DrawImageRotated(int centreX, int centreY, double scale, double angle, int image,
                      int transparent, int mirrored);
void DrawImageFile(int x, int y, const char* path, int transparent);

constexpr int kBlendOpaque = 0;
constexpr int kBlendAlpha = 1;
constexpr int kBlendAdd = 2;
constexpr int kBlendSubtract = 3;
void SetBlendMode(int mode, int value);

uint32_t RgbColor(int r, int g, int b);
// Rectangles cover x1 <= x < x2, y1 <= y < y2.
void DrawRectangle(int x1, int y1, int x2, int y2, uint32_t colour, int filled);
void DrawCircleShape(int x, int y, int radius, uint32_t colour, int filled);
void DrawTriangleShape(int x1, int y1, int x2, int y2, int x3, int y3, uint32_t colour,
                       int filled);

// ---- text -------------------------------------------------------------------------------------
void SetFontName(const char* face);
void SetTextSize(int size);
void SetTextThickness(int thickness);
void DrawTextString(int x, int y, const char* text, uint32_t colour, uint32_t edgeColour);
int MeasureTextWidth(const char* text, int byteLength);

// ---- sound ------------------------------------------------------------------------------------
constexpr int kSoundLoadWhole = 0;
constexpr int kSoundLoadStream = 3;
constexpr int kPlayWait = 0;
constexpr int kPlayBackground = 1;
constexpr int kPlayLoop = 3;
void SetSoundLoadMode(int mode);
int LoadSound(const char* path, int buffers, int unused);
int PlaySound(int sound, int mode, int fromStart);
int StopSound(int sound);
int DeleteSound(int sound);
int IsSoundPlaying(int sound);
int SetSoundVolume(int volume, int sound);  // 0-255
int PlayMusicFile(const char* path, int mode);

// ---- files ------------------------------------------------------------------------------------
int OpenTextFile(const char* path, int mode);  // handle, or 0 when it cannot be opened
int ReadFileBytes(void* buffer, int count, int file);  // bytes read, -1 bad handle
// Reads one line without its end (LF, CR LF or a lone CR), zero-terminated, at most size - 1
// bytes; the rest of an overlong line is read by the next calls. Returns the number of bytes
// stored, or -1 when nothing is left (the final line end does not start an empty line).
int ReadFileLine(char* buffer, int size, int file);
int IsEndOfFile(int file);
int CloseFile(int file);

// ---- operating-system services --------------------------------------------------------------
int GetCurrentDirectoryA(int size, char* buffer);  // length written, 0 on failure
int GetPrivateProfileStringA(const char* section, const char* key, const char* defaultText,
                             char* buffer, int size, const char* path);
int WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                               const char* path);
// Sets `count` keys of one section in a single replacement of the file, so that the file is
// always either the old one or the new one. Every other line is kept while the file stays within
// the size the reader accepts: beyond it, lines are dropped from the end (the keys written here
// always stay). Returns 1 when written, 0 when nothing was (the file is then as it was).
int WritePrivateProfileKeys(const char* section, const char* const* keys,
                            const char* const* values, int count, const char* path);
uint32_t GetTickCount();
// One line on standard error, for a problem the player should hear of without the game
// stopping (a refused file). The text is Shift-JIS, shown as UTF-8.
void ReportProblem(const char* text);
// Whole binary files (saves, best scores). Writing replaces the file atomically, so a failed
// write never leaves a half-written save behind. Reading returns the bytes read, -1 on failure.
int WriteBinaryFile(const char* path, const void* data, int size);
int ReadBinaryFile(const char* path, void* buffer, int size);
// Deletes, in that folder, the temporary files that WriteBinaryFile and the INI writes leave
// beside their target when the process dies before the rename (never a target itself).
// Returns how many were removed.
int RemoveStaleTemporaryFiles(const char* folderPath);
