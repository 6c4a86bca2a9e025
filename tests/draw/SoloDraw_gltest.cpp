// Drawing the one-player scene in a real OpenGL window (run under Xvfb): draw() makes
// exactly the random draws that consumeDrawRandoms() makes without GL, and a ball is
// drawn only once it is active.

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "game/balls/MetalBall.h"
#include "game/balls/Spark.h"
#include "game/balls/VortexBall.h"
#include "game/duel/Blast.h"
#include "app/Globals.h"
#include "game/base/Random.h"
#include "app/Video.h"
#include "support/SoloFixture.h"

namespace inkfly {
namespace {

class SoloDraw : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER), 0) << SDL_GetError();
    // No sprite files in a test build: textures stay unloaded and draw as plain quads.
    TextureCache::setHeadless(true);
    setVideoMode();
  }
  static void TearDownTestSuite() { SDL_Quit(); }

  // The brightness (0..255, red channel) of the pixel showing world point (x, y).
  static int brightnessAt(float x, float y) {
    unsigned char pixel[4] = {};
    glReadPixels(static_cast<int>(x * screenWidth / 300), static_cast<int>(y * screenHeight / 225),
                 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    return pixel[0];
  }
};

TEST_F(SoloDraw, DrawMakesTheSameRandomDrawsAsTheHeadlessVariant) {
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
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    const std::uint32_t before = randState();
    glClear(GL_COLOR_BUFFER_BIT);
    scene->draw();
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const std::uint32_t afterDraw = randState();
    EXPECT_NE(afterDraw, before) << "three active sparks crackle";
    srand(before);
    scene->consumeDrawRandoms();
    EXPECT_EQ(randState(), afterDraw);
    scene->update();
  }
}

TEST_F(SoloDraw, ABallIsDrawnOnlyOnceActive) {
  auto scene = test::bareField();
  MetalBall* ball = new MetalBall(100.5f, 60.5f, 1.0f);
  scene->balls.emplace_back(ball);
  glClear(GL_COLOR_BUFFER_BIT);
  scene->draw();
  EXPECT_LT(brightnessAt(100.5f, 60.5f), 16);
  ball->delay = 0.0f;
  glClear(GL_COLOR_BUFFER_BIT);
  scene->draw();
  EXPECT_GT(brightnessAt(100.5f, 60.5f), 200);
}

}  // namespace
}  // namespace inkfly
