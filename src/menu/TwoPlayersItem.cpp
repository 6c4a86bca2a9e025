#include "menu/TwoPlayersItem.h"

#include "shell/Scene.h"

namespace inkfly {

TwoPlayersItem::TwoPlayersItem() : SceneItem("Two Players") {}

bool TwoPlayersItem::positiveInk() const { return true; }

std::unique_ptr<Scene> TwoPlayersItem::createScene() {
  // The duel starts here: build the red and the blue player's controller sets and
  // return a DuelMode over them. Until then the entry does nothing.
  return nullptr;
}

}  // namespace inkfly
