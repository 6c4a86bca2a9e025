// Times whole frames of every kind of screen the game shows, with the OpenGL the
// machine has (Mesa's software renderer under Xvfb, as the end-to-end tests draw):
//
//   main menu   the menu loop's frame: the line poured into the text flow, drawn
//   duel        two fireflies steered by scripts, one circling, one chasing it
//   one player  20 active balls of every kind, effects about, the firefly circling
//               (a fresh game every 150 frames)
//   replay      a golden replay watched on the high-score screen, from tick 600
//
// A frame is the real work of the game's loops: events, update, drawing, swap, with
// glFinish so that the rasterising counts; the frame loop's pacing sleep is left out.
// For each scene it prints the median, 99th percentile and maximum of a frame, the
// share of each part of the frame (marked in the game by FramePartScope, timed in
// frames of their own in between), and the operator new calls per frame. Then it
// draws the same stirred ink by the game's route and by the plain immediate-mode
// route, in turn, and prints the ratio.
//
//   cmake --preset ci && cmake --build --preset ci --target inkfly_frame_bench -j2
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1024x768x24"
//     build/ci/bench/inkfly_frame_bench [frames per scene, default 300] [scenes]
// (one line; scenes by name: menu duel solo replay ink, all by default)
//
// The machine's load average is printed before and after: on a shared machine the
// absolute times move with it, the ratios much less.

#include <GL/gl.h>
#include <SDL.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/FrameLoop.h"
#include "app/Globals.h"
#include "app/Video.h"
#include "app/menu/MainMenu.h"
#include "app/scenes/DuelScene.h"
#include "app/scenes/HighScoreScreen.h"
#include "app/scenes/SoloScene.h"
#include "draw/InkRenderer.h"
#include "draw/TextFlow.h"
#include "draw/Texture.h"
#include "game/balls/HornBall.h"
#include "game/balls/MetalBall.h"
#include "game/balls/RocketBall.h"
#include "game/balls/Spark.h"
#include "game/balls/SpinBall.h"
#include "game/balls/VortexBall.h"
#include "game/base/FramePart.h"
#include "game/base/Random.h"
#include "game/duel/Blast.h"
#include "game/duel/DuelMode.h"
#include "game/flow/FlowSolver.h"
#include "game/scores/LocalScoreTable.h"
#include "game/solo/SoloMode.h"
#include "support/BallKinds.h"
#include "support/ReferenceInk.h"
#include "support/ScriptedController.h"
#include "support/ScriptedInput.h"
#include "support/SteeringScript.h"
#include "support/StirredFlow.h"

// Every operator new of the program is counted (Mesa, SDL and SDL_ttf allocate with
// malloc and are not).
namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// g++ sees the free() of what new returned, not that this new is malloc underneath.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace inkfly {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWarmUpFrames = 20;
constexpr float kFullSteer = 53.333336f;
constexpr float kGentleSteer = 8.0f;
constexpr int kReplaySkip = 600;   // ticks played headless before the replay is timed
constexpr int kMenuKeyEvery = 40;  // frames between the menu's key presses

const char* const kPartNames[kFramePartCount] = {"logic", "flow",    "caption",
                                                 "ink",   "sprites", "swap"};

// --- Timing a frame ----------------------------------------------------------------
//
// A scene's frames are timed two ways, in turn. A whole frame runs as in the game, GL
// finished once after the swap, and gives the frame's time. A frame by parts
// finishes GL at every change of part (FramePartScope), so that each part's
// rasterising counts to it, and gives the shares. Its extra finishes cost something
// (llvmpipe writes the screen out and reads it back between parts), so its times are
// printed apart, not taken for the frame's.

struct PartTimes {
  double part[kFramePartCount] = {};
  double total() const {
    double sum = 0;
    for (double p : part) sum += p;
    return sum;
  }
};

PartTimes current;
Clock::time_point mark;

double millisecondsSince(Clock::time_point& from) {
  const Clock::time_point now = Clock::now();
  const double ms = std::chrono::duration<double, std::milli>(now - from).count();
  from = now;
  return ms;
}

void onPartChange(FramePart left, FramePart) {
  glFinish();
  current.part[static_cast<int>(left)] += millisecondsSince(mark);
}

// The processor time of the whole process, all threads (llvmpipe rasterises on its
// own), in milliseconds.
double processorMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
}

struct WholeFrame {
  double ms;           // real time
  double processorMs;  // processor time of all the game's threads
};

WholeFrame timeWholeFrame(const std::function<void()>& frame) {
  glFinish();
  Clock::time_point start = Clock::now();
  const double processorStart = processorMilliseconds();
  frame();
  glFinish();
  const double processorMs = processorMilliseconds() - processorStart;
  return {millisecondsSince(start), processorMs};
}

PartTimes timeFrameByParts(const std::function<void()>& frame) {
  glFinish();
  current = PartTimes{};
  currentFramePart = FramePart::kLogic;
  framePartHook = onPartChange;
  mark = Clock::now();
  frame();
  onPartChange(currentFramePart, FramePart::kLogic);  // up to the end of the frame
  framePartHook = nullptr;
  return current;
}

// One frame of the scenes' loop as runScene makes it, without the rate line and the
// pacing sleep.
void sceneFrame(Scene& scene) {
  pumpEvents(scene);
  scene.update();
  enterFramePart(FramePart::kSprites);
  glClear(GL_COLOR_BUFFER_BIT);
  glLoadIdentity();
  scene.draw();
  enterFramePart(FramePart::kSwap);
  SDL_GL_SwapBuffers();
  enterFramePart(FramePart::kLogic);
}

// One pass of the menu loop.
void menuFrame(Menu& menu) {
  menu.handleEvents();
  menu.showFrame();
}

// --- Statistics -----------------------------------------------------------------

struct SceneResult {
  std::string name;
  std::vector<double> totals;       // whole frames
  std::vector<double> processor;    // their processor time, all threads
  std::vector<double> allocations;  // operator new calls in each whole frame
  double parts[kFramePartCount] = {};
  std::vector<double> byParts;  // totals of the frames timed by parts
  std::string note;
};

double percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  const auto rank = static_cast<std::size_t>(std::ceil(p * values.size()));
  return values[std::max<std::size_t>(rank, 1) - 1];
}

// Runs `frame` for warm-up, then `frames` whole frames each followed by one timed by
// parts; `prepare` runs untimed before every frame. Stops early, with a note, once
// `more` returns false.
SceneResult measure(
    const std::string& name, int frames, const std::function<void()>& prepare,
    const std::function<void()>& frame, const std::function<bool()>& more = [] { return true; }) {
  SceneResult result;
  result.name = name;
  for (int n = 0; n < kWarmUpFrames && more(); ++n) {
    prepare();
    frame();
  }
  for (int n = 0; n < frames; ++n) {
    if (!more()) {
      result.note = "ended after " + std::to_string(n) + " frames";
      break;
    }
    prepare();
    const long before = allocations.load();
    const WholeFrame whole = timeWholeFrame(frame);
    result.totals.push_back(whole.ms);
    result.processor.push_back(whole.processorMs);
    result.allocations.push_back(static_cast<double>(allocations.load() - before));
    if (!more()) continue;
    prepare();
    const PartTimes parts = timeFrameByParts(frame);
    for (int p = 0; p < kFramePartCount; ++p) result.parts[p] += parts.part[p];
    result.byParts.push_back(parts.total());
  }
  return result;
}

void printTable(const std::vector<SceneResult>& results) {
  std::printf("\n%-11s %6s %8s %8s %8s | %13s |", "scene", "frames", "median", "p99", "max",
              "cpu: med p99");
  for (const char* part : kPartNames) std::printf(" %7s", part);
  std::printf(" | %8s | %s\n", "by parts", "new: median max");
  for (const SceneResult& r : results) {
    if (r.totals.empty() || r.byParts.empty()) {
      std::printf("%-11s too few frames %s\n", r.name.c_str(), r.note.c_str());
      continue;
    }
    double sum = 0;
    for (double part : r.parts) sum += part;
    std::printf("%-11s %6zu %6.1fms %6.1fms %6.1fms |", r.name.c_str(), r.totals.size(),
                percentile(r.totals, 0.5), percentile(r.totals, 0.99), percentile(r.totals, 1.0));
    std::printf(" %6.1f %6.1f |", percentile(r.processor, 0.5), percentile(r.processor, 0.99));
    for (double part : r.parts) std::printf(" %6.1f%%", 100 * part / sum);
    std::printf(" | %6.1fms | %4.0f %6.0f  %s\n", percentile(r.byParts, 0.5),
                percentile(r.allocations, 0.5), percentile(r.allocations, 1.0), r.note.c_str());
  }
  std::printf(
      "median, p99 (99th percentile), max: a whole frame's work, GL finished after the swap.\n"
      "cpu: its processor time in ms, all the game's threads (not the X server's): what the\n"
      "frame asks of the machine, whatever else runs; on two idle cores its real time is\n"
      "less when llvmpipe's two threads share the rasterising.\n"
      "Parts: shares of the time of the frames timed by parts (their median: by parts),\n"
      "each part with its own rasterising; logic holds the menu's screen clear, sprites\n"
      "the scenes'. new: operator new calls in a whole frame, llvmpipe's shader compiler\n"
      "(LLVM) included.\n");
}

std::string loadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

// --- The scenes -----------------------------------------------------------------

void pushKey(SDLKey key) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = key;
  SDL_PushEvent(&event);
}

SceneResult mainMenu(int frames) {
  std::unique_ptr<Menu> menu = buildMainMenu(textFlow);
  // A player looking through the entries: down to Quit and back up, a key every
  // kMenuKeyEvery frames, never activating one.
  int frame = 0;
  auto prepare = [&] {
    if (frame % kMenuKeyEvery == kMenuKeyEvery - 1) {
      pushKey((frame / kMenuKeyEvery) % 8 < 4 ? SDLK_DOWN : SDLK_UP);
    }
    ++frame;
  };
  SceneResult result = measure("main menu", frames, prepare, [&] { menuFrame(*menu); });
  textFlow->clear();
  return result;
}

SceneResult duel(int frames) {
  std::unique_ptr<DuelScene> scene;
  auto start = [&] {
    scene = std::make_unique<DuelScene>(
        test::scripted(std::make_unique<test::ScriptedController>([](int poll) {
          const float a = poll * 0.05f;
          return Steering{std::cos(a) * kFullSteer, std::sin(a) * kFullSteer};
        })),
        test::scripted(std::make_unique<test::ScriptedController>([&scene](int) {
          const DuelMode& duel = scene->duel;
          const float dx = duel.redFirefly.x - duel.blueFirefly.x;
          const float dy = duel.redFirefly.y - duel.blueFirefly.y;
          const float l = std::sqrt(dx * dx + dy * dy);
          if (l == 0.0f) return Steering{};
          return Steering{dx / l * kFullSteer, dy / l * kFullSteer};
        })));
  };
  start();
  int duels = 1;
  auto prepare = [&] {
    if (!quitRequested) return;
    quitRequested = false;  // a side has lost: the next duel begins
    start();
    ++duels;
  };
  SceneResult result = measure("duel", frames, prepare, [&] { sceneFrame(*scene); });
  if (duels > 1) result.note = std::to_string(duels) + " duels";
  return result;
}

// Keeps 20 balls on the field (4 metal, 4 spin, 3 rocket, 3 horn, 2 vortex and two
// spark pairs): those destroyed are replaced the way the levels release balls, at a
// picked spawn point marked by its ring of ink, but active at once.
class CrowdedField {
 public:
  explicit CrowdedField(SoloMode& scene) : scene_(scene) {}

  void topUp() {
    int count[6] = {};
    for (const auto& ball : scene_.balls) {
      const std::string kind = test::kindOf(*ball);
      for (int k = 0; k < 6; ++k) count[k] += kind == kKinds[k];
    }
    for (; count[0] < kWanted[0]; ++count[0], ++spawned) scene_.spawnMetalBall(1.0f);
    for (; count[1] < kWanted[1]; ++count[1], ++spawned) scene_.spawnSpinBall(1.0f);
    for (; count[2] < kWanted[2]; ++count[2], ++spawned) scene_.spawnRocketBall(1.0f);
    for (; count[3] < kWanted[3]; ++count[3], ++spawned) scene_.spawnHornBall(1.0f);
    for (; count[4] < kWanted[4]; ++count[4], ++spawned) scene_.spawnVortexBall(1.0f);
    for (; count[5] + 2 <= kWanted[5]; count[5] += 2, spawned += 2) {
      const Vector2 p = scene_.pickSpawnPoint();
      scene_.spawnSparkPair(p.x, p.y);
    }
    // Active at once, so that all 20 move, pour and are drawn.
    for (const auto& ball : scene_.balls) ball->delay = 0.0f;
  }

  int spawned = 0;

 private:
  static constexpr const char* kKinds[6] = {"metal", "spin", "rocket", "horn", "vortex", "spark"};
  static constexpr int kWanted[6] = {4, 4, 3, 3, 2, 4};

  SoloMode& scene_;
};

// A fresh game every kFreshGameEvery frames: the player's ink and the reward rings of
// the kills spread over the field, and a long run ends in a chain of kills that no
// game keeps up (hundreds of balls a minute).
constexpr int kFreshGameEvery = 150;

std::unique_ptr<SoloScene> freshCrowdedGame(std::uint32_t seed) {
  auto scene = std::make_unique<SoloScene>(
      test::scripted(std::make_unique<test::SteeringScript>([](int tick) {
        const float a = tick * 0.04f;
        return Steering{std::cos(a) * kGentleSteer, std::sin(a) * kGentleSteer};
      })),
      seed);
  SoloMode& game = *scene->game;
  game.level.reset();    // no waves: the field is kept full instead
  game.effects.clear();  // nor the start ring's ink
  game.hitTimer = 1e9f;  // the firefly is never hit
  return scene;
}

SceneResult onePlayer(int frames) {
  std::unique_ptr<SoloScene> scene;
  std::unique_ptr<CrowdedField> field;
  int active = 0, effects = 0, shown = 0, spawned = 0, games = 0;
  auto prepare = [&] {
    if (shown % kFreshGameEvery == 0) {
      if (field) spawned += field->spawned;
      field.reset();
      scene = freshCrowdedGame(4242u + games++);
      field = std::make_unique<CrowdedField>(*scene->game);
    }
    field->topUp();
    for (const auto& ball : scene->game->balls) active += ball->isActive();
    effects += static_cast<int>(scene->game->effects.size());
    ++shown;
  };
  SceneResult result = measure("one player", frames, prepare, [&] { sceneFrame(*scene); });
  spawned += field->spawned;
  char note[120];
  std::snprintf(note, sizeof note, "%.1f balls active, %.1f effects; %d balls in %d games",
                static_cast<double>(active) / shown, static_cast<double>(effects) / shown, spawned,
                games);
  result.note = note;
  field.reset();
  scene.reset();
  quitRequested = false;
  return result;
}

SceneResult replay(int frames) {
  HighScoreScreen screen;
  pushKey(SDLK_RETURN);  // watch the best entry
  pumpEvents(screen);
  if (!screen.playback) {
    SceneResult none;
    none.name = "replay";
    none.note = "no replay started";
    return none;
  }
  SoloMode& game = *static_cast<SoloScene&>(*screen.playback).game;
  for (int n = 0; n < kReplaySkip; ++n) game.update();
  SceneResult result = measure(
      "replay", frames, [] {}, [&] { sceneFrame(screen); },
      [&] { return screen.playback != nullptr; });
  quitRequested = false;
  return result;
}

// The game's ink route against the plain one on the same stirred field, frame for
// frame in turn.
void compareInkRoutes(int frames) {
  FlowSolver flow(300, 225, 0, 0, 300, 225, 0, 0);
  test::runStirredSteps(flow, 150);
  std::vector<double> game, plain;
  for (int n = 0; n < frames + kWarmUpFrames; ++n) {
    for (bool gameRoute : {true, false}) {
      glFinish();
      Clock::time_point start = Clock::now();
      glClear(GL_COLOR_BUFFER_BIT);
      if (gameRoute) {
        drawInk(flow.ink, 300, 225);
      } else {
        test::drawInkImmediate(flow.ink, 300, 225);
      }
      glFinish();
      const double ms = millisecondsSince(start);
      if (n >= kWarmUpFrames) (gameRoute ? game : plain).push_back(ms);
    }
  }
  const double g = percentile(game, 0.5), p = percentile(plain, 0.5);
  std::printf("\nink of the stirred field, %d frames each, in turn (median):\n", frames);
  std::printf("  drawInk                 %6.2f ms\n", g);
  std::printf("  immediate-mode quads    %6.2f ms\n", p);
  std::printf("  drawInk / immediate     %6.3f\n", g / p);
}

// A working directory like the game's: media/ from the repository, and scores/ with
// one golden replay in the table.
class Workspace {
 public:
  Workspace() {
    char pattern[] = "/tmp/inkfly-frame-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
      std::perror("mkdtemp");
      std::exit(1);
    }
    path_ = pattern;
    previous_ = fs::current_path();
    const fs::path source = INKFLY_SOURCE_DIR;
    fs::create_directory_symlink(source / "media", path_ / "media");
    fs::create_directory(path_ / "scores");
    fs::copy_file(source / "tests/replays/replay-1000.dat", path_ / "scores/replay-1000.dat");
    fs::current_path(path_);
    LocalScoreTable table;
    table.insert({735, "golden", 0, 1000u});  // the long golden game
  }
  ~Workspace() {
    fs::current_path(previous_);
    fs::remove_all(path_);  // the media link goes, not what it points to
  }

 private:
  fs::path path_, previous_;
};

}  // namespace
}  // namespace inkfly

int main(int argc, char** argv) {
  using namespace inkfly;
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
  if (std::getenv("DISPLAY") == nullptr) {
    std::printf("DISPLAY is not set: run under xvfb-run (see the top of FrameBench.cpp)\n");
    return 1;
  }
  Workspace workspace;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
    std::printf("SDL_Init failed: %s\n", SDL_GetError());
    return 1;
  }
  setVideoMode();
  const GLubyte* renderer = glGetString(GL_RENDERER);
  std::printf("%d x %d, %s; %d frames per scene; load average %s\n", screenWidth, screenHeight,
              renderer ? reinterpret_cast<const char*>(renderer) : "?", frames,
              loadAverage().c_str());
  textFlow = new TextFlow;
  inkfly::srand(static_cast<std::uint32_t>(std::time(nullptr)));

  // Any further arguments pick scenes by name: menu, duel, solo, replay, ink.
  auto wanted = [&](const char* name) {
    if (argc <= 2) return true;
    for (int n = 2; n < argc; ++n) {
      if (std::strcmp(argv[n], name) == 0) return true;
    }
    return false;
  };
  std::vector<SceneResult> results;
  if (wanted("menu")) results.push_back(mainMenu(frames));
  if (wanted("duel")) results.push_back(duel(frames));
  if (wanted("solo")) results.push_back(onePlayer(frames));
  if (wanted("replay")) results.push_back(replay(frames));
  if (!results.empty()) printTable(results);
  if (wanted("ink")) compareInkRoutes(frames / 3 + 1);
  std::printf("\nload average after: %s\n", loadAverage().c_str());

  delete textFlow;
  textFlow = nullptr;
  SDL_Quit();
  return 0;
}
