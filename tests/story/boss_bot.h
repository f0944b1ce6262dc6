// A small player for boss fights: it reads the game state at every input read and chooses the
// frame's input. It takes the title's continue, walks the way into the room, then fights the
// boss: faces it, keeps its distance, fires the shot the boss takes most from (or swings the
// sword when that does more and reaches), jumps over bullets and charges, drinks a potion from
// the game menu when life or magic runs low, and closes the boss's message. Against a boss that
// bounces about, hovers or glides it leads its aim, following each shot against the boss's own
// motion; against one that keeps to its place it finds its way over the room's ledges to a
// shooting place, and to the room's fountain when life runs low with no potion left.
#pragma once

#include <vector>

#include "platform/runner.h"

namespace story_test {

constexpr int kPadDown = 0x1;
constexpr int kPadLeft = 0x2;
constexpr int kPadRight = 0x4;
constexpr int kPadUp = 0x8;
constexpr int Button(int n) { return 0x10 << n; }
// The default key assignment.
constexpr int kDecideOrJump = Button(0);
constexpr int kShotButton = Button(1);
constexpr int kShotChangeButton = Button(2);
constexpr int kSwordButton = Button(3);
constexpr int kHoldDownButton = Button(5);
constexpr int kCancelButton = Button(1);
constexpr int kStatusButton = Button(6);

// A cell on the way into the boss's room: the column the player's centre makes for and the row
// its top reaches when it stands there (as a [MOVE] line names a place).
struct WayPoint {
  int column;
  int row;
};

// What the fight came to, noted when the bot closed the game.
struct FightResult {
  bool bossBeaten = false;    // the boss's flag set and its sequence over
  bool gameOver = false;
  long fightReads = 0;        // input reads from the first fighting frame to the kill
  long reads = 0;             // every read of the run
  int lifeLeft = 0;
  int swordSwings = 0;
  int jumps = 0;
  int potions = 0;            // potions drunk from the game menu
};

// One step of the way to a shooting place: the move and the standing place it leads to.
enum class ClimbMove { kNone, kWalk, kDrop, kJump };
struct ClimbStep {
  ClimbMove move = ClimbMove::kNone;
  int column = 0;
  int row = 0;
};

class BossBot {
 public:
  // `climbs`: against a boss that roams a tall room and rests between its moves, the bot climbs
  // the room's ledges to a place from which its shot meets the boss while it rests.
  BossBot(int bossIndex, std::vector<WayPoint> way, bool climbs = false);
  // The input of the next frame.
  platform::InputFrame Next();
  const FightResult& result() const { return result_; }

 private:
  int AtTitle();
  int Walk();
  int Fight();
  int AfterTheWin();
  int PotionWanted() const;
  int InTheMenu();
  int Jump();
  int BestShot() const;
  bool SwordIsBetter(int shot) const;

  int bossIndex_;
  std::vector<WayPoint> way_;
  bool climbs_;
  size_t wayIndex_ = 0;
  long tick_ = 0;
  long fightStart_ = -1;
  int jumpHold_ = 0;         // frames Jump stays held
  int lastX_ = -1;
  int stuckFrames_ = 0;
  int quietFrames_ = 0;      // frames since the defeat sequence ended
  bool close_ = false;
  int potion_ = -1;          // the potion the open game menu is for
  long menuStep_ = 0;        // reads since the potion was chosen in the menu
  FightResult result_;
  // The way over the room to a shooting place or to the fountain.
  bool climbing_ = false;
  bool landed_ = false;
  bool wasAirborne_ = false;
  ClimbStep climb_;
  bool healing_ = false;     // on the way to the room's fountain
  ClimbStep fountain_;       // its standing place; column -1 when the room has none
};

}  // namespace story_test
