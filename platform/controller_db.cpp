// Choosing the lines of a gamecontrollerdb.txt that SDL is given. SDL's mapping list grows with
// the square of its entries (20 000 lines take seconds), and the file is the player's: it is read
// only up to a size and a number of this platform's mappings that the community database, about
// 2 000 lines a platform, stays far below.
#include <string>
#include <string_view>

#include "platform/runner.h"

namespace platform {
namespace {

constexpr std::string_view kPlatformField = "platform:";

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// As SDL reads the file: only a line whose "platform:" field names this platform is a mapping.
bool IsMappingFor(std::string_view line, std::string_view platformName) {
  if (line.empty() || line[0] == '#') return false;
  const size_t field = line.find(kPlatformField);
  if (field == std::string_view::npos) return false;
  const size_t start = field + kPlatformField.size();
  const size_t comma = line.find(',', start);
  if (comma == std::string_view::npos) return false;
  return SameIgnoringAsciiCase(line.substr(start, comma - start), platformName);
}

}  // namespace

ControllerMappingLines SelectControllerMappings(std::string_view text, bool wholeFile,
                                                std::string_view platformName, int room) {
  ControllerMappingLines chosen;
  size_t begin = 0;
  while (begin < text.size()) {
    const size_t feed = text.find('\n', begin);
    // The line a cut-off read ends inside is not whole: it is left out with the rest.
    if (feed == std::string_view::npos && !wholeFile) break;
    const size_t stop = feed == std::string_view::npos ? text.size() : feed;
    std::string_view line = text.substr(begin, stop - begin);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    begin = feed == std::string_view::npos ? text.size() : feed + 1;
    if (!IsMappingFor(line, platformName)) continue;
    if (chosen.kept >= room) {
      ++chosen.skipped;
      continue;
    }
    chosen.text.append(line).append("\n");
    ++chosen.kept;
  }
  return chosen;
}

}  // namespace platform
