#pragma once

#include <SDL.h>

#include "app/input/InputController.h"

namespace inkfly {

// The four steering keys of one player.
struct KeySet {
  SDLKey left;
  SDLKey right;
  SDLKey down;
  SDLKey up;
};

inline constexpr KeySet kLetterKeys{SDLK_a, SDLK_d, SDLK_s, SDLK_w};
inline constexpr KeySet kArrowKeys{SDLK_LEFT, SDLK_RIGHT, SDLK_DOWN, SDLK_UP};

// Steers with four held keys: each held key pushes at full strength along its axis,
// and two axes together are scaled back to full strength.
class KeyboardController : public InputController {
 public:
  explicit KeyboardController(const KeySet& keys);

  Steering velocity() override;
  // Reads which keys are held now (SDL's keyboard state array).
  void poll() override;
  // Never consumes anything, so Escape always reaches the frame loop.
  bool handleEvent(const SDL_Event& event) override;

  // Where every keyboard controller reads held keys: SDL's state array (indexed by
  // SDLKey) by default. Tests point it at an array of their own, since pushing key
  // events into SDL's queue does not change SDL's array; nullptr returns to SDL's.
  static void useKeyState(const Uint8* keys);

 private:
  KeySet keys_;
  Steering current_;
};

}  // namespace inkfly
