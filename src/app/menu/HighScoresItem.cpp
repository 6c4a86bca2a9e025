/*
 * Each activation builds a new screen, with a new score table object, which SceneItem::activate
 * runs and then deletes.
 */
#include "app/menu/HighScoresItem.h"

#include "app/scenes/HighScoreScreen.h"

namespace inkfly {

HighScoresItem::HighScoresItem() : SceneItem("High Scores") {}

bool HighScoresItem::positiveInk() const { return true; }

std::unique_ptr<Scene> HighScoresItem::createScene() { return std::make_unique<HighScoreScreen>(); }

}  // namespace inkfly
