#pragma once

#include <SDL.h>

namespace inkfly {

// A screen of play, run by runScene(): the duel, the one-player game and the
// high-score screen. The frame loop calls, once per frame and in this order,
// handleEvent for every pending event, update, then draw.
class Scene {
 public:
  // The menu action that created the scene deletes it after runScene returns; the
  // scene releases everything it owns.
  virtual ~Scene() = default;

  // Draws the whole screen. On entry the colour buffer is cleared and the modelview
  // matrix is the identity; any matrix pushed is popped again.
  virtual void draw() = 0;

  // Advances the scene by exactly one game step of kTimeStep, whatever real time has
  // passed. To end itself the scene sets quitRequested.
  virtual void update() = 0;

  // Offered every SDL event before the frame loop looks at it; returns true when the
  // scene consumed it (a consumed Escape does not end the scene).
  virtual bool handleEvent(const SDL_Event& event) = 0;
};

}  // namespace inkfly
