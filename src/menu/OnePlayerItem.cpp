#include "menu/OnePlayerItem.h"

#include "shell/Scene.h"

namespace inkfly {

OnePlayerItem::OnePlayerItem() : SceneItem("One Player") {}

bool OnePlayerItem::positiveInk() const { return false; }

std::unique_ptr<Scene> OnePlayerItem::createScene() {
  // The one-player game starts here: build the one-player controller set and return
  // a SoloMode over it, seeded with time(nullptr). Until then the entry does nothing.
  return nullptr;
}

}  // namespace inkfly
