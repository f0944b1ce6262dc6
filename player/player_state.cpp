// The global player record.
#include "player/player_state.h"

// Defines the four global player records; ResetPlayerState assigns each a default-constructed
// copy, restoring every field's initial value.
PlayerState player;
PlayerLatches playerLatches;
DashTrail dashTrail;
FieldIconState fieldIcon;

void ResetPlayerState() {
  player = PlayerState{};
  playerLatches = PlayerLatches{};
  dashTrail = DashTrail{};
  fieldIcon = FieldIconState{};
}
