// The shell's global record and the path helpers.
#include "shell/shell_state.h"

#include <cstring>

#include "platform/kit.h"
#include "shell/assets.h"
#include "shell/input.h"
#include "shell/settings.h"

ShellState shell;

namespace {

constexpr int kDirectoryBufferSize = 260;

}  // namespace

void ResetShellState() {
  shell = ShellState{};
  ResetSettings();
  ResetInputState();
  ResetAssets();
}

void ReadStartDirectory() {
  char buffer[kDirectoryBufferSize + 1] = {};
  const int length = GetCurrentDirectoryA(kDirectoryBufferSize, buffer);
  // A directory that does not fit the buffer is reported with the size it would need; treat
  // it like a failure rather than use a cut-off path.
  if (length <= 0 || length >= kDirectoryBufferSize) {
    shell.startDirectory.clear();
    return;
  }
  shell.startDirectory.assign(buffer, strnlen(buffer, static_cast<std::size_t>(length)));
}

TextBuffer GamePath(const char* relative) { return shell.startDirectory + relative; }

TextBuffer GamePath(const TextBuffer& relative) { return shell.startDirectory + relative; }

bool FileExists(const TextBuffer& fullPath) {
  const int file = OpenTextFile(fullPath.c_str(), 0);
  if (file == 0) return false;
  CloseFile(file);
  return true;
}

void RecreateScreenImage(int* slot) {
  DeleteImage(*slot);
  *slot = CreateBlankImage(kScreenW, kScreenH);
}
