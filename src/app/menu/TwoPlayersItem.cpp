#include "app/menu/TwoPlayersItem.h"

#include "app/input/ControllerSets.h"
#include "app/scenes/DuelScene.h"

namespace inkfly {

TwoPlayersItem::TwoPlayersItem() : SceneItem("Two Players") {}

bool TwoPlayersItem::positiveInk() const { return true; }

std::unique_ptr<Scene> TwoPlayersItem::createScene() {
  // Player 1 is red: the letter keys and the joystick; player 2 is blue: the arrow
  // keys and the mouse.
  TwoPlayerControllers players = makeTwoPlayerControllers();
  return std::make_unique<DuelScene>(std::move(players.red), std::move(players.blue));
}

}  // namespace inkfly
