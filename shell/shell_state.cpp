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

int ReadStartDirectory() {
  char buffer[kDirectoryBufferSize + 1] = {};
  const int length = GetCurrentDirectoryA(kDirectoryBufferSize, buffer);
  // A directory that does not fit the buffer is reported with the size it would need, or as a
  // failure. Never go on without it: every path would then start at the filesystem root.
  if (length <= 0 || length >= kDirectoryBufferSize) {
    shell.startDirectory.clear();
    return 0;
  }
  shell.startDirectory.assign(buffer, strnlen(buffer, static_cast<std::size_t>(length)));
  return 1;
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
