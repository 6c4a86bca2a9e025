#pragma once

namespace inkfly {

class Scene;

// The shortest frame: the loop sleeps so that it runs at most 15 frames a second.
// Each frame advances the game by one kTimeStep (1/30 s), so at full speed a second
// of real time holds half a second of game time; real time never enters the game.
constexpr float kShortestFrame = 1.0f / 15.0f;

// Runs `scene` one step per frame until a frame ends with quitRequested or
// shutdownRequested set (quitRequested is cleared on entry). Prints "FPS: " every 30
// frames. The caller keeps the scene.
void runScene(Scene& scene);

// Offers every pending SDL event to the scene; an Escape key press that the scene
// does not consume raises quitRequested. The quit event (SDL_QUIT, which the quit
// signals arrive as) raises quitRequested and shutdownRequested, consumed or not.
// Nothing else is acted on.
void pumpEvents(Scene& scene);

}  // namespace inkfly
