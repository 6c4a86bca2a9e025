#include "app/scenes/Pause.h"

#include "draw/InkRenderer.h"
#include "draw/PausedBanner.h"

namespace inkfly {

namespace {

// SDL 1.2 numbers its modifier keys together, Num Lock to Compose.
bool isModifier(SDLKey key) { return key >= SDLK_NUMLOCK && key <= SDLK_COMPOSE; }

// Focus lost, or the window minimised; the mouse merely leaving the window is neither.
bool playerWentAway(const SDL_ActiveEvent& active) {
  return active.gain == 0 && (active.state & (SDL_APPINPUTFOCUS | SDL_APPACTIVE)) != 0;
}

}  // namespace

bool Pause::handleEvent(const SDL_Event& event) {
  if (!paused_) {
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_p) {
      paused_ = true;
      return true;
    }
    if (event.type == SDL_ACTIVEEVENT && playerWentAway(event.active)) paused_ = true;
    return false;
  }
  switch (event.type) {
    case SDL_KEYDOWN:
      if (event.key.keysym.sym == SDLK_ESCAPE) return false;  // the frame loop's: leaves
      if (!isModifier(event.key.keysym.sym)) paused_ = false;
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_JOYBUTTONDOWN:
      paused_ = false;
      return true;
    case SDL_QUIT:
    case SDL_ACTIVEEVENT:
      return false;
    default:
      return true;  // key releases, motion, axes, hats: nothing steers a paused game
  }
}

void Pause::draw(const std::function<void()>& drawField) const {
  const float phase = inkPhase;
  drawField();
  if (!paused_) return;
  inkPhase = phase;
  drawPausedBanner();
}

}  // namespace inkfly
