#pragma once

#include <memory>
#include <string>

#include "app/menu/MenuItem.h"

namespace inkfly {

class Scene;

// An entry that runs a scene: it creates the scene, runs it with runScene until the
// scene ends, deletes it, and clears the menu's text flow so that the menu resumes
// on a still, empty flow with the same entry current. A scene that cannot be created
// for want of memory is not run: the entry says so on standard error and the menu goes
// on.
class SceneItem : public MenuItem {
 public:
  using MenuItem::MenuItem;

  void activate(Menu& menu) override;

  // activate() calls this for the scene to run (building what it needs, such as its
  // controllers); null runs nothing.
  virtual std::unique_ptr<Scene> createScene() = 0;
};

}  // namespace inkfly
