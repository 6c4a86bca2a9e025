#include "app/menu/TwoPlayersItem.h"

#include "game/duel/DuelMode.h"
#include "app/input/ControllerSets.h"

namespace inkfly {

TwoPlayersItem::TwoPlayersItem() : SceneItem("Two Players") {}

bool TwoPlayersItem::positiveInk() const { return true; }

std::unique_ptr<Scene> TwoPlayersItem::createScene() {
  // Player 1 is red: the letter keys and the joystick; player 2 is blue: the arrow
  // keys and the mouse.
  TwoPlayerControllers players = makeTwoPlayerControllers();
  return std::make_unique<DuelMode>(std::move(players.red), std::move(players.blue));
}

}  // namespace inkfly
