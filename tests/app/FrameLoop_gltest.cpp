// The frame loop with a real OpenGL window (run under Xvfb).

#include <gtest/gtest.h>

#include <SDL.h>

#include <iostream>
#include <sstream>
#include <vector>

#include "app/FrameLoop.h"
#include "app/Globals.h"
#include "app/Scene.h"
#include "app/Video.h"

namespace inkfly {
namespace {

class CountingScene : public Scene {
 public:
  int updates = 0;
  int draws = 0;
  int quitAfterUpdates = -1;  // raise quitRequested in this update (1 = the first)
  bool consumeEscape = false;
  bool consumeEverything = false;
  bool lowerQuitRequested = false;  // in every update, as a scene going back to a list
  int escapesSeen = 0;

  void draw() override { ++draws; }
  void update() override {
    ++updates;
    if (lowerQuitRequested) quitRequested = false;
    if (updates == quitAfterUpdates) quitRequested = true;
  }
  bool handleEvent(const SDL_Event& event) override {
    bool escape = event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE;
    escapesSeen += escape;
    return consumeEverything || (escape && consumeEscape);
  }
};

void pushKey(SDLKey key) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = key;
  ASSERT_EQ(SDL_PushEvent(&event), 0);
}

class FrameLoop : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER), 0) << SDL_GetError();
    setVideoMode();
  }
  static void TearDownTestSuite() { SDL_Quit(); }
  void SetUp() override {
    SDL_Event stale;
    while (SDL_PollEvent(&stale)) {}
  }
};

// Runs the scene with standard output captured.
std::string runCaptured(Scene& scene) {
  std::ostringstream captured;
  std::streambuf* saved = std::cout.rdbuf(captured.rdbuf());
  runScene(scene);
  std::cout.rdbuf(saved);
  return captured.str();
}

TEST_F(FrameLoop, PacesFramesToFifteenASecondAndReportsTheRate) {
  CountingScene scene;
  scene.quitAfterUpdates = 90;
  Uint32 start = SDL_GetTicks();
  std::string output = runCaptured(scene);
  Uint32 elapsed = SDL_GetTicks() - start;

  std::istringstream lines(output);
  std::vector<float> rates;
  for (std::string word; lines >> word;) {
    ASSERT_EQ(word, "FPS:");
    float rate;
    ASSERT_TRUE(lines >> rate);
    rates.push_back(rate);
  }
  ASSERT_EQ(rates.size(), 3u) << output;
  for (float rate : rates) {
    // Never faster than 15 a second, give or take the millisecond ticks (the tick
    // counter and the truncated sleep each lose up to a millisecond a frame); slower
    // only if the machine is loaded.
    EXPECT_LE(rate, 16.0f);
    EXPECT_GE(rate, 8.0f);
  }
  // 90 frames of at least 1/15 s each, give or take the truncated milliseconds.
  EXPECT_GE(elapsed, 5800u);
  EXPECT_EQ(scene.updates, 90);
  EXPECT_EQ(scene.draws, 90);
}

TEST_F(FrameLoop, SceneThatQuitsInItsFirstUpdateIsStillDrawnOnce) {
  CountingScene scene;
  scene.quitAfterUpdates = 1;
  runCaptured(scene);
  EXPECT_EQ(scene.updates, 1);
  EXPECT_EQ(scene.draws, 1);
}

TEST_F(FrameLoop, FlagLeftSetByAnEarlierSceneIsClearedOnEntry) {
  quitRequested = true;
  CountingScene scene;
  scene.quitAfterUpdates = 3;
  runCaptured(scene);
  EXPECT_EQ(scene.updates, 3);
}

TEST_F(FrameLoop, EscapeEndsASceneThatDoesNotConsumeIt) {
  CountingScene scene;
  scene.quitAfterUpdates = 50;  // a safety net: the test fails if Escape is ignored
  pushKey(SDLK_ESCAPE);
  runCaptured(scene);
  EXPECT_EQ(scene.escapesSeen, 1);
  EXPECT_EQ(scene.updates, 1);
  EXPECT_EQ(scene.draws, 1);
}

TEST_F(FrameLoop, EscapeConsumedByTheSceneDoesNotEndIt) {
  CountingScene scene;
  scene.consumeEscape = true;
  scene.quitAfterUpdates = 5;
  pushKey(SDLK_ESCAPE);
  runCaptured(scene);
  EXPECT_EQ(scene.escapesSeen, 1);
  EXPECT_EQ(scene.updates, 5);
}

// The quit event (a signal, the window closed) ends the scene after the frame in
// progress, as Escape would, and asks the whole game to end; neither a scene that
// consumes every event nor one that lowers quitRequested again (as the high-score
// screen does to go back from a replay to its list) can keep it going.
TEST_F(FrameLoop, TheQuitEventEndsAnySceneAndAsksTheGameToEnd) {
  struct Case {
    const char* what;
    bool consumeEverything, lowerTheFlag;
  };
  for (const Case& c : {Case{"a plain scene", false, false},
                        Case{"a scene consuming every event", true, false},
                        Case{"a scene lowering quitRequested", false, true}}) {
    SCOPED_TRACE(c.what);
    shutdownRequested = false;
    CountingScene scene;
    scene.quitAfterUpdates = 50;  // a safety net: the test fails if the event is ignored
    scene.consumeEverything = c.consumeEverything;
    scene.lowerQuitRequested = c.lowerTheFlag;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 0);
    runCaptured(scene);
    EXPECT_EQ(scene.updates, 1);
    EXPECT_EQ(scene.draws, 1);
    EXPECT_TRUE(shutdownRequested);
  }
  shutdownRequested = false;
}

}  // namespace
}  // namespace inkfly
