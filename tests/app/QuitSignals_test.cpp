// SIGINT, SIGTERM and SIGHUP arrive as the quit event, and a second one of a kind ends a
// game that no longer answers. SDL's dummy video driver gives the event queue.

#include "app/QuitSignals.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

#include "app/FrameLoop.h"
#include "app/Globals.h"
#include "app/Scene.h"

namespace inkfly {
namespace {

// Takes every event, as a scene may.
class GreedyScene : public Scene {
 public:
  int quitEvents = 0;
  void draw() override {}
  void update() override {}
  bool handleEvent(const SDL_Event& event) override {
    quitEvents += event.type == SDL_QUIT;
    return true;
  }
};

class QuitSignals : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_Quit(); }
  void TearDown() override {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, SIG_DFL);
    quitRequested = shutdownRequested = false;
  }
};

TEST_F(QuitSignals, EachArrivesAsTheQuitEventThatEndsTheSceneAndTheGame) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    quitRequested = shutdownRequested = false;
    catchQuitSignals();
    ASSERT_EQ(std::raise(signal), 0);  // noted; the process goes on
    GreedyScene scene;
    pumpEvents(scene);
    EXPECT_EQ(scene.quitEvents, 1);
    EXPECT_TRUE(quitRequested);
    EXPECT_TRUE(shutdownRequested);
    pumpEvents(scene);
    EXPECT_EQ(scene.quitEvents, 1) << "one signal, one event";
  }
}

TEST_F(QuitSignals, ASecondSignalEndsAGameThatNoLongerAnswers) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    EXPECT_EXIT(
        {
          catchQuitSignals();
          std::raise(signal);
          std::raise(signal);
          std::exit(0);
        },
        testing::KilledBySignal(signal), "");
  }
}

}  // namespace
}  // namespace inkfly
