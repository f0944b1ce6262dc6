// The global player record.
#include "player/player_state.h"

PlayerState player;
PlayerLatches playerLatches;

void ResetPlayerState() {
  player = PlayerState{};
  playerLatches = PlayerLatches{};
}
