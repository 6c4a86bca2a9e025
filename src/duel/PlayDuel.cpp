/*
 * Makes the controllers, moves them into a local DuelMode and lends that to runScene, which
 * returns before it is destroyed.
 */
#include "duel/PlayDuel.h"

#include "duel/DuelMode.h"
#include "input/ControllerSets.h"
#include "shell/FrameLoop.h"

namespace inkfly {

void playDuel() {
  TwoPlayerControllers players = makeTwoPlayerControllers();
  auto duel = std::make_unique<DuelMode>(std::move(players.red), std::move(players.blue));
  runScene(*duel);
}

}  // namespace inkfly
