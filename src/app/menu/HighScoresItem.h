#pragma once

#include "app/menu/SceneItem.h"

namespace inkfly {

// "High Scores": runs the high-score screen.
class HighScoresItem : public SceneItem {
 public:
  HighScoresItem();
  bool positiveInk() const override;
  std::unique_ptr<Scene> createScene() override;
};

}  // namespace inkfly
