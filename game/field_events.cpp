// The field events of the play frame, each handed to the scene or routine that owns it.
#include "game/field_events.h"

#include "items/progress.h"
#include "player/damage.h"
#include "player/player_state.h"
#include "scenes/game_menu.h"
#include "scenes/home.h"
#include "scenes/scripts.h"
#include "scenes/shop.h"
#include "shell/language.h"
#include "shell/shell_state.h"
#include "world/play_frame.h"

namespace {

void ShowSign() { ShowScriptFile(kScriptMessageFile, 0); }
void AskGround() { AskReturnToGround(0); }
void GoToGround() { AskReturnToGround(1); }
void MoveThroughDoor() { RunMoveScript(0); }

// A save point heals first, then offers to save.
void RecoverAndAskToSave() {
  RecoveryPoint();
  AskSaveAtPoint();
}

constexpr Words kDoorLocked{"扉には鍵がかかっています。", "The door is locked."};

// A key opens the sealed passage. It is spent only when the move really happens, so a door
// without a usable destination never eats keys.
void OpenLockedDoor() {
  if (progress.keys >= 1) {
    if (RunMoveScript(0) == 1) progress.keys -= 1;
  } else {
    ShowScriptFile(kScriptLine, Say(kDoorLocked));
  }
  player.pendingEvent = 0;
}

}  // namespace

void InstallFieldEvents() {
  fieldEventHandlers = {};
  fieldEventHandlers[kMessageEvent] = ShowSign;
  fieldEventHandlers[kRecoveryPointEvent] = RecoveryPoint;
  fieldEventHandlers[kAskGroundEvent] = AskGround;
  fieldEventHandlers[kGroundEvent] = GoToGround;
  fieldEventHandlers[kShopEvent] = OpenShop;
  fieldEventHandlers[kMoveEvent] = MoveThroughDoor;
  fieldEventHandlers[kHomeEvent] = EnterHome;
  fieldEventHandlers[kSavePointEvent] = RecoverAndAskToSave;
  fieldEventHandlers[kLockedDoorEvent] = OpenLockedDoor;
  gameMenuOpener = OpenGameMenu;
}

ShownTexts FieldShownTexts() {
  // A given line stands where a message's does.
  return {MessageText(Say(kDoorLocked)),
          {DemoCaption(), kDemoCaptionX, kDemoCaptionY, WindowRect{0, 0, kScreenW, kScreenH}}};
}
