// Draws the five screens a player meets at fixed frames with fixed input, and writes
// each as a PPM picture, so that a change that must not move a pixel (a reorganisation
// of the code, say) can be checked by comparing the pictures before and after:
//
//   main-menu.ppm    the main menu after 90 frames, one Down key at frame 30
//   options.ppm      the Options submenu after 60 frames
//   duel.ppm         a duel after 120 steps, red circling, blue chasing it
//   one-player.ppm   a one-player game of seed 4242 after 240 ticks, steered in a circle,
//                    with a ball of every kind and a pair of sparks spawned at tick 60
//   high-scores.ppm  the high-score screen listing three entries, the second highlighted
//
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1024x768x24"
//     build/ci/scene_shots OUTPUT_DIR      (one line)
//   cmp OUTPUT_DIR/main-menu.ppm OTHER_DIR/main-menu.ppm   (and so on)
//
// Run from the repository root (it reads media/). The score table is written in a
// temporary directory of its own.

#include <GL/gl.h>
#include <SDL.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/Video.h"
#include "app/input/InputController.h"
#include "app/menu/MainMenu.h"
#include "app/menu/OptionsItem.h"
#include "app/scenes/DuelScene.h"
#include "app/scenes/HighScoreScreen.h"
#include "app/scenes/SoloScene.h"
#include "draw/InkRenderer.h"
#include "draw/TextFlow.h"
#include "game/base/Random.h"
#include "game/scores/LocalScoreTable.h"
#include "game/solo/SoloMode.h"

namespace inkfly {
namespace {

namespace fs = std::filesystem;

constexpr float kFullSteer = 53.333336f;

// Steering from a function of the poll count, consuming no event.
class ScriptController : public InputController {
 public:
  explicit ScriptController(std::function<Steering(int)> script) : script_(std::move(script)) {}
  Steering velocity() override { return current_; }
  void poll() override { current_ = script_(++polls_); }
  bool handleEvent(const SDL_Event&) override { return false; }

 private:
  std::function<Steering(int)> script_;
  int polls_ = 0;
  Steering current_;
};

void writePicture(const fs::path& file) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(screenWidth) * screenHeight * 3);
  glFinish();
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, screenWidth, screenHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  std::ofstream out(file, std::ios::binary);
  out << "P6\n" << screenWidth << ' ' << screenHeight << "\n255\n";
  const std::size_t row = static_cast<std::size_t>(screenWidth) * 3;
  for (int y = screenHeight - 1; y >= 0; --y) {
    out.write(reinterpret_cast<const char*>(rgb.data() + row * y), static_cast<long>(row));
  }
  std::printf("wrote %s\n", file.c_str());
}

void pushKey(SDLKey key) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = key;
  SDL_PushEvent(&event);
}

// A scene's frame as the frame loop draws it, without the pacing: update, clear, draw.
void sceneFrame(Scene& scene) {
  scene.update();
  glClear(GL_COLOR_BUFFER_BIT);
  glLoadIdentity();
  scene.draw();
}

// Every screen starts from the same colours and generator.
void resetShared() {
  inkfly::srand(7u);
  inkPhase = 0.0f;
  textFlow->clear();
  quitRequested = false;
}

void shootMainMenu(const fs::path& dir) {
  resetShared();
  std::unique_ptr<Menu> menu = buildMainMenu(textFlow);
  for (int frame = 1; frame <= 90; ++frame) {
    if (frame == 30) pushKey(SDLK_DOWN);
    menu->handleEvents();
    menu->writeLine();
    textFlow->advance();
    glClear(GL_COLOR_BUFFER_BIT);
    glLoadIdentity();
    textFlow->draw();
  }
  writePicture(dir / "main-menu.ppm");
}

void shootOptions(const fs::path& dir) {
  resetShared();
  OptionsItem options(textFlow);
  for (int frame = 1; frame <= 60; ++frame) {
    options.submenu.writeLine();
    textFlow->advance();
    glClear(GL_COLOR_BUFFER_BIT);
    glLoadIdentity();
    textFlow->draw();
  }
  writePicture(dir / "options.ppm");
}

void shootDuel(const fs::path& dir) {
  resetShared();
  DuelMode* duel = nullptr;
  auto scene = std::make_unique<DuelScene>(
      std::make_unique<ScriptController>([](int poll) {
        const float a = poll * 0.05f;
        return Steering{std::cos(a) * kFullSteer, std::sin(a) * kFullSteer};
      }),
      std::make_unique<ScriptController>([&duel](int) {
        const float dx = duel->redFirefly.x - duel->blueFirefly.x;
        const float dy = duel->redFirefly.y - duel->blueFirefly.y;
        const float l = std::sqrt(dx * dx + dy * dy);
        if (l == 0.0f) return Steering{};
        return Steering{dx / l * kFullSteer, dy / l * kFullSteer};
      }));
  duel = &scene->duel;
  for (int frame = 1; frame <= 120; ++frame) sceneFrame(*scene);
  writePicture(dir / "duel.ppm");
}

void shootOnePlayer(const fs::path& dir) {
  resetShared();
  auto scene = std::make_unique<SoloScene>(std::make_unique<ScriptController>([](int tick) {
                                             const float a = tick * 0.03f;
                                             return Steering{std::cos(a) * 20, std::sin(a) * 20};
                                           }),
                                           4242u);
  SoloMode& game = *scene->game;
  game.hitTimer = 1e9f;  // never hit, so the game stays on the field
  for (int frame = 1; frame <= 240; ++frame) {
    if (frame == 60) {
      // One ball of every kind and a pair of sparks, so every ball's drawing shows.
      game.spawnMetalBall(1.0f);
      game.spawnSpinBall(1.0f);
      game.spawnRocketBall(1.0f);
      game.spawnHornBall(1.0f);
      game.spawnVortexBall(1.0f);
      const Vector2 p = game.pickSpawnPoint();
      game.spawnSparkPair(p.x, p.y);
    }
    sceneFrame(*scene);
  }
  writePicture(dir / "one-player.ppm");
}

void shootHighScores(const fs::path& dir) {
  resetShared();
  {
    LocalScoreTable table;
    table.insert({735, "golden", 1700000000, 1000u});
    table.insert({80, "rocket", 1700086400, 1012u});
    table.insert({10, "short", 1700172800, 1007u});
  }
  HighScoreScreen screen;
  pushKey(SDLK_DOWN);
  SDL_Event event;
  while (SDL_PollEvent(&event)) screen.handleEvent(event);
  sceneFrame(screen);
  writePicture(dir / "high-scores.ppm");
}

}  // namespace
}  // namespace inkfly

int main(int argc, char** argv) {
  using namespace inkfly;
  if (argc != 2) {
    std::fprintf(stderr, "usage: scene_shots OUTPUT_DIR (run under Xvfb, from the repository)\n");
    return 2;
  }
  const fs::path out = fs::absolute(argv[1]);
  fs::create_directories(out);
  // Dates in the table as everywhere the same.
  setenv("TZ", "UTC", 1);
  const fs::path source = fs::current_path();
  char pattern[] = "/tmp/inkfly-scene-shots-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  const fs::path work = pattern;
  fs::create_directory_symlink(source / "media", work / "media");
  fs::create_directory(work / "scores");
  fs::current_path(work);

  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) return 1;
  setVideoMode();
  textFlow = new TextFlow;
  shootMainMenu(out);
  shootOptions(out);
  shootDuel(out);
  shootOnePlayer(out);
  shootHighScores(out);
  delete textFlow;
  SDL_Quit();
  fs::current_path(source);
  fs::remove_all(work);
  return 0;
}
