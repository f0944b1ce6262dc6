// Shared inside platform/ only: the pieces that the kit's source files hand to each other.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace platform {

// ---- pictures (image_store.cpp, picture_file.cpp) ---------------------------------------------
// Pixels are 0xAARRGGBB. Alpha is 255 for every pixel that a picture file gives as opaque; the
// transparent colour is matched on RGB alone.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};
int StoreImage(Image image);  // new handle, never reused during the run
Image* FindImage(int handle);
void ReleaseAllImages();
// Reads a PNG, JPEG or BMP file (by content, not by name). False on any failure.
bool DecodePictureFile(const std::string& nativePath, Image* out);
bool DecodePictureBytes(const std::string& bytes, Image* out);

// ---- compositor (compositor.cpp) ------------------------------------------------------------
uint32_t* MutableBackBuffer();
// The same for a draw that touches screen rows [top, bottom) only: copies still waiting are
// written down to `bottom` and no further, so that the rows a run of draws down the screen
// works on (a band of tiles) arrive just before it, still in the cache.
uint32_t* BackBufferRows(int64_t top, int64_t bottom);
// The same for a draw that is about to write every pixel of [left, right) x [top, bottom).
uint32_t* BackBufferCovering(int64_t left, int64_t top, int64_t right, int64_t bottom);
// The same for an opaque, unkeyed copy of a stored picture's rows (src: the pixel for (left,
// top); pitch: pixels from one source row to the next), which is written only when something
// else draws on the screen or reads it. The picture must stay as it is until then: deleting or
// releasing pictures settles the back buffer first.
void DeferCopy(const uint32_t* src, int64_t pitch, int64_t left, int64_t top, int64_t right,
               int64_t bottom);
void SettleBackBuffer();  // writes the deferred copies
// The present: the back buffer as it is now becomes the frame shown, without a copy.
void MarkBackBufferPresented();
const uint32_t* PresentedPixels();
void ForgetPresentedFrame();  // black again, as before the first present
// Draws the set bytes of a coverage mask (1 = ink) in one colour under the current blend mode,
// clipped to the screen. Text drawing uses it.
void DrawMask(int x, int y, const uint8_t* mask, int width, int height, int pitch,
              uint32_t colour);
// The same mask's set bytes found once, for a mask drawn again and again (a line of text):
// columns [begin, end) of row `line`, row by row.
struct MaskRun {
  int32_t line = 0;
  int32_t begin = 0;
  int32_t end = 0;
};
void FindMaskRuns(const uint8_t* mask, int width, int height, int pitch,
                  std::vector<MaskRun>* out);
// Draws exactly what DrawMask draws for the mask the runs were found in.
void DrawMaskRuns(int x, int y, const std::vector<MaskRun>& runs, uint32_t colour);

// ---- draws put off until something looks (draw_record.cpp) ------------------------------------
// While on (DrawOnlyWhatIsSeen), each frame's draws are recorded from its clear and made only
// when something reads the frame or a picture they use is about to change or go.
enum class DrawKind : uint8_t {
  kImage,
  kMirrored,
  kRegion,
  kStretched,
  kRotated,
  kRectangle,
  kCircle,
  kTriangle,
  kText,
  kBlendMode,
  kTransparentColor,
  kFontName,
  kTextSize,
  kTextThickness,
};
// The kit's draw calls ask first: true when the draw was recorded and must not be made now.
bool RecordDraw(DrawKind kind, std::initializer_list<int> values, uint32_t colour = 0,
                uint32_t edge = 0, const char* text = nullptr, double scale = 0.0,
                double angle = 0.0);
// The settings calls take effect at once and are also recorded, so that a frame's draws are
// made under the settings each had.
void RecordSetting(DrawKind kind, std::initializer_list<int> values, const char* text = nullptr);
void RecordDrawsFromClear(bool handedOver);  // the clear; handedOver: the shown frame moved
void SettleBackBufferDraws();   // makes the back buffer's owed draws
void SettlePresentedDraws();    // makes the shown frame's owed draws
void SettleRecordedDraws();     // both: before a picture changes or goes
// The shown frame's buffer no longer holds the frame they draw (a present, a forgotten frame).
void ForgetShownFrameDraws();
bool BackBufferIsRecorded();  // its draws since the clear are owed
// The compositor's side: makes the draws `play` makes on the back buffer as it stands after its
// clear, or on the shown frame's buffer (which then is the back buffer for the while).
bool BackBufferIsPresented();
void DrawRecordedOntoBack(void (*play)());
void DrawRecordedOntoPresented(void (*play)());

// ---- text settings (text.cpp) -------------------------------------------------------------------
struct TextStyle {
  std::string face;
  int size = 0;
  int thickness = 0;
};
TextStyle CurrentTextStyle();

// ---- sound (sound.cpp) --------------------------------------------------------------------------
// Without a device (headless, or none found) sounds load and "play" silently on the kit clock.
void SoundStartup(bool openDevice);
void SoundShutdown();

// ---- text (text.cpp) ----------------------------------------------------------------------------
void TextShutdown();

// ---- core (kit_core.cpp) ------------------------------------------------------------------------
bool HeadlessMode();
// The kit clock in 64 bits (the virtual clock headless, else the real one): sums of a start
// time and a length are made here, never in the game's int.
int64_t ClockMs();
// The 64-bit moment nearest to nowMs whose low 32 bits are the game's int deadline.
int64_t UnwrapDeadline(int64_t nowMs, int deadline);
// ---- the window's comforts (window_comforts.cpp) -------------------------------------------------
struct WindowOptions;
const WindowOptions& CurrentWindowOptions();
std::string StartFolderNative();  // the start directory as a native path

// Called by blocking waits so that the window stays alive; a close seen here is kept for the
// next ProcessWindowMessages.
void KeepWindowAlive();

}  // namespace platform
