/*
 * Runs the scene from createScene(), destroys it, then clears the menu's text flow; a null scene
 * changes nothing.
 */
#include "menu/SceneItem.h"

#include "menu/Menu.h"
#include "render/TextFlow.h"
#include "shell/FrameLoop.h"
#include "shell/Scene.h"

namespace inkfly {

void SceneItem::activate(Menu& menu) {
  std::unique_ptr<Scene> scene = createScene();
  if (!scene) return;
  runScene(*scene);
  scene.reset();
  menu.textFlow->clear();
}

}  // namespace inkfly
