// Input scripts: `COUNT TOKENS` per line, TOKENS being `-` or U D L R B0..B9 ESC CLOSE joined
// by `+`, `#` starting a comment. The headless runner plays them; `--record` writes them.
#include "platform/input_script.h"

#include <cctype>
#include <cstdio>
#include <string>

namespace platform {
namespace {

constexpr long kMaxLineCount = 1000000000L;  // frames on one line: about 190 days of play

struct Token {
  const char* name;
  int bits;
};
constexpr Token kDirectionTokens[] = {{"D", 0x1}, {"L", 0x2}, {"R", 0x4}, {"U", 0x8}};

std::string Trim(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return std::string(text.substr(begin, end - begin));
}

bool ParseToken(const std::string& token, InputFrame* frame) {
  for (const Token& t : kDirectionTokens) {
    if (token == t.name) {
      frame->padBits |= t.bits;
      return true;
    }
  }
  if (token == "ESC") {
    frame->escape = true;
    return true;
  }
  if (token == "CLOSE") {
    frame->close = true;
    return true;
  }
  if (token.size() == 2 && token[0] == 'B' && token[1] >= '0' && token[1] <= '9') {
    frame->padBits |= 0x10 << (token[1] - '0');
    return true;
  }
  return false;
}

bool ParseTokens(const std::string& text, InputFrame* frame, std::string* bad) {
  if (text == "-") return true;
  size_t start = 0;
  while (true) {
    const size_t plus = text.find('+', start);
    const std::string token =
        text.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
    if (!ParseToken(token, frame)) {
      *bad = token;
      return false;
    }
    if (plus == std::string::npos) return true;
    start = plus + 1;
  }
}

bool ParseLine(const std::string& line, InputLine* out, std::string* why) {
  size_t digitsEnd = 0;
  while (digitsEnd < line.size() && std::isdigit(static_cast<unsigned char>(line[digitsEnd]))) {
    ++digitsEnd;
  }
  if (digitsEnd == 0) {
    *why = "a line must start with a frame count";
    return false;
  }
  if (digitsEnd > 10 || std::stol(line.substr(0, digitsEnd)) > kMaxLineCount) {
    *why = "frame count too large";
    return false;
  }
  out->count = std::stol(line.substr(0, digitsEnd));
  const std::string tokens = Trim(std::string_view(line).substr(digitsEnd));
  if (tokens.empty() || tokens.find_first_of(" \t") != std::string::npos) {
    *why = "expected one group of tokens after the count, such as R+B0 or -";
    return false;
  }
  std::string bad;
  if (!ParseTokens(tokens, &out->frame, &bad)) {
    *why = "unknown token '" + bad + "'";
    return false;
  }
  return true;
}

struct Recording {
  bool active = false;
  std::string path;
  std::vector<InputLine> lines;
};
Recording recording;

bool SameFrame(const InputFrame& a, const InputFrame& b) {
  return a.padBits == b.padBits && a.escape == b.escape && a.close == b.close;
}

}  // namespace

bool ParseInputScript(std::string_view text, std::vector<InputLine>* lines, std::string* error) {
  lines->clear();
  size_t start = 0;
  int lineNumber = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    ++lineNumber;
    std::string_view raw = text.substr(start, end - start);
    const size_t hash = raw.find('#');
    if (hash != std::string_view::npos) raw = raw.substr(0, hash);
    const std::string line = Trim(raw);
    if (!line.empty()) {
      InputLine parsed;
      std::string why;
      if (!ParseLine(line, &parsed, &why)) {
        *error = "line " + std::to_string(lineNumber) + ": " + why;
        return false;
      }
      lines->push_back(parsed);
    }
    if (end == text.size()) break;
    start = end + 1;
  }
  return true;
}

std::string FormatInputScript(const std::vector<InputLine>& lines) {
  std::string out;
  for (const InputLine& line : lines) {
    std::string tokens;
    auto add = [&tokens](const std::string& token) {
      if (!tokens.empty()) tokens += '+';
      tokens += token;
    };
    for (const Token& t : kDirectionTokens) {
      if (line.frame.padBits & t.bits) add(t.name);
    }
    for (int n = 0; n <= 9; ++n) {
      if (line.frame.padBits & (0x10 << n)) add("B" + std::to_string(n));
    }
    if (line.frame.escape) add("ESC");
    if (line.frame.close) add("CLOSE");
    if (tokens.empty()) tokens = "-";
    out += std::to_string(line.count) + ' ' + tokens + '\n';
  }
  return out;
}

void RecordInputTo(const std::string& nativePath) {
  recording = Recording{};
  recording.active = !nativePath.empty();
  recording.path = nativePath;
}

void RecordInputFrame(const InputFrame& frame) {
  if (!recording.active) return;
  InputFrame kept = frame;
  kept.padBits &= 0x3FFF;
  if (!recording.lines.empty() && SameFrame(recording.lines.back().frame, kept)) {
    ++recording.lines.back().count;
  } else {
    recording.lines.push_back(InputLine{1, kept});
  }
}

bool FlushInputRecording() {
  if (!recording.active) return true;
  std::FILE* file = std::fopen(recording.path.c_str(), "wb");
  if (!file) {
    std::fprintf(stderr, "cannot write the input recording %s\n", recording.path.c_str());
    return false;
  }
  const std::string text = FormatInputScript(recording.lines);
  const bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  return std::fclose(file) == 0 && ok;
}

}  // namespace platform
