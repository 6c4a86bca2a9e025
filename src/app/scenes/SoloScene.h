#pragma once

#include <cstdint>
#include <memory>

#include "app/Scene.h"
#include "app/input/InputController.h"
#include "app/scenes/Pause.h"
#include "game/replay/ReplayPlayer.h"
#include "game/solo/SoloMode.h"

namespace inkfly {

// The "One Player" screen, and a recorded game watched from the high-score screen:
// runs a one-player game one tick per frame and shows it. Once the game is over and its
// result's fate (saved, or not saved, in red) has been on the screen, any key or button
// ends the screen; keys pressed before that are taken and do nothing, so a result that
// could not be saved is never gone before the player has seen it. Before game over,
// Escape is left to the frame loop, and P or the window losing the keyboard focus
// pauses the game (Pause.h): no tick runs, so nothing is recorded.
class SoloScene : public Scene {
 public:
  // A live game steered by the player, recorded; `seed` is normally the clock in
  // seconds. Its table entry is dated by the system clock.
  SoloScene(std::unique_ptr<InputController> player, std::uint32_t seed);
  // A recorded game played back; nothing the player does steers it.
  explicit SoloScene(std::unique_ptr<ReplayPlayer> replay);

  void draw() override;
  void update() override;
  bool handleEvent(const SDL_Event& event) override;

  std::unique_ptr<SoloMode> game;
  Pause pause;  // never paused once the game is over: there is nothing left to hold

 private:
  // The ink's colours go on from the phase the game drew as it started.
  void takeUpInkPhase();

  InputController* player_ = nullptr;  // not owned: the game's recorder owns it; null
                                       // for a replay
  bool outcomeShown_ = false;          // a frame has shown the over game's settled result
};

}  // namespace inkfly
