// Sound effects and music. With an audio device, SDL2_mixer plays them: effects decoded whole
// into memory with three play buffers each, music streamed from its file. Without a device
// (headless, or none found) every sound still loads to a valid handle and "plays" silently for
// its real length on the kit clock, so blocking sounds and IsSoundPlaying behave the same.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/internal.h"
#include "platform/kit.h"
#include "platform/runner.h"
#include "platform/paths.h"
#include "platform/sound_length.h"

namespace platform {
namespace {

constexpr int kPlayBuffers = 3;       // one effect may overlap itself this many times
constexpr int kMixChannels = 64;
constexpr size_t kMaxSoundLog = 1 << 20;  // a long session's log stays bounded

struct Sound {
  std::string fileName;  // Shift-JIS, without folders (for the played-sounds log)
  bool streamed = false;
  int lengthMs = 0;
  int volume = 255;
  Mix_Chunk* chunk = nullptr;
  Mix_Music* music = nullptr;
  std::array<int, kPlayBuffers> channels{-1, -1, -1};
  int nextBuffer = 0;
  // Silent playback: when it started and whether it loops.
  bool silentPlaying = false;
  bool silentLooping = false;
  int64_t silentStartMs = 0;  // ClockMs() at the start
};

struct Mixer {
  bool deviceOpen = false;
  int loadMode = 0;
  std::vector<std::unique_ptr<Sound>> sounds;  // index = handle; never reused
  int streamingHandle = -1;                    // the sound that owns SDL_mixer's music
  std::vector<PlayedSound> log;
};
Mixer mixer;

Sound* FindSound(int handle) {
  if (handle < 0 || handle >= static_cast<int>(mixer.sounds.size())) return nullptr;
  return mixer.sounds[handle].get();
}

std::string FileNameOf(const char* path) {
  std::string name = path;
  // Separators only outside double-byte characters: the trail byte of ソ is 0x5C.
  size_t start = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
      ++i;
    } else if (c == '\\' || c == '/') {
      start = i + 1;
    }
  }
  return name.substr(start);
}

bool ChannelPlaysChunk(int channel, const Mix_Chunk* chunk) {
  return channel >= 0 && Mix_Playing(channel) && Mix_GetChunk(channel) == chunk;
}

bool DevicePlaying(const Sound& sound, int handle) {
  if (sound.streamed) return mixer.streamingHandle == handle && Mix_PlayingMusic();
  for (int channel : sound.channels) {
    if (ChannelPlaysChunk(channel, sound.chunk)) return true;
  }
  return false;
}

bool SilentPlaying(const Sound& sound) {
  if (!sound.silentPlaying) return false;
  return sound.silentLooping || ClockMs() - sound.silentStartMs < sound.lengthMs;
}

void ApplyDeviceVolume(const Sound& sound, int handle) {
  const int level = sound.volume * MIX_MAX_VOLUME / 255;
  if (sound.chunk) Mix_VolumeChunk(sound.chunk, level);
  if (sound.streamed && mixer.streamingHandle == handle) Mix_VolumeMusic(level);
}

void StopDevice(Sound& sound, int handle) {
  if (sound.streamed) {
    if (mixer.streamingHandle == handle) {
      Mix_HaltMusic();
      mixer.streamingHandle = -1;
    }
    return;
  }
  for (int& channel : sound.channels) {
    if (ChannelPlaysChunk(channel, sound.chunk)) Mix_HaltChannel(channel);
    channel = -1;
  }
}

void StartDevice(Sound& sound, int handle, bool loop) {
  if (sound.streamed) {
    if (mixer.streamingHandle >= 0 && mixer.streamingHandle != handle) {
      Mix_HaltMusic();  // SDL_mixer streams one piece at a time; the newest wins
    }
    mixer.streamingHandle = handle;
    Mix_VolumeMusic(sound.volume * MIX_MAX_VOLUME / 255);
    Mix_PlayMusic(sound.music, loop ? -1 : 1);
    return;
  }
  // Reuse a finished buffer; when all three still play, restart the oldest.
  int slot = -1;
  for (int i = 0; i < kPlayBuffers; ++i) {
    if (!ChannelPlaysChunk(sound.channels[i], sound.chunk)) {
      slot = i;
      break;
    }
  }
  if (slot < 0) {
    slot = sound.nextBuffer;
    Mix_HaltChannel(sound.channels[slot]);
  }
  sound.nextBuffer = (slot + 1) % kPlayBuffers;
  sound.channels[slot] = Mix_PlayChannel(-1, sound.chunk, loop ? -1 : 0);
}

bool LoadIntoDevice(Sound& sound, const std::string& nativePath) {
  if (sound.streamed) {
    sound.music = Mix_LoadMUS(nativePath.c_str());
    return sound.music != nullptr;
  }
  sound.chunk = Mix_LoadWAV(nativePath.c_str());
  return sound.chunk != nullptr;
}

void FreeDevice(Sound& sound) {
  if (sound.chunk) Mix_FreeChunk(sound.chunk);
  if (sound.music) Mix_FreeMusic(sound.music);
  sound.chunk = nullptr;
  sound.music = nullptr;
}

void LogPlayed(const Sound& sound) {
  if (mixer.log.size() < kMaxSoundLog) {
    mixer.log.push_back(PlayedSound{InputReadCount(), sound.fileName});
  }
}

// Blocks until the sound ends, keeping the window alive; the headless clock jumps instead.
void WaitForEnd(int handle) {
  Sound* sound = FindSound(handle);
  if (!sound) return;
  if (!mixer.deviceOpen) {
    const int64_t left = sound->silentStartMs + sound->lengthMs - ClockMs();
    WaitMilliseconds(static_cast<int>(std::clamp<int64_t>(left, 0, kMaxSoundLengthMs)));
    return;
  }
  // A closed window ends the wait, as it ends every other one.
  while (IsSoundPlaying(handle) == 1 && ProcessWindowMessages() == 0) WaitMilliseconds(5);
}

}  // namespace

void SoundStartup(bool openDevice) {
  mixer.deviceOpen = false;
  mixer.log.clear();
  if (!openDevice) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "no audio: %s; the game runs silently\n", SDL_GetError());
    return;
  }
  Mix_Init(MIX_INIT_MP3);
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    std::fprintf(stderr, "no audio device: %s; the game runs silently\n", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  Mix_AllocateChannels(kMixChannels);
  mixer.deviceOpen = true;
}

void SoundShutdown() {
  for (auto& sound : mixer.sounds) {
    if (sound) FreeDevice(*sound);
  }
  mixer.sounds.clear();
  mixer.streamingHandle = -1;
  if (mixer.deviceOpen) {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixer.deviceOpen = false;
  }
}

const std::vector<PlayedSound>& PlayedSounds() { return mixer.log; }

std::string SoundFileName(int handle) {
  const Sound* sound = FindSound(handle);
  return sound ? sound->fileName : std::string();
}

int SoundVolume(int handle) {
  const Sound* sound = FindSound(handle);
  return sound ? sound->volume : -1;
}

}  // namespace platform

using platform::mixer;

void SetSoundLoadMode(int mode) { mixer.loadMode = mode; }

int LoadSound(const char* path, int, int) {
  if (!path) return -1;
  const std::string nativePath = platform::ResolveGamePath(path);
  auto sound = std::make_unique<platform::Sound>();
  sound->fileName = platform::FileNameOf(path);
  sound->streamed = mixer.loadMode == kSoundLoadStream;
  // The length is known (and the file checked) without a device too, so that a silent run
  // refuses the same files and waits as long as a run with sound.
  if (!platform::MeasureSoundFile(nativePath, &sound->lengthMs)) return -1;
  if (mixer.deviceOpen && !platform::LoadIntoDevice(*sound, nativePath)) return -1;
  mixer.sounds.push_back(std::move(sound));
  const int handle = static_cast<int>(mixer.sounds.size()) - 1;
  SetSoundVolume(255, handle);
  return handle;
}

int PlaySound(int handle, int mode, int) {
  platform::Sound* sound = platform::FindSound(handle);
  if (!sound) return -1;
  const bool loop = mode == kPlayLoop;
  platform::LogPlayed(*sound);
  sound->silentPlaying = true;
  sound->silentLooping = loop;
  sound->silentStartMs = platform::ClockMs();
  if (mixer.deviceOpen) platform::StartDevice(*sound, handle, loop);
  if (mode == kPlayWait) platform::WaitForEnd(handle);
  return 0;
}

int StopSound(int handle) {
  platform::Sound* sound = platform::FindSound(handle);
  if (!sound) return -1;
  sound->silentPlaying = false;
  if (mixer.deviceOpen) platform::StopDevice(*sound, handle);
  return 0;
}

int DeleteSound(int handle) {
  platform::Sound* sound = platform::FindSound(handle);
  if (!sound) return -1;
  StopSound(handle);
  platform::FreeDevice(*sound);
  mixer.sounds[handle].reset();
  return 0;
}

int IsSoundPlaying(int handle) {
  platform::Sound* sound = platform::FindSound(handle);
  if (!sound) return -1;
  if (mixer.deviceOpen) return platform::DevicePlaying(*sound, handle) ? 1 : 0;
  return platform::SilentPlaying(*sound) ? 1 : 0;
}

int SetSoundVolume(int volume, int handle) {
  platform::Sound* sound = platform::FindSound(handle);
  if (!sound) return -1;
  sound->volume = std::clamp(volume, 0, 255);
  if (mixer.deviceOpen) platform::ApplyDeviceVolume(*sound, handle);
  return 0;
}

int PlayMusicFile(const char* path, int) {
  // Decoded whole rather than streamed, so that a jingle does not take SDL_mixer's one music
  // stream away from the map's music.
  const int savedMode = mixer.loadMode;
  mixer.loadMode = kSoundLoadWhole;
  const int handle = LoadSound(path, 1, -1);
  mixer.loadMode = savedMode;
  if (handle < 0) return -1;
  PlaySound(handle, kPlayWait, 1);
  DeleteSound(handle);
  return 0;
}
