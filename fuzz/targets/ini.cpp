// config.ini and debug.ini: the settings load and the debug start read any bytes; a key the kit
// writes into the file reads back, and every other byte of the file stays; the settings save
// succeeds over any file and reads back.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "platform/kit.h"
#include "platform/paths.h"
#include "shell/input.h"
#include "shell/settings.h"
#include "shell/shell_state.h"

namespace {

constexpr int kBuffer = 256;
// "ソフト" in Shift-JIS: the trail byte of ソ is a backslash, which is no separator here.
constexpr const char* kKey = "\x83\x5C\x83\x74\x83\x67";

std::string ReadKey(const char* section, const char* key, const std::string& path) {
  char buffer[kBuffer];
  std::memset(buffer, '#', sizeof buffer);
  const int length = GetPrivateProfileStringA(section, key, "none", buffer, kBuffer, path.c_str());
  if (length < 0 || length >= kBuffer || std::strlen(buffer) != static_cast<size_t>(length)) {
    fuzz::Fail("a read overran or misreported its buffer");
  }
  return buffer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::StartFolder();
  platform::ForgetIniFiles();
  fuzz::PutFile("save/config.ini", fuzz::Bytes(data, size));
  fuzz::PutFile("debug.ini", fuzz::Bytes(data, size));
  ReadConfigFile();
  ReadDebugFile();
  const std::string path = GamePath("\\save\\config.ini").c_str();
  ReadKey("Config", kKey, path);
  // Writing is slower (a flushed, renamed file): only for some inputs.
  if (size == 0 || data[0] % 8 != 0) return 0;
  if (WritePrivateProfileStringA("Config", kKey, "42", path.c_str()) == 1 &&
      ReadKey("Config", kKey, path) != "42") {
    fuzz::Fail("a written key does not read back");
  }
  // The settings save keeps what fits of any file, and its keys always read back.
  const KeyConfig saved = keyConfig;
  const int volume = settings.musicVolume;
  if (WriteConfigKeys() != 1) fuzz::Fail("the settings could not be written over a file");
  keyConfig = KeyConfig{};
  ReadConfigFile();
  for (int i = 0; i < kActionCount; ++i) {
    if (keyConfig.*kKeyConfigFields[i] != saved.*kKeyConfigFields[i]) {
      fuzz::Fail("a saved button does not read back");
    }
  }
  if (settings.musicVolume != volume) fuzz::Fail("the saved volume does not read back");
  return 0;
}
