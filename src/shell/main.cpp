// The entry point: start-up, the main menu, shutdown.

#include <SDL.h>

#include <ctime>

#include "flow/FlowSolver.h"
#include "flow/InkRenderer.h"
#include "shell/FrameLoop.h"
#include "shell/Globals.h"
#include "shell/Random.h"
#include "shell/Scene.h"
#include "shell/Video.h"

namespace inkfly {
namespace {

// A still-menuless look at the flow: red ink pours at the left, blue at the right,
// and the arrow keys stir the centre. Goes when the main menu arrives.
class FlowDemoScene : public Scene {
 public:
  void draw() override { drawInk(flow_.ink, 300, 225); }
  void update() override {
    const Uint8* keys = SDL_GetKeyState(nullptr);
    float fx = 0, fy = 0;
    if (keys[SDLK_LEFT]) fx -= 200;
    if (keys[SDLK_RIGHT]) fx += 200;
    if (keys[SDLK_DOWN]) fy -= 200;
    if (keys[SDLK_UP]) fy += 200;
    flow_.stir(150, 112, fx, fy);
    flow_.ink.addAt(100, 112, 3);
    flow_.ink.addAt(200, 112, -3);
    flow_.stepVelocity();
    flow_.stepInk();
  }
  bool handleEvent(const SDL_Event&) override { return false; }

 private:
  FlowSolver flow_{300, 225, 0, 0, 300, 225, 0, 0};
};

}  // namespace
}  // namespace inkfly

int main(int, char**) {
  using namespace inkfly;  // the game's own srand, never the C library's
  inkfly::srand(static_cast<std::uint32_t>(std::time(nullptr)));
  initialisePlatform();
  {
    FlowDemoScene scene;
    runScene(scene);
  }
  SDL_Quit();
  return 0;
}
