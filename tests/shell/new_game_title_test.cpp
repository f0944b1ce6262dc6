// NewGame's reset of the records that exist, and ReturnToTitle's rebuild of the title.
#include "items/progress.h"
#include "platform/kit.h"
#include "player/player_state.h"
#include "savegame/new_game.h"
#include "scenes/title.h"
#include "shell/assets.h"
#include "shell/input.h"
#include "shell/settings.h"
#include "shell/shell_state.h"
#include "tests/shell/shell_fixture.h"
#include "world/world_state.h"

namespace shell_test {
namespace {

using NewGameTest = ShellTest;

// Every field that NewGame resets is first moved away from its new-game value, so a reset that
// skips one fails. velY and saveSlot are set as well, because NewGame must leave them alone.
TEST_F(NewGameTest, ResetsTheGameButKeepsTheChosenSlot) {
  progress.life = 3;
  progress.magic = 1.5;
  progress.items[GoldCard] = 1;
  progress.boxOpened[199][15] = 1;
  progress.bossDefeated[0] = 1;
  progress.pendingCoins = 40;
  player.facing = -1;
  player.passRow = 7;
  player.poseCells[15] = 9;
  player.velY = 4.5;  // not a new-game field: the next map start sets it
  playerLatches.jump = 1;
  actionFlags.decideLatch = 1;
  actionFlags.cancelLatch = 1;
  shell.quitRequested = 1;
  settings.demoPlay = 1;
  music.currentMusicName = "Map_A.mp3";
  mapNames.currentMapName = "Main_1-1";
  saveState.saveSlot = 2;
  saveState.playTimeMs = 123456;
  // The clock moves on 777 ms first, so playTimeBase equalling GetTickCount afterwards shows that
  // NewGame read the tick at reset time.
  WaitMilliseconds(777);

  NewGame();

  // A default-built Progress supplies the fresh values for shot levels, items, opened boxes and
  // defeated bosses, so the test does not restate them.
  const Progress fresh;
  EXPECT_EQ(progress.life, 128);
  EXPECT_EQ(progress.magic, 128.0);
  EXPECT_EQ(progress.shotLevel, fresh.shotLevel);
  EXPECT_EQ(progress.keys, 5);
  EXPECT_EQ(progress.pendingCoins, 0);
  EXPECT_EQ(progress.items, fresh.items);
  EXPECT_EQ(progress.boxOpened, fresh.boxOpened);
  EXPECT_EQ(progress.bossDefeated, fresh.bossDefeated);
  EXPECT_EQ(player.facing, 1);
  EXPECT_EQ(player.passRow, 99);
  EXPECT_EQ(player.poseId, 0) << "cleared, then the standing pose is set";
  EXPECT_EQ(player.poseCells[15], 0);
  EXPECT_EQ(player.velY, 4.5);
  EXPECT_EQ(playerLatches.jump, 0);
  EXPECT_EQ(actionFlags.decideLatch, 0);
  EXPECT_EQ(actionFlags.cancelLatch, 0);
  EXPECT_EQ(shell.quitRequested, 0);
  EXPECT_EQ(settings.demoPlay, 0);
  EXPECT_EQ(music.currentMusicName, "");
  EXPECT_EQ(mapNames.currentMapName, "");
  EXPECT_EQ(saveState.saveSlot, 2);  // a failed continue still saves into the chosen slot
  EXPECT_EQ(saveState.playTimeMs, 0);
  // Play time restarts: the counter goes back to 0 and its base becomes the current tick.
  EXPECT_EQ(saveState.playTimeBase, GetTickCount());
}

class ReturnToTitleTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // Each title picture gets its own solid colour, so Colour can tell which file ended up in
    // which handle.
    const struct {
      const char* file;
      uint32_t colour;
    } pictures[] = {
        {"data/bg_sky.png", 0x000010},          {"data/bg_sky2.png", 0x000020},
        {"data/bg_title01.png", 0x000030},      {"data/bg_title02.png", 0x000040},
        {"data/bg_title04.png", 0x000050},      {"data/st_title_window01.png", 0x000060},
        {"data/st_title_window02.png", 0x000070},
    };
    for (const auto& p : pictures) WriteSolidPng(dir_, p.file, 4, 4, p.colour);
    // The title music must exist for ReturnToTitle to have something to play.
    WriteFileBytes(dir_, "sound/BGM_Title.mp3", WavBytes(100));
  }
  // Colour reads the first pixel without its alpha byte. A handle with no pixels gives a value
  // that none of the written colours use, so it fails every colour check.
  static uint32_t Colour(int image) {
    const uint32_t* pixels = platform::ImagePixels(image, nullptr, nullptr);
    return pixels != nullptr ? pixels[0] & 0xFFFFFF : 0xDEADBEEF;
  }
};

TEST_F(ReturnToTitleTest, RebuildsTheTitleWithItsFadeAndMusic) {
  // Every field that ReturnToTitle resets starts away from its reset value.
  shell.currentScene = kSceneShop;
  shell.pendingFade = 3;
  shell.skipFadeOnce = 1;
  saveState.saveSlot = 3;
  title.cloudScroll = 99;
  title.slotMenuChoice = 2;
  ReturnToTitle();
  EXPECT_EQ(presents(), 33);  // the screen fades to black first
  EXPECT_EQ(shell.currentScene, kSceneTitle);
  EXPECT_EQ(shell.pendingFade, 1);
  EXPECT_EQ(shell.skipFadeOnce, 0);
  EXPECT_EQ(saveState.saveSlot, 0);
  EXPECT_EQ(title.cloudScroll, 0);
  EXPECT_EQ(title.slotMenuChoice, 0);
  EXPECT_EQ(Colour(title.pictures.sky), 0x000010u);
  EXPECT_EQ(Colour(title.pictures.foreground), 0x000030u);
  EXPECT_EQ(Colour(title.pictures.logo), 0x000040u);
  EXPECT_EQ(Colour(title.pictures.panelFrame), 0x000060u);
  EXPECT_EQ(Colour(title.pictures.panelBody), 0x000070u);
  // All four screen-sized work images are rebuilt. GetImageSize returns 0 on success, and each
  // image must span the screen width.
  for (int image : {shell.screenSnapshot, shell.fadeTarget, shell.windowBackdrop,
                    shell.sceneBackdrop}) {
    int w = 0;
    int h = 0;
    EXPECT_EQ(GetImageSize(image, &w, &h), 0);
    EXPECT_EQ(w, kScreenW);
  }
  ASSERT_FALSE(platform::PlayedSounds().empty());
  EXPECT_EQ(platform::PlayedSounds().back().file, "BGM_Title.mp3");
}

// The first call loads the normal pictures. With altMode set, the second call must take bg_sky2
// and bg_title04, keep the shared foreground, and free the old sky handle, which then has no
// pixels.
TEST_F(ReturnToTitleTest, AltModeTakesItsOwnSkyAndLogoAndFreesTheOldPictures) {
  ReturnToTitle();
  const int oldSky = title.pictures.sky;
  title.altMode = 1;
  ReturnToTitle();
  EXPECT_EQ(Colour(title.pictures.sky), 0x000020u);
  EXPECT_EQ(Colour(title.pictures.logo), 0x000050u);
  EXPECT_EQ(Colour(title.pictures.foreground), 0x000030u);
  EXPECT_EQ(platform::ImagePixels(oldSky, nullptr, nullptr), nullptr);
}

}  // namespace
}  // namespace shell_test
