// The game-over screen while the result is saved (in a real OpenGL window, under
// Xvfb): the frames go on while the save waits for the table's lock, keys pressed
// before the result's fate is on the screen do not end it, and a result that could
// not be saved stays listed in red until the player presses a key after seeing it.

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/Globals.h"
#include "app/Video.h"
#include "app/scenes/SoloScene.h"
#include "game/replay/ScratchDirectory.h"
#include "game/scores/LocalScoreTable.h"
#include "game/scores/ScoreFile.h"
#include "support/ScriptedInput.h"
#include "support/SteeringScript.h"

namespace inkfly {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class GameOverScreen : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_Quit(); }
  void SetUp() override {
    fs::create_directory_symlink(fs::path(INKFLY_SOURCE_DIR) / "media", "media");
    setVideoMode();
    quitRequested = false;
  }
  void TearDown() override { quitRequested = false; }

  // A frame as the frame loop makes it: a tick, then the picture.
  static void frame(SoloScene& scene) {
    scene.update();
    glClear(GL_COLOR_BUFFER_BIT);
    glLoadIdentity();
    scene.draw();
  }

  // Pixels of the listing's red (1, 0.3, 0.3) in the picture just drawn.
  static int redPixels() {
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(screenWidth) * screenHeight * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, screenWidth, screenHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    int red = 0;
    for (std::size_t at = 0; at < rgb.size(); at += 3) {
      red += rgb[at] > 200 && rgb[at + 1] > 50 && rgb[at + 1] < 110 && rgb[at + 2] > 50 &&
             rgb[at + 2] < 110;
    }
    return red;
  }

  static SDL_Event key() {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_SPACE;
    return event;
  }

  test::ScratchDirectory dir_;
};

TEST_F(GameOverScreen, KeysBeforeTheResultIsShownDoNotEndItAndAFailedSaveStaysInRed) {
  struct Case {
    const char* what;
    bool freeTheLock;  // after five frames or two seconds, well inside the save's five
                       // seconds of waiting; else held past them, so the save fails
  };
  for (const Case& c : {Case{"the lock is freed: saved", true},
                        Case{"the lock stays held: not saved, in red", false}}) {
    SCOPED_TRACE(c.what);
    quitRequested = false;
    // An empty table each time (an entry alike in all but its seed would hold the place).
    fs::remove_all("scores");
    fs::create_directory("scores");
    auto lock = std::make_unique<ScoreFileLock>("scores/scores.lock");  // another game's save
    ASSERT_TRUE(lock->held());
    SoloScene scene(test::scripted(std::make_unique<test::SteeringScript>()), 600u);
    scene.game->gameOver();

    // The frames go on while the save waits, and keys meanwhile end nothing. A frame
    // shows the outcome when the save had settled before it began; one during which
    // the save settled may show either, so no key is pressed after it.
    const Clock::time_point start = Clock::now();
    int frames = 0;
    for (;;) {
      const bool settledBeforeTheFrame = scene.game->resultSettled();
      frame(scene);
      ++frames;
      if (settledBeforeTheFrame) break;  // this frame shows the outcome
      if (scene.game->resultSettled()) continue;
      EXPECT_TRUE(scene.handleEvent(key()));
      EXPECT_FALSE(quitRequested) << "a key before the result is on the screen";
      if (c.freeTheLock && lock &&
          (frames >= 5 || Clock::now() - start > std::chrono::seconds(2))) {
        lock.reset();
      }
      ASSERT_LT(Clock::now() - start, std::chrono::seconds(30));
    }
    if (!c.freeTheLock) {
      EXPECT_GT(frames, 3) << "frames stopped while the save waited";
    }

    EXPECT_EQ(redPixels() > 100, !c.freeTheLock);
    for (int n = 0; n < 3; ++n) frame(scene);  // and it stays
    EXPECT_EQ(redPixels() > 100, !c.freeTheLock);
    EXPECT_TRUE(scene.handleEvent(key()));
    EXPECT_TRUE(quitRequested) << "a key after the result was shown ends the screen";
    scene.game->settleResult();
    EXPECT_EQ(scene.game->keepReplay, c.freeTheLock);
    lock.reset();
  }
}

}  // namespace
}  // namespace inkfly
