// Drawing the one-player game in a real OpenGL window (run under Xvfb): the drawing
// reads the game and changes nothing of it, not even the generator (the sparks'
// crackle was drawn by the tick), and a ball is drawn only once it is active.

#include "draw/SoloDrawing.h"

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/Globals.h"
#include "app/Video.h"
#include "game/balls/MetalBall.h"
#include "game/balls/Spark.h"
#include "game/balls/VortexBall.h"
#include "game/base/Random.h"
#include "game/duel/Blast.h"
#include "game/solo/StateHash.h"
#include "support/SoloFixture.h"
#include "support/TempDir.h"

namespace inkfly {
namespace {

namespace fs = std::filesystem;

class SoloDrawing : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The sprites from the repository; the games' replays go to a scratch scores/.
    workdir_ = new test::TempDir;
    fs::create_directory_symlink(fs::path(INKFLY_SOURCE_DIR) / "media", workdir_->path() / "media");
    fs::create_directory(workdir_->path() / "scores");
    previous_ = fs::current_path();
    fs::current_path(workdir_->path());
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER), 0) << SDL_GetError();
    setVideoMode();
  }
  static void TearDownTestSuite() {
    SDL_Quit();
    fs::current_path(previous_);
    delete workdir_;
  }

  // The brightness (0..255, red channel) of the pixel showing world point (x, y).
  static int brightnessAt(float x, float y) {
    unsigned char pixel[4] = {};
    glReadPixels(static_cast<int>(x * screenWidth / 300), static_cast<int>(y * screenHeight / 225),
                 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    return pixel[0];
  }

  static inline test::TempDir* workdir_ = nullptr;
  static inline fs::path previous_;
};

TEST_F(SoloDrawing, ChangesNothingOfTheGameNorTheGenerator) {
  auto scene = test::newGame(31);
  for (int n = 0; n < 3; ++n) scene->update();
  scene->balls.push_back(std::make_unique<VortexBall>(200.0f, 60.0f));
  auto [a, b] = Spark::makePair(60, 60, 250, 180);
  a->delay = 0.0f;
  scene->balls.push_back(std::move(a));
  scene->balls.push_back(std::move(b));
  auto [c, d] = Spark::makePair(60, 180, 250, 60);
  c->delay = d->delay = 0.0f;
  scene->balls.push_back(std::move(c));
  scene->balls.push_back(std::move(d));
  scene->effects.push_back(std::make_unique<Blast>(150, 112, 1, 0.5f, 3, 300, 1, 0.5f, 0));
  scene->gameOver();  // the table shows too
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    scene->update();  // three active sparks crackle here
    const std::uint64_t before = hashState(*scene);
    glClear(GL_COLOR_BUFFER_BIT);
    drawSolo(*scene);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(hashState(*scene), before) << "the state hash covers the generator too";
  }
}

TEST_F(SoloDrawing, ABallIsDrawnOnlyOnceActive) {
  auto scene = test::bareField();
  MetalBall* ball = new MetalBall(100.5f, 60.5f, 1.0f);
  scene->balls.emplace_back(ball);
  glClear(GL_COLOR_BUFFER_BIT);
  drawSolo(*scene);
  EXPECT_LT(brightnessAt(100.5f, 60.5f), 16);
  ball->delay = 0.0f;
  glClear(GL_COLOR_BUFFER_BIT);
  drawSolo(*scene);
  EXPECT_GT(brightnessAt(100.5f, 60.5f), 100) << "the metal sprite, grey at its centre";
}

}  // namespace
}  // namespace inkfly
