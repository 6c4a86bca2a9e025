#include "highscores/HighScoreScreen.h"

#include <iterator>

#include "highscores/LocalScoreTable.h"
#include "replay/ReplayPlayer.h"
#include "shell/Globals.h"
#include "solo/SoloMode.h"

namespace inkfly {

HighScoreScreen::HighScoreScreen() : table(std::make_unique<LocalScoreTable>()) {}

HighScoreScreen::~HighScoreScreen() {
  playback.reset();
  table.reset();
}

void HighScoreScreen::draw() {
  if (playback) playback->draw();
  else table->draw(selection);
}

void HighScoreScreen::update() {
  if (!playback) return;
  if (quitRequested) {
    playback.reset();
    quitRequested = false;
    return;
  }
  playback->update();
}

bool HighScoreScreen::handleEvent(const SDL_Event& event) {
  if (playback) return playback->handleEvent(event);
  if (event.type != SDL_KEYDOWN) return false;
  switch (event.key.keysym.sym) {
    case SDLK_RETURN:
    case SDLK_SPACE:
      startPlayback();
      return true;
    case SDLK_DOWN:
      moveSelection(+1);
      return true;
    case SDLK_UP:
      moveSelection(-1);
      return true;
    default:
      return false;  // Escape included: the frame loop ends the screen
  }
}

// With an empty table there is nothing to play and no row to move to: the keys are
// taken and do nothing, and Escape still leaves.
void HighScoreScreen::startPlayback() {
  const ScoreSet entries = table->entries();
  if (selection < 0 || selection >= static_cast<int>(entries.size())) return;
  const ScoreEntry& entry = *std::next(entries.begin(), selection);
  playback = std::make_unique<SoloMode>(std::make_unique<ReplayPlayer>(entry.replayPath()));
}

void HighScoreScreen::moveSelection(int step) {
  const int count = static_cast<int>(table->entries().size());
  if (count == 0) return;
  selection += step;
  while (selection >= count) selection -= count;
  while (selection < 0) selection += count;
}

}  // namespace inkfly
