#include "app/FrameLoop.h"

#include <GL/gl.h>
#include <SDL.h>

#include <iostream>

#include "app/Globals.h"
#include "app/QuitSignals.h"
#include "app/Scene.h"

namespace inkfly {

namespace {
constexpr unsigned kFramesPerRateLine = 30;
}

void pumpEvents(Scene& scene) {
  postQuitOnSignal();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    bool consumed = scene.handleEvent(event);
    if (event.type == SDL_QUIT) {
      // Whatever the scene made of it: no scene may keep the game from ending.
      quitRequested = true;
      shutdownRequested = true;
    } else if (!consumed && event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) {
      quitRequested = true;
    }
  }
}

void runScene(Scene& scene) {
  Uint32 rateMark = SDL_GetTicks();
  Uint32 paceMark = rateMark;
  unsigned frames = 0;
  quitRequested = false;
  for (;;) {
    pumpEvents(scene);
    scene.update();
    glClear(GL_COLOR_BUFFER_BIT);
    glLoadIdentity();
    scene.draw();
    SDL_GL_SwapBuffers();

    ++frames;
    if (frames % kFramesPerRateLine == 0) {
      Uint32 now = SDL_GetTicks();
      Uint32 elapsed = now - rateMark;  // unsigned: survives the 49-day wrap
      float fps = kFramesPerRateLine / (elapsed * 0.001f);
      std::cout << "FPS: " << fps << "\n" << std::flush;
      rateMark = now;
    }

    // Sleep rather than spin; a slow frame is not caught up on.
    Uint32 now = SDL_GetTicks();
    float dt = (now - paceMark) * 0.001f;
    paceMark = now;
    if (dt < kShortestFrame) {
      SDL_Delay(static_cast<Uint32>((kShortestFrame - dt) * 1000));
      paceMark = SDL_GetTicks();
    }

    // A scene may lower quitRequested again (the high-score screen does, to go back
    // from a replay to its list); a shutdown ends the run all the same.
    if (quitRequested || shutdownRequested) return;
  }
}

}  // namespace inkfly
