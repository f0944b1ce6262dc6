// Draws put off until something looks: a headless run that shows no frame to anyone records each
// frame's draws instead of making them, and makes them only if the frame is looked at (a dump,
// a screen capture, a present hook) or its pictures are about to go. A clear starts every frame
// the game draws, so a frame nobody looked at is simply dropped at the next clear. Every frame
// that is looked at has exactly the pixels it would have had: the draws are made in order, from
// the blend, key and text settings in force when the frame began.
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/compositor_spans.h"
#include "platform/internal.h"
#include "platform/kit.h"
#include "platform/runner.h"

namespace platform {
namespace {

struct Op {
  DrawKind kind = DrawKind::kImage;
  int v[9] = {};  // the call's int arguments in order (a region draw has nine)
  double scale = 0.0, angle = 0.0;
  uint32_t colour = 0, edge = 0;
  uint32_t textOffset = 0;  // into Recording::texts, zero-terminated there
};

struct Settings {
  SpanBlend blend;
  TextStyle text;
};

struct Recording {
  std::vector<Op> ops;
  std::string texts;
  Settings start;  // in force when the frame's clear came
  bool pending = false;  // the draws are owed to the buffer

  void Begin() {
    ops.clear();
    texts.clear();
    start.blend = CurrentSpanBlend();
    start.text = CurrentTextStyle();
    pending = true;
  }
};

// A frame that never clears (a loop drawing over its last frame) stops recording here and
// draws at once; the game's busiest frames have a few hundred draws.
constexpr size_t kMostRecordedOps = 1 << 15;

struct Recorder {
  bool enabled = false;
  bool playing = false;  // a recording's draws are being made: draw, record nothing
  Recording back;       // the back buffer's draws since its clear
  Recording presented;  // the shown frame's, once the back buffer has moved on
};

Recorder recorder;

void Apply(const Settings& settings) {
  SetBlendMode(settings.blend.mode, settings.blend.value);
  SetTransparentColor((settings.blend.keyRgb >> 16) & 0xFF, (settings.blend.keyRgb >> 8) & 0xFF,
                      settings.blend.keyRgb & 0xFF);
  SetFontName(settings.text.face.c_str());
  SetTextSize(settings.text.size);
  SetTextThickness(settings.text.thickness);
}

void Make(const Op& op, const std::string& texts) {
  const int* v = op.v;
  switch (op.kind) {
    case DrawKind::kImage: DrawImage(v[0], v[1], v[2], v[3]); break;
    case DrawKind::kMirrored: DrawImageMirrored(v[0], v[1], v[2], v[3]); break;
    case DrawKind::kRegion: DrawImageRegion(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]); break;
    case DrawKind::kStretched: DrawImageStretched(v[0], v[1], v[2], v[3], v[4], v[5]); break;
    case DrawKind::kRotated: DrawImageRotated(v[0], v[1], op.scale, op.angle, v[2], v[3], v[4]); break;
    case DrawKind::kRectangle: DrawRectangle(v[0], v[1], v[2], v[3], op.colour, v[4]); break;
    case DrawKind::kCircle: DrawCircleShape(v[0], v[1], v[2], op.colour, v[3]); break;
    case DrawKind::kTriangle: DrawTriangleShape(v[0], v[1], v[2], v[3], v[4], v[5], op.colour, v[6]); break;
    case DrawKind::kText:
      DrawTextString(v[0], v[1], texts.c_str() + op.textOffset, op.colour, op.edge);
      break;
    case DrawKind::kBlendMode: SetBlendMode(v[0], v[1]); break;
    case DrawKind::kTransparentColor: SetTransparentColor(v[0], v[1], v[2]); break;
    case DrawKind::kFontName: SetFontName(texts.c_str() + op.textOffset); break;
    case DrawKind::kTextSize: SetTextSize(v[0]); break;
    case DrawKind::kTextThickness: SetTextThickness(v[0]); break;
  }
}

// Makes a recording's draws on whatever buffer the compositor has made the back buffer, and
// leaves the settings as they are now (the recording's own setting changes are in its list).
void Play(Recording* recording) {
  if (!recording->pending) return;
  recording->pending = false;
  recorder.playing = true;
  Settings now{CurrentSpanBlend(), CurrentTextStyle()};
  Apply(recording->start);
  for (const Op& op : recording->ops) Make(op, recording->texts);
  Apply(now);
  recorder.playing = false;
  recording->ops.clear();
  recording->texts.clear();
}

void PlayBack() { Play(&recorder.back); }
void PlayPresented() { Play(&recorder.presented); }

uint32_t KeepText(Recording* recording, const char* text) {
  const auto offset = static_cast<uint32_t>(recording->texts.size());
  recording->texts.append(text ? text : "");
  recording->texts.push_back('\0');
  return offset;
}

}  // namespace

void DrawOnlyWhatIsSeen(bool on) {
  if (!on) SettleRecordedDraws();
  recorder.enabled = on;
}

bool BackBufferIsRecorded() { return recorder.back.pending; }

void SettleBackBufferDraws() {
  if (recorder.back.pending && !recorder.playing) DrawRecordedOntoBack(PlayBack);
}

void SettleRecordedDraws() {
  SettleBackBufferDraws();
  if (recorder.presented.pending && !recorder.playing) DrawRecordedOntoPresented(PlayPresented);
}

void SettlePresentedDraws() {
  if (BackBufferIsPresented()) {
    SettleBackBufferDraws();
  } else if (recorder.presented.pending && !recorder.playing) {
    DrawRecordedOntoPresented(PlayPresented);
  }
}

void RecordDrawsFromClear(bool handedOver) {
  if (handedOver) {
    // The shown frame moves to the other buffer: its draws, if still owed, go with it.
    std::swap(recorder.presented, recorder.back);
    if (!recorder.presented.pending) recorder.presented.ops.clear();
  }
  recorder.back.pending = false;
  if (recorder.enabled) recorder.back.Begin();
}

void ForgetShownFrameDraws() { recorder.presented.pending = false; }

namespace {

// True when the caller should record its draw: the back buffer is being recorded and is not
// also the frame shown (drawing over a shown frame keeps that frame, so it is made first).
bool ShouldRecord() {
  if (!recorder.back.pending || recorder.playing) return false;
  if (BackBufferIsPresented() || recorder.back.ops.size() >= kMostRecordedOps) {
    SettleBackBufferDraws();
    return false;
  }
  return true;
}

// The record of a call: its kind, its int arguments and its text (kept beside the back buffer's
// other records).
Op NewOp(DrawKind kind, std::initializer_list<int> values, const char* text) {
  Op op;
  op.kind = kind;
  int i = 0;
  for (const int value : values) {
    if (i < static_cast<int>(std::size(op.v))) op.v[i++] = value;
  }
  if (text) op.textOffset = KeepText(&recorder.back, text);
  return op;
}

}  // namespace

bool RecordDraw(DrawKind kind, std::initializer_list<int> values, uint32_t colour,
                uint32_t edge, const char* text, double scale, double angle) {
  if (!ShouldRecord()) return false;
  Op op = NewOp(kind, values, text);
  op.colour = colour;
  op.edge = edge;
  op.scale = scale;
  op.angle = angle;
  recorder.back.ops.push_back(op);
  return true;
}

void RecordSetting(DrawKind kind, std::initializer_list<int> values, const char* text) {
  if (!recorder.back.pending || recorder.playing) return;
  if (recorder.back.ops.size() >= kMostRecordedOps) {  // a loop that only changes settings
    SettleBackBufferDraws();
    return;
  }
  recorder.back.ops.push_back(NewOp(kind, values, text));
}

}  // namespace platform
