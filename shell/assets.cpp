// Loading the shared pictures and sound effects, the music player, the volume rule and the
// weapon sheets that follow the owned items.
#include "shell/assets.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "items/progress.h"
#include "platform/kit.h"
#include "shell/settings.h"
#include "shell/shell_state.h"

SharedPictures pictures;
// Every slot starts as an empty handle until LoadSoundEffects fills it.
std::array<int, kSoundEffectCount> soundEffects = NoHandles<kSoundEffectCount>();
MusicState music;

// Indexed by SoundEffect, since the loader and PlaySoundEffect use the same index. ApplyVolume
// also counts on se_ok, se_cansel and se_select coming before every other effect.
const char* const kSoundEffectFiles[kSoundEffectCount] = {
    "se_ok.wav",          "se_cansel.wav",      "se_select.wav",      "se_shot01.wav",
    "se_shot02.wav",      "se_shot03.wav",      "se_shot04.wav",      "se_shot05.wav",
    "se_change.wav",      "se_sword.wav",       "se_sword_hit.wav",   "se_jump01.wav",
    "se_jump02.wav",      "se_nodamage.wav",    "se_hit01.wav",       "se_hit02.wav",
    "se_enemy_shot01.wav", "se_boxopen01.wav",  "se_boxopen02.wav",   "se_itemget01.wav",
    "se_itemget02.wav",   "se_fieldicon.wav",   "se_warp.wav",        "se_recovery.wav",
    "se_shoping.wav",     "se_windowopen.wav",  "se_windowclose.wav", "se_blockbreak.wav",
    "se_blast.wav",       "se_blockcreate.wav", "se_blockchange.wav", "se_bom01.wav",
    "se_seal01.wav",      "se_seal02.wav",
};

namespace {

constexpr int kMaxSoundLevel = 255;
// Passed to LoadSound as the number of buffers for each sound.
constexpr int kSoundBuffers = 3;  // a sound may overlap itself up to three times
constexpr const char* kFallbackMusic = "BGM_Main.mp3";

// The cell count is the size of the handle array.
void LoadSheet(const char* relative, int columns, int rows, int cellWidth, int cellHeight,
               std::span<int> cells) {
  // The cell count is the size of the handle array; columns and rows give the layout within the
  // picture.
  LoadSpriteSheet(GamePath(relative).c_str(), static_cast<int>(cells.size()), columns, rows,
                  cellWidth, cellHeight, cells.data());
}

int LoadPicture(const char* relative) { return LoadImage(GamePath(relative).c_str(), 0); }

void LoadSharedSheets() {
  SharedPictures& p = pictures;
  // 5 columns by 4 rows of 64x64 cells.
  LoadSheet("\\data\\pat_player.png", 5, 4, 64, 64, p.patPlayer);
  LoadSheet("\\data\\pat_player_shot1a.png", 5, 4, 64, 64, p.patPlayerShot[0]);
  LoadSheet("\\data\\pat_player_shot1b.png", 5, 4, 64, 64, p.patPlayerShot[1]);
  LoadSheet("\\data\\pat_player_shot2a.png", 5, 4, 64, 64, p.patPlayerShot[2]);
  LoadSheet("\\data\\pat_player_shot2b.png", 5, 4, 64, 64, p.patPlayerShot[3]);
  LoadSheet("\\data\\pat_player_shot3a.png", 5, 4, 64, 64, p.patPlayerShot[4]);
  LoadSheet("\\data\\pat_player_shot3b.png", 5, 4, 64, 64, p.patPlayerShot[5]);
  LoadSheet("\\data\\pat_player_dash.png", 4, 4, 64, 64, p.patPlayerDash);
  LoadSheet("\\data\\pat_bullet01.png", 6, 7, 24, 24, p.patBullet01);
  LoadSheet("\\data\\pat_bullet02.png", 12, 6, 24, 24, p.patBullet02);
  LoadSheet("\\data\\chip_itembox.png", 4, 1, 32, 32, p.chipItemBox);
  LoadSheet("\\data\\chip_cube.png", 6, 3, 32, 32, p.chipCube);
  LoadSheet("\\data\\pat_item.png", 6, 7, 32, 32, p.patItem);
  LoadSheet("\\data\\st_bullet.png", 5, 1, 32, 32, p.stBullet);
  LoadSheet("\\data\\st_life_bar.png", 6, 1, 8, 18, p.stLifeBar);
  LoadSheet("\\data\\st_magic_bar.png", 7, 1, 8, 14, p.stMagicBar);
  LoadSheet("\\data\\st_enemy_bar.png", 6, 1, 8, 16, p.stEnemyBar);
  LoadSheet("\\data\\st_level_bar.png", 6, 1, 5, 24, p.stLevelBar);
  LoadSheet("\\data\\st_item.png", 2, 1, 24, 24, p.stItem);
  LoadSheet("\\data\\st_itemicon.png", 16, 3, 32, 32, p.stItemIcon);
  LoadSheet("\\data\\st_field_icon.png", 8, 1, 32, 32, p.stFieldIcon);
  LoadSheet("\\data\\st_font.png", 11, 1, 12, 18, p.stFont);
  LoadSheet("\\data\\st_change_window.png", 1, 2, 192, 192, p.stChangeWindow);
  LoadSheet("\\data\\ef_shot1.bmp", 8, 1, 40, 40, p.efShot[0]);
  LoadSheet("\\data\\ef_shot2.bmp", 8, 1, 40, 40, p.efShot[1]);
  LoadSheet("\\data\\ef_shot3.bmp", 8, 1, 40, 40, p.efShot[2]);
  LoadSheet("\\data\\ef_shot4.bmp", 8, 1, 40, 40, p.efShot[3]);
  LoadSheet("\\data\\ef_shot5.bmp", 8, 1, 40, 40, p.efShot[4]);
  LoadSheet("\\data\\ef_bullet_change.bmp", 16, 1, 40, 40, p.efBulletChange);
  LoadSheet("\\data\\st_star.png", 6, 1, 32, 32, p.stStar);
  LoadSheet("\\data\\ef_hit01.bmp", 8, 1, 24, 24, p.efHit01);
  LoadSheet("\\data\\ef_hit02.bmp", 13, 2, 48, 48, p.efHit02);
  LoadSheet("\\data\\ef_hit03.bmp", 5, 3, 128, 128, p.efHit03);
  LoadSheet("\\data\\ef_hit_blast.bmp", 8, 2, 80, 80, p.efHitBlast);
  LoadSheet("\\data\\ef_sword_hit01.bmp", 8, 1, 80, 80, p.efSwordHit01);
  LoadSheet("\\data\\ef_bom01.bmp", 8, 3, 80, 80, p.efBom01);
  LoadSheet("\\data\\ef_block_break.bmp", 8, 2, 48, 48, p.efBlockBreak);
  LoadSheet("\\data\\ef_block_create.bmp", 8, 2, 64, 64, p.efBlockCreate);
}

void LoadSharedSingles() {
  pictures.stCursor1 = LoadPicture("\\data\\st_cursor1.png");
  pictures.stCursor2 = LoadPicture("\\data\\st_cursor2.png");
  pictures.efSeal = LoadPicture("\\data\\ef_seal.bmp");
}

void LoadSoundEffects() {
  // The load mode persists, and StartMusicFile switches it to streaming, so effects must be loaded
  // here with whole decoding set first.
  SetSoundLoadMode(kSoundLoadWhole);  // effects are decoded once so playing one costs nothing
  for (int i = 0; i < kSoundEffectCount; ++i) {
    const TextBuffer path = GamePath(TextBuffer("\\sound\\") + kSoundEffectFiles[i]);
    soundEffects[i] = LoadSound(path.c_str(), kSoundBuffers, -1);
  }
}

// Only a value of exactly 1 counts as owned.
bool Owns(ItemSlot slot) { return progress.items[slot] == 1; }

void DeleteCells(std::span<int> cells) {
  for (int& cell : cells) {
    DeleteImage(cell);
    // Each handle is reset to -1 after deletion, so a later delete of the same cells has no live
    // handle to act on.
    cell = -1;
  }
}

}  // namespace

void LoadSharedAssets() {
  LoadSharedSheets();
  LoadSharedSingles();
  // Replaces the scene backdrop with a fresh screen-sized image.
  RecreateScreenImage(&shell.sceneBackdrop);
  LoadSoundEffects();
  // Applied after the effects are loaded, because ApplyVolume sets the volume of the effect
  // handles.
  ApplyVolume(settings.musicVolume, 1);
  pictures.enemyNeedleTrap = LoadPicture("\\data\\enemy_ニードルトラップ.png");
}

int VolumeLevel(int volume) {
  // A hand-edited config.ini may hold any volume: compute in 64 bits and keep the kit's range.
  const int64_t level = int64_t{volume} * kMaxSoundLevel / 100;
  return static_cast<int>(std::clamp<int64_t>(level, 0, kMaxSoundLevel));
}

void ApplyVolume(int volume, int all) {
  const int level = VolumeLevel(volume);
  // One level serves both the music and the effects.
  SetSoundVolume(level, music.musicHandle);
  SetSoundVolume(level, soundEffects[se_ok]);
  SetSoundVolume(level, soundEffects[se_cansel]);
  SetSoundVolume(level, soundEffects[se_select]);
  // With all other than 1, only the music and the three menu sounds change.
  if (all != 1) return;
  for (int i = se_select + 1; i < kSoundEffectCount; ++i) SetSoundVolume(level, soundEffects[i]);
}

void StopMusic() {
  if (IsSoundPlaying(music.musicHandle) == 1) StopSound(music.musicHandle);
  // The handle is deleted whether or not it was playing, then marked -1.
  DeleteSound(music.musicHandle);
  music.musicHandle = -1;
}

void StartMusicFile(const TextBuffer& file) {
  SetSoundLoadMode(kSoundLoadStream);
  music.musicHandle = LoadSound(GamePath("\\sound\\" + file).c_str(), kSoundBuffers, -1);
  // The volume comes from settings.musicVolume, not from any level passed to ApplyVolume.
  SetSoundVolume(VolumeLevel(settings.musicVolume), music.musicHandle);
  PlaySound(music.musicHandle, kPlayLoop, 1);
}

void PlayMusic(int mode, const char* name) {
  StopMusic();
  // A null name becomes an empty name.
  TextBuffer file = name != nullptr ? name : "";
  if (mode == 0) {
    // Mode 0 plays the named file, or BGM_Main.mp3 when that file is not under \sound\.
    if (!FileExists(GamePath("\\sound\\" + file))) file = kFallbackMusic;
  } else if (mode == 1) {
    // Mode 1 replays currentMusicName and ignores the name given. Any other mode plays the name as
    // given, unchecked. currentMusicName is never set in this function.
    file = music.currentMusicName;
  }
  StartMusicFile(file);
}

void LoadWeaponSheets() {
  // The old mask and sword sheets are deleted before loading, so calling this again after the
  // items change swaps the sheets instead of adding handles.
  DeleteImage(pictures.maskCandle);
  pictures.maskCandle = LoadPicture(Owns(EternalCandle) ? "\\data\\mask_candle02.png"
                                                        : "\\data\\mask_candle01.png");
  DeleteCells(pictures.patPlayerSword);
  DeleteCells(pictures.patPlayerSwordJump);
  DeleteCells(pictures.patPlayerSwordSquats);
  const bool reflect = Owns(ReflectSword);
  // Owning the Reflect Sword selects the "2" sheets for all three sword poses.
  LoadSheet(reflect ? "\\data\\pat_player_sword2.png" : "\\data\\pat_player_sword1.png", 2, 4,
            128, 64, pictures.patPlayerSword);
  LoadSheet(reflect ? "\\data\\pat_player_sword_jump2.png" : "\\data\\pat_player_sword_jump1.png",
            2, 4, 96, 64, pictures.patPlayerSwordJump);
  LoadSheet(reflect ? "\\data\\pat_player_sword_squats2.png"
                    : "\\data\\pat_player_sword_squats1.png",
            2, 4, 96, 64, pictures.patPlayerSwordSquats);
}

void PlaySoundEffect(SoundEffect effect, int mode) {
  // Out-of-range effects play nothing.
  if (effect < 0 || effect >= kSoundEffectCount) return;
  PlaySound(soundEffects[effect], mode, 1);
}

void ResetAssets() {
  // Handles are replaced without deleting any image or sound they name.
  pictures = SharedPictures{};
  soundEffects = NoHandles<kSoundEffectCount>();
  music = MusicState{};
}
