#include "app/scenes/HighScoreScreen.h"

#include <optional>

#include "app/Globals.h"
#include "draw/ScoreTableDrawing.h"
#include "game/replay/ReplayPlayer.h"

namespace inkfly {

HighScoreScreen::HighScoreScreen() : table(std::make_unique<LocalScoreTable>()) {}

HighScoreScreen::~HighScoreScreen() {
  playback.reset();
  table.reset();
}

void HighScoreScreen::draw() {
  if (playback)
    playback->draw();
  else
    drawListing(table->listing(selection));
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
// Neither copies the table: a file written elsewhere may hold a great many entries.
void HighScoreScreen::startPlayback() {
  if (selection < 0) return;
  const std::optional<ScoreEntry> entry = table->entryAt(static_cast<std::size_t>(selection));
  if (!entry) return;
  playback = std::make_unique<SoloScene>(std::make_unique<ReplayPlayer>(entry->replayPath()));
}

void HighScoreScreen::moveSelection(int step) {
  const int count = static_cast<int>(table->size());
  if (count == 0) return;
  selection += step;
  while (selection >= count) selection -= count;
  while (selection < 0) selection += count;
}

}  // namespace inkfly
