#pragma once

#include <cstdint>
#include <memory>

#include "app/Scene.h"
#include "app/input/InputController.h"
#include "game/replay/ReplayPlayer.h"
#include "game/solo/SoloMode.h"

namespace inkfly {

// The "One Player" screen, and a recorded game watched from the high-score screen:
// runs a one-player game one tick per frame and shows it. Once the game is over, any
// key or button ends the screen; before, Escape is left to the frame loop.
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

 private:
  // The ink's colours go on from the phase the game drew as it started.
  void takeUpInkPhase();

  InputController* player_ = nullptr;  // not owned: the game's recorder owns it; null
                                       // for a replay
};

}  // namespace inkfly
