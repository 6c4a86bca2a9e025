#include "app/menu/OnePlayerItem.h"

#include <ctime>

#include "app/input/ControllerSets.h"
#include "app/scenes/SoloScene.h"

namespace inkfly {

OnePlayerItem::OnePlayerItem() : SceneItem("One Player") {}

bool OnePlayerItem::positiveInk() const { return false; }

std::unique_ptr<Scene> OnePlayerItem::createScene() {
  // Every input at once steers the one player; the clock seeds the game.
  return std::make_unique<SoloScene>(makeOnePlayerController(),
                                     static_cast<std::uint32_t>(std::time(nullptr)));
}

}  // namespace inkfly
