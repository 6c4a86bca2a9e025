#pragma once

#include <memory>

#include "app/Scene.h"
#include "app/input/InputController.h"
#include "app/scenes/Pause.h"
#include "game/duel/DuelMode.h"

namespace inkfly {

// The "Two Players" screen: runs a duel one step per frame and shows it, and hands the
// window's events to the players' controllers. P, or the window losing the keyboard
// focus, pauses it (Pause.h). It ends after the step that decides the duel, or on
// Escape.
class DuelScene : public Scene {
 public:
  // Player 1's controller steers red, player 2's blue.
  DuelScene(std::unique_ptr<InputController> red, std::unique_ptr<InputController> blue);

  void draw() override;
  void update() override;
  // The pause sees an event first, then red's controller, then blue's, each only if
  // the one before did not consume it.
  bool handleEvent(const SDL_Event& event) override;

 private:
  // Declared before the duel, so that they are taken before it takes the controllers.
  InputController* red_;   // not owned: the duel owns its controllers
  InputController* blue_;  // not owned, likewise

 public:
  DuelMode duel;
  Pause pause;
};

}  // namespace inkfly
