#include "app/menu/SceneItem.h"

#include <iostream>
#include <new>

#include "app/FrameLoop.h"
#include "app/Scene.h"
#include "app/menu/Menu.h"
#include "draw/TextFlow.h"

namespace inkfly {

void SceneItem::activate(Menu& menu) {
  std::unique_ptr<Scene> scene;
  try {
    scene = createScene();
  } catch (const std::bad_alloc&) {
    // Nothing of the scene is left (its parts were deleted as the exception passed):
    // the menu goes on, where the player can try again or leave.
    std::cerr << "Not enough memory to start " << label() << std::endl;
    return;
  }
  if (!scene) return;
  runScene(*scene);
  scene.reset();
  menu.textFlow->clear();
}

}  // namespace inkfly
