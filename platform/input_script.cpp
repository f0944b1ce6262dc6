// Input scripts: `COUNT TOKENS` per line, TOKENS being `-` or U D L R B0..B9 ESC CLOSE joined
// by `+`, `#` starting a comment. The headless runner plays them; `--record` writes them.
#include "platform/input_script.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace platform {
namespace {

constexpr long kMaxLineCount = 1000000000L;  // frames on one line: about 190 days of play

struct Token {
  const char* name;
  int bits;
};
constexpr Token kDirectionTokens[] = {{"D", 0x1}, {"L", 0x2}, {"R", 0x4}, {"U", 0x8}};

// Parsing works on views of the line: a script of millions of lines is checked without an
// allocation per line.
std::string_view Trim(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(begin, end - begin);
}

bool ParseToken(std::string_view token, InputFrame* frame) {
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

bool ParseTokens(std::string_view text, InputFrame* frame, std::string* bad) {
  if (text == "-") return true;
  while (true) {
    const size_t plus = text.find('+');
    const std::string_view token = text.substr(0, plus);
    if (!ParseToken(token, frame)) {
      *bad = std::string(token);
      return false;
    }
    if (plus == std::string_view::npos) return true;
    text.remove_prefix(plus + 1);
  }
}

bool ParseLine(std::string_view line, InputLine* out, std::string* why) {
  size_t digitsEnd = 0;
  long count = 0;
  while (digitsEnd < line.size() && std::isdigit(static_cast<unsigned char>(line[digitsEnd]))) {
    if (digitsEnd < 11) count = count * 10 + (line[digitsEnd] - '0');
    ++digitsEnd;
  }
  if (digitsEnd == 0) {
    *why = "a line must start with a frame count";
    return false;
  }
  if (digitsEnd > 10 || count > kMaxLineCount) {
    *why = "frame count too large";
    return false;
  }
  out->count = count;
  const std::string_view tokens = Trim(line.substr(digitsEnd));
  if (tokens.empty() || tokens.find_first_of(" \t") != std::string_view::npos) {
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
    const std::string_view line = Trim(raw);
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

// ---- reading a script file as the game goes ---------------------------------------------------

BoundedLineReader::BoundedLineReader(std::FILE* file) : file_(file), buffer_(size_t{1} << 16) {}

BoundedLineReader::~BoundedLineReader() {
  if (file_ != nullptr) std::fclose(file_);
}

// Blocks are read whole and split at '\n' (a '\r' before it dropped); a line is kept only up to
// the bound, so that a file without line ends cannot make the reader grow without end.
LineRead BoundedLineReader::Next(std::string_view* line) {
  line_.clear();
  bool any = false;
  while (true) {
    if (begin_ == end_) {
      if (std::ferror(file_)) return LineRead::kError;
      if (std::feof(file_)) break;
      end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
      begin_ = 0;
      continue;
    }
    any = true;
    const char* start = buffer_.data() + begin_;
    const void* newline = std::memchr(start, '\n', end_ - begin_);
    const size_t take = newline ? static_cast<const char*>(newline) - start : end_ - begin_;
    if (line_.size() + take > kMaxScriptLineBytes) return LineRead::kTooLong;
    line_.append(start, take);
    begin_ += take;
    if (newline) {
      ++begin_;
      break;
    }
  }
  if (!any) return LineRead::kEnd;
  if (!line_.empty() && line_.back() == '\r') line_.pop_back();
  *line = line_;
  return LineRead::kLine;
}

bool OpenBoundedLines(const std::string& path, std::unique_ptr<BoundedLineReader>* reader,
                      std::string* error) {
  std::error_code code;
  if (std::filesystem::is_directory(path, code)) {
    *error = path + " is a folder, not a file of lines";
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    *error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  *reader = std::make_unique<BoundedLineReader>(file);
  return true;
}

namespace {

struct ScriptFile {
  std::unique_ptr<BoundedLineReader> reader;
  std::string path;
  long lineNumber = 0;
  bool failed = false;  // a bad line was met while playing
  std::function<void(std::string_view)> commentHook;
};
ScriptFile scriptFile;

// Reads the next line as script text. False at the end; *error set on a bad line. A line that
// holds only a comment goes into *comment (from its '#') when comments are asked for.
bool NextScriptLine(BoundedLineReader& reader, long* lineNumber, InputLine* out,
                    std::string* comment, std::string* error) {
  std::string_view raw;
  while (true) {
    const LineRead read = reader.Next(&raw);
    if (read == LineRead::kEnd) return false;
    ++*lineNumber;
    if (read != LineRead::kLine) {
      *error = "line " + std::to_string(*lineNumber) + ": " +
               (read == LineRead::kTooLong
                    ? "longer than " + std::to_string(kMaxScriptLineBytes) + " bytes"
                    : std::string("cannot be read: ") + std::strerror(errno));
      return false;
    }
    const size_t hash = raw.find('#');
    const std::string_view line = Trim(raw.substr(0, hash));
    if (line.empty()) {
      if (hash != std::string_view::npos && comment != nullptr) {
        *comment = std::string(raw.substr(hash));
        return true;
      }
      continue;
    }
    std::string why;
    *out = InputLine{};
    if (!ParseLine(line, out, &why)) {
      *error = "line " + std::to_string(*lineNumber) + ": " + why;
      return false;
    }
    if (comment != nullptr) comment->clear();
    return true;
  }
}

}  // namespace

bool CheckInputScriptFile(const std::string& path, std::string* error) {
  std::unique_ptr<BoundedLineReader> reader;
  if (!OpenBoundedLines(path, &reader, error)) return false;
  long lineNumber = 0;
  InputLine line;
  error->clear();
  while (NextScriptLine(*reader, &lineNumber, &line, nullptr, error)) {}
  if (!error->empty()) *error = path + ": " + *error;
  return error->empty();
}

bool SetScriptedInputFile(const std::string& path, std::string* error) {
  CloseScriptedInputFile();
  scriptFile.failed = false;
  // A file is checked whole before the game starts; a pipe can be read only once, so its lines
  // are checked as they come, and a bad one ends the game (see ScriptedInputFailed).
  std::error_code code;
  if (std::filesystem::is_regular_file(path, code) && !CheckInputScriptFile(path, error)) return false;
  if (!OpenBoundedLines(path, &scriptFile.reader, error)) return false;
  scriptFile.path = path;
  scriptFile.lineNumber = 0;
  return true;
}

bool ScriptedInputFailed() { return scriptFile.failed; }

void SetScriptCommentHook(std::function<void(std::string_view comment)> hook) {
  scriptFile.commentHook = std::move(hook);
}

void CloseScriptedInputFile() { scriptFile.reader.reset(); }

bool ScriptedInputFromFile() { return scriptFile.reader != nullptr; }

bool NextScriptFileLine(InputLine* out) {
  if (scriptFile.reader == nullptr) return false;
  std::string comment;
  std::string error;
  while (NextScriptLine(*scriptFile.reader, &scriptFile.lineNumber, out, &comment, &error)) {
    if (comment.empty()) return true;
    if (scriptFile.commentHook) scriptFile.commentHook(comment);
  }
  // A pipe's bad line, or a file changed under the game: the run cannot go on as scripted.
  if (!error.empty()) {
    std::fprintf(stderr, "%s: %s\n", scriptFile.path.c_str(), error.c_str());
    scriptFile.failed = true;
  }
  CloseScriptedInputFile();
  return false;
}

// ---- recording ----------------------------------------------------------------------------------

namespace {

// The recording is written as the game goes into PATH.part, the line of the run of frames being
// held rewritten in place every frame, so that a crash or a kill keeps every frame played; the
// finished file is renamed over PATH, so that a failed recording never costs an older one.
struct Recording {
  std::FILE* file = nullptr;
  std::string path;
  std::string partPath;
  bool failed = false;
  bool haveRun = false;
  InputLine run;
  long runOffset = 0;  // where the line of `run` starts in the file
  std::function<std::string()> trailer;
};
Recording recording;

void RecordingFails(const char* what) {
  if (!recording.failed) {
    std::fprintf(stderr, "the input recording %s: %s (%s)\n", recording.partPath.c_str(), what,
                 std::strerror(errno));
  }
  recording.failed = true;
}

void WriteRecordingText(const std::string& text) {
  if (recording.failed) return;
  if (std::fwrite(text.data(), 1, text.size(), recording.file) != text.size() ||
      std::fflush(recording.file) != 0) {
    RecordingFails("cannot be written");
  }
}

std::string RunLine(const InputLine& run) { return FormatInputScript({run}); }

// Moves past the line of the run being held: what is written next starts a new line.
void CloseRun() {
  if (!recording.haveRun) return;
  recording.runOffset += static_cast<long>(RunLine(recording.run).size());
  recording.haveRun = false;
}

}  // namespace

bool RecordInputTo(const std::string& nativePath, const std::string& header) {
  if (recording.file != nullptr) std::fclose(recording.file);
  recording = Recording{};
  if (nativePath.empty()) return true;
  recording.path = nativePath;
  recording.partPath = nativePath + ".part";
  recording.file = std::fopen(recording.partPath.c_str(), "wb");
  if (recording.file == nullptr) {
    RecordingFails("cannot be created");
    return false;
  }
  WriteRecordingText(header);
  recording.runOffset = static_cast<long>(header.size());
  return !recording.failed;
}

void SetRecordingTrailer(std::function<std::string()> trailer) {
  recording.trailer = std::move(trailer);
}

void RecordInputNote(const std::string& line) {
  if (recording.file == nullptr || recording.failed) return;
  CloseRun();
  if (std::fseek(recording.file, recording.runOffset, SEEK_SET) != 0) {
    RecordingFails("cannot be written");
    return;
  }
  WriteRecordingText(line + "\n");
  recording.runOffset += static_cast<long>(line.size() + 1);
}

void RecordInputFrame(const InputFrame& frame) {
  if (recording.file == nullptr || recording.failed) return;
  InputFrame kept = frame;
  kept.padBits &= 0x3FFF;
  if (recording.haveRun && SameFrame(recording.run.frame, kept)) {
    ++recording.run.count;
  } else {
    CloseRun();
    recording.run = InputLine{1, kept};
    recording.haveRun = true;
  }
  if (std::fseek(recording.file, recording.runOffset, SEEK_SET) != 0) {
    RecordingFails("cannot be written");
    return;
  }
  WriteRecordingText(RunLine(recording.run));
}

bool FlushInputRecording() {
  if (recording.file == nullptr) return !recording.failed;
  if (recording.trailer) RecordInputNote(recording.trailer());
  CloseRun();
  if (std::fclose(recording.file) != 0) RecordingFails("cannot be written");
  recording.file = nullptr;
  if (!recording.failed && std::rename(recording.partPath.c_str(), recording.path.c_str()) != 0) {
    RecordingFails("cannot be renamed into place");
  }
  if (recording.failed) {
    std::fprintf(stderr, "the input recording %s was not written; what was played is in %s\n",
                 recording.path.c_str(), recording.partPath.c_str());
  }
  return !recording.failed;
}

bool InputRecordingFailed() { return recording.failed; }

}  // namespace platform
