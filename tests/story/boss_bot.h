// A small player for boss fights: it reads the game state at every input read and chooses the
// frame's input. It takes the title's continue, walks the way into the room, then fights the
// boss: faces it, keeps its distance, fires the shot the boss takes most from (or swings the
// sword when that does more and reaches), jumps over bullets and charges, drinks a potion from
// the game menu when life or magic runs low, and closes the boss's message. Against a boss that
// bounces about, hovers or glides it leads its aim, following each shot against the boss's own
// motion; against one that keeps to its place it finds its way over the room's ledges to a
// shooting place, and to the room's fountain when life runs low with no potion left.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "platform/runner.h"

struct Enemy;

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

// How the fight is played. kBot: the bot sees everything at once and leads its aim through the
// boss's future moves. kPerson: like a person at the keys. A new bullet or a change of the boss's
// move is seen 15 frames after it happens; the aim and the side are chosen again at most every
// 10 frames, from where the boss stands; jumps and dodges land up to 4 frames early or late;
// firing stops when magic runs short until it has come back; the sword takes over meanwhile.
// Its choices come from its own seeded generator (never the game's), so a run replays.
enum class PlayStyle { kBot, kPerson };

class BossBot {
 public:
  // `climbs`: against a boss that roams a tall room and rests between its moves, the bot climbs
  // the room's ledges to a place from which its shot meets the boss while it rests. `alt`: the
  // alternative world, switched to at the title before the save is continued.
  BossBot(int bossIndex, std::vector<WayPoint> way, bool climbs = false,
          PlayStyle style = PlayStyle::kBot, uint32_t seed = 0, bool alt = false);
  // The input of the next frame.
  platform::InputFrame Next();
  const FightResult& result() const { return result_; }

 private:
  int AtTitle();
  int Walk();
  int Fight();
  int AfterTheWin();
  int KeepClear();
  int PotionWanted() const;
  int InTheMenu();
  int Jump();
  int BestShot() const;
  bool SwordIsBetter(int shot) const;

  void TakeIn(const Enemy& boss);
  int Slop();

  int bossIndex_;
  std::vector<WayPoint> way_;
  bool climbs_;
  PlayStyle style_;
  bool alt_;
  std::mt19937 rng_;
  // What the person-like player has seen: the read each bullet slot's bullet appeared on, where
  // it was last, and the boss's motion over the last reads, the oldest first.
  std::vector<long> bulletBorn_;
  std::vector<double> bulletLastX_, bulletLastY_;
  std::vector<std::pair<double, double>> bossMotion_;
  std::vector<double> bossSeenX_;  // the boss's x over the last reads, the oldest first
  long lookAgain_ = 0;     // the read from which the aim and side may be chosen again
  int heldDir_ = 1;
  int heldAim_ = 0;        // an Aim
  long jumpAt_ = -1;       // a jump to shoot from, as the player's hands time it
  long dodgeUntil_ = -1;   // a dodge under way and its path
  int dodgeHorizontal_ = 0;
  bool dodgeJump_ = false, dodgeCrouch_ = false;
  int dodgeSlop_ = 0;
  bool savingMagic_ = false;
  long lastAimed_ = 0;      // the last read on which the boss was in a line of fire
  long lastFired_ = -1;
  bool perching_ = false;   // on the way up to, or standing on, a ledge above a walking boss     // the last read on which a shot was pressed
  long standUntil_ = -1;    // backing off without a chance to fire: turn and fire until this read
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
