// The shared pictures and sound effects kept for the whole run, the music player and the volume
// rule. Handles are -1 until loaded (and stay -1 for a missing file: drawing or playing them
// does nothing).
#pragma once

#include <array>
#include <cstddef>

#include "shell/text_buffer.h"

template <std::size_t N>
constexpr std::array<int, N> NoHandles() {
  std::array<int, N> handles{};
  handles.fill(-1);
  return handles;
}

template <std::size_t N>
using SheetCells = std::array<int, N>;

// Each sheet is named after its file; cells are numbered row by row.
struct SharedPictures {
  SheetCells<19> patPlayer = NoHandles<19>();
  // Shooting poses, sets 1a, 1b, 2a, 2b, 3a, 3b.
  std::array<SheetCells<19>, 6> patPlayerShot = {NoHandles<19>(), NoHandles<19>(), NoHandles<19>(),
                                                 NoHandles<19>(), NoHandles<19>(), NoHandles<19>()};
  SheetCells<14> patPlayerDash = NoHandles<14>();
  SheetCells<42> patBullet01 = NoHandles<42>();
  SheetCells<66> patBullet02 = NoHandles<66>();
  SheetCells<4> chipItemBox = NoHandles<4>();
  SheetCells<18> chipCube = NoHandles<18>();
  SheetCells<42> patItem = NoHandles<42>();
  SheetCells<5> stBullet = NoHandles<5>();
  SheetCells<6> stLifeBar = NoHandles<6>();
  SheetCells<7> stMagicBar = NoHandles<7>();
  SheetCells<6> stEnemyBar = NoHandles<6>();
  SheetCells<6> stLevelBar = NoHandles<6>();
  SheetCells<2> stItem = NoHandles<2>();
  SheetCells<41> stItemIcon = NoHandles<41>();
  SheetCells<8> stFieldIcon = NoHandles<8>();
  SheetCells<11> stFont = NoHandles<11>();
  SheetCells<2> stChangeWindow = NoHandles<2>();
  // Effects of shot kinds 1-5 (index 0-4).
  std::array<SheetCells<8>, 5> efShot = {NoHandles<8>(), NoHandles<8>(), NoHandles<8>(),
                                         NoHandles<8>(), NoHandles<8>()};
  SheetCells<16> efBulletChange = NoHandles<16>();
  SheetCells<6> stStar = NoHandles<6>();
  SheetCells<8> efHit01 = NoHandles<8>();
  SheetCells<16> efHit02 = NoHandles<16>();
  SheetCells<12> efHit03 = NoHandles<12>();
  SheetCells<16> efHitBlast = NoHandles<16>();
  SheetCells<8> efSwordHit01 = NoHandles<8>();
  SheetCells<24> efBom01 = NoHandles<24>();
  SheetCells<16> efBlockBreak = NoHandles<16>();
  SheetCells<16> efBlockCreate = NoHandles<16>();
  int stCursor1 = -1;
  int stCursor2 = -1;
  int efSeal = -1;
  int enemyNeedleTrap = -1;
  // Replaced by LoadWeaponSheets as the owned items change.
  int maskCandle = -1;
  SheetCells<8> patPlayerSword = NoHandles<8>();
  SheetCells<8> patPlayerSwordJump = NoHandles<8>();
  SheetCells<8> patPlayerSwordSquats = NoHandles<8>();
};

// Sound effects, in load order; each is named after its file under "\sound\".
enum SoundEffect : int {
  se_ok,
  se_cansel,
  se_select,
  se_shot01,
  se_shot02,
  se_shot03,
  se_shot04,
  se_shot05,
  se_change,
  se_sword,
  se_sword_hit,
  se_jump01,
  se_jump02,
  se_nodamage,
  se_hit01,
  se_hit02,
  se_enemy_shot01,
  se_boxopen01,
  se_boxopen02,
  se_itemget01,
  se_itemget02,
  se_fieldicon,
  se_warp,
  se_recovery,
  se_shoping,
  se_windowopen,
  se_windowclose,
  se_blockbreak,
  se_blast,
  se_blockcreate,
  se_blockchange,
  se_bom01,
  se_seal01,
  se_seal02,
  kSoundEffectCount,
};

// File names under "\sound\", indexed by SoundEffect.
extern const char* const kSoundEffectFiles[kSoundEffectCount];

struct MusicState {
  int musicHandle = -1;         // at most one music track is loaded at a time
  TextBuffer currentMusicName;  // file under "\sound\" last started by a map; "" after NewGame
};

extern SharedPictures pictures;
extern std::array<int, kSoundEffectCount> soundEffects;
extern MusicState music;

// Start-up's loading pass: every shared sheet and single image, the blank sceneBackdrop, the 34
// sound effects with ApplyVolume(musicVolume, 1), then the needle-trap picture.
void LoadSharedAssets();
// level = volume * 255 / 100 on the music and the three menu sounds (se_ok, se_cansel,
// se_select); on every other sound effect too when all is 1.
void ApplyVolume(int volume, int all);
// volume * 255 / 100, kept within the kit's 0-255.
int VolumeLevel(int volume);
// Mode 0 plays "\sound\" + name, or "BGM_Main.mp3" when that file is missing; mode 1 replays
// currentMusicName (name is ignored). Looping, from the start. currentMusicName is not changed.
void PlayMusic(int mode, const char* name);
// The two halves of PlayMusic that map loading uses on its own: stop and free the current track;
// load "\sound\" + file streamed, give it the music volume and loop it from the start.
void StopMusic();
void StartMusicFile(const TextBuffer& file);
// The candle mask and the three sword sheets, chosen by the owned items.
void LoadWeaponSheets();
// Plays a shared sound effect (background by default).
void PlaySoundEffect(SoundEffect effect, int mode = 1);
void ResetAssets();
