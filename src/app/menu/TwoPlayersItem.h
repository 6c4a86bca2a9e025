#pragma once

#include "app/menu/SceneItem.h"

namespace inkfly {

// "Two Players": runs the two-player duel.
class TwoPlayersItem : public SceneItem {
 public:
  TwoPlayersItem();
  bool positiveInk() const override;
  std::unique_ptr<Scene> createScene() override;
};

}  // namespace inkfly
