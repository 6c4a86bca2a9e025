#pragma once

#include <SDL.h>

#include <memory>

#include "app/Scene.h"
#include "app/scenes/SoloScene.h"
#include "game/scores/LocalScoreTable.h"

namespace inkfly {

// The "High Scores" screen: the local table with one row highlighted. Up and Down move
// the highlight (wrapping round), Return or Space plays that entry's replay in place
// of the list; Escape during a replay returns to the list, Escape at the list to the
// menu.
class HighScoreScreen : public Scene {
 public:
  HighScoreScreen();
  // The replay being watched, if any, then the table.
  ~HighScoreScreen() override;

  void draw() override;
  // Ends a replay whose quit was requested (by Escape or by its own game over), so the
  // frame loop goes on and the same frame shows the list again.
  void update() override;
  bool handleEvent(const SDL_Event& event) override;

  std::unique_ptr<LocalScoreTable> table;
  int selection = 0;                    // the highlighted row, best entry = 0
  std::unique_ptr<SoloScene> playback;  // the replay being watched; null while listing

 private:
  void startPlayback();
  void moveSelection(int step);
};

}  // namespace inkfly
