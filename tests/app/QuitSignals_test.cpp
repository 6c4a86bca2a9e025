// SIGINT, SIGTERM and SIGHUP arrive as the quit event, and a second one of a kind ends a
// game that no longer answers. SDL's dummy video driver gives the event queue.

#include "app/QuitSignals.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>

#include "app/FrameLoop.h"
#include "app/Globals.h"
#include "app/Scene.h"
#include "game/replay/ScratchDirectory.h"
#include "game/scores/LocalScoreTable.h"
#include "support/ChildProcess.h"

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

// A write that fails must say so, not end the game: a save that reaches a file-size
// limit (SIGXFSZ would end the process at its game-over screen) and standard output
// closed by its reader (SIGPIPE at the first "FPS:" line). Each runs in a child process
// with the game's signal settings, and must come back with status 0.
TEST(WriteSignals, AFailedWriteIsSaidAndTheGameGoesOn) {
  test::ScratchDirectory dir;
  struct Case {
    const char* what;
    std::function<int()> act;
    const char* said;  // in the child's standard error
  };
  const Case cases[] = {
      {"a save beyond the file-size limit",
       [] {
         ignoreWriteSignals();
         const rlimit limit{1024, 1024};
         if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
         LocalScoreTable table;
         const ScoreEntry entry{5, std::string(2000, 'n'), 1800000000, 7};
         return table.offer(entry) == LocalScoreTable::Offer::kNotSaved ? 0 : 11;
       },
       "Couldn't save scores/scores.dat: File too large\n"},
      {"standard output closed by its reader",
       [] {
         ignoreWriteSignals();
         int ends[2];
         if (::pipe(ends) != 0 || ::close(ends[0]) != 0 || ::dup2(ends[1], 1) < 0) return 10;
         std::cout << "FPS: 15" << std::endl;
         return std::cout.fail() ? 0 : 11;
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(test::runInChild(c.act, "child.err"), 0) << "128 + the signal that ended it, if so";
    const test::Bytes said = test::readBytes("child.err");
    EXPECT_EQ(std::string(said.begin(), said.end()), c.said);
  }
}

}  // namespace
}  // namespace inkfly
