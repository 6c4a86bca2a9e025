#include "app/menu/SceneItem.h"

#include "app/FrameLoop.h"
#include "app/Scene.h"
#include "app/menu/Menu.h"
#include "draw/TextFlow.h"

namespace inkfly {

void SceneItem::activate(Menu& menu) {
  std::unique_ptr<Scene> scene = createScene();
  if (!scene) return;
  runScene(*scene);
  scene.reset();
  menu.textFlow->clear();
}

}  // namespace inkfly
