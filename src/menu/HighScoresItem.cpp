#include "menu/HighScoresItem.h"

#include "shell/Scene.h"

namespace inkfly {

HighScoresItem::HighScoresItem() : SceneItem("High Scores") {}

bool HighScoresItem::positiveInk() const { return true; }

std::unique_ptr<Scene> HighScoresItem::createScene() {
  // The high-score screen starts here: return a HighScoreScreen. Until then the
  // entry does nothing.
  return nullptr;
}

}  // namespace inkfly
