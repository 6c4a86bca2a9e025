#pragma once

#include "app/menu/SceneItem.h"

namespace inkfly {

// "One Player": runs the one-player game.
class OnePlayerItem : public SceneItem {
 public:
  OnePlayerItem();
  bool positiveInk() const override;
  std::unique_ptr<Scene> createScene() override;
};

}  // namespace inkfly
