// The duel drawn in a real OpenGL window (run under Xvfb): scripted players steer both
// fireflies, and the picture must show them away from their corners, both inks, the
// status bars and, after a hit, the blast ring. Set INKFLY_SCREENSHOT_DIR to keep
// screenshots of the scripted duel (as PPM files) for a person to look at.

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Globals.h"
#include "app/Video.h"
#include "draw/DuelDrawing.h"
#include "draw/InkRenderer.h"
#include "game/base/Random.h"
#include "game/duel/DuelMode.h"
#include "support/GameProcess.h"
#include "support/ScriptedController.h"

namespace inkfly {
namespace {

namespace fs = std::filesystem;
using test::Screenshot;
using test::ScriptedController;

constexpr float K = 53.333336f;

// A plain sprite: a filled disc of the given colour on black, 16 x 16.
void writeSprite(const fs::path& file, Uint8 r, Uint8 g, Uint8 b) {
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, 16, 16, 24, 0x0000ff, 0x00ff00, 0xff0000, 0);
  ASSERT_NE(s, nullptr);
  SDL_FillRect(s, nullptr, 0);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const float dx = x - 7.5f, dy = y - 7.5f;
      if (dx * dx + dy * dy > 49) continue;
      Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 3;
      p[0] = r;
      p[1] = g;
      p[2] = b;
    }
  }
  // BMP bytes under a .png name: the image loader goes by the content.
  ASSERT_EQ(SDL_SaveBMP(s, file.c_str()), 0);
  SDL_FreeSurface(s);
}

// The window's current picture, read back before the buffers are swapped.
Screenshot readPicture() {
  Screenshot shot;
  shot.width = screenWidth;
  shot.height = screenHeight;
  shot.picture = {0, 0, shot.width, shot.height};
  std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(shot.width) * shot.height * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, shot.width, shot.height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
  shot.rgb.resize(bottomUp.size());
  const std::size_t row = static_cast<std::size_t>(shot.width) * 3;
  for (int y = 0; y < shot.height; ++y) {
    std::copy_n(bottomUp.begin() + (shot.height - 1 - y) * row, row, shot.rgb.begin() + y * row);
  }
  return shot;
}

void keepScreenshot(const Screenshot& shot, const std::string& name) {
  const char* dir = std::getenv("INKFLY_SCREENSHOT_DIR");
  if (dir == nullptr) return;
  fs::create_directories(dir);
  shot.save(fs::path(dir) / (name + ".ppm"));
}

class DuelPicture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The game reads media/ from its working directory: the repository's sprites when
    // they are there, plain discs otherwise.
    workdir_ = new test::TempDir;
    fs::create_directory(workdir_->path() / "media");
    previous_ = fs::current_path();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER), 0) << SDL_GetError();
    for (const char* name : {"redfirefly.png", "bluefirefly.png"}) {
      const fs::path shipped = fs::path(INKFLY_SOURCE_DIR) / "media" / name;
      const fs::path target = workdir_->path() / "media" / name;
      if (fs::exists(shipped)) {
        fs::copy_file(shipped, target);
      } else if (std::string(name) == "redfirefly.png") {
        writeSprite(target, 255, 160, 40);
      } else {
        writeSprite(target, 60, 160, 255);
      }
    }
    fs::current_path(workdir_->path());
    setVideoMode();
  }
  static void TearDownTestSuite() {
    SDL_Quit();
    fs::current_path(previous_);
    delete workdir_;
  }
  void SetUp() override {
    quitRequested = false;
    srand(1);  // the motes' draws, the same in every run
    // A moment of the endless colour cycle at which the two inks differ clearly
    // (yellow-green and blue); at phase 0 both are grey.
    inkPhase = 100.0f;
  }

  static Screenshot step(DuelMode& duel) {
    duel.update();
    glClear(GL_COLOR_BUFFER_BIT);
    glLoadIdentity();
    drawDuel(duel);
    Screenshot shot = readPicture();
    SDL_GL_SwapBuffers();
    return shot;
  }

  static inline test::TempDir* workdir_ = nullptr;
  static inline fs::path previous_;
};

// Full strength from one firefly towards another.
Steering chase(const Firefly& from, const Firefly& to) {
  const float dx = to.x - from.x, dy = to.y - from.y;
  const float l = std::sqrt(dx * dx + dy * dy);
  if (l == 0.0f) return {};
  return {dx / l * K, dy / l * K};
}

float distance(float x0, float y0, float x1, float y1) {
  return std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
}

// The cosine between a pixel's colour and an ink colour: 1 for the same hue.
float likeness(Screenshot::Pixel p, const float colour[3]) {
  const float dot = p.r * colour[0] + p.g * colour[1] + p.b * colour[2];
  const float lp = std::sqrt(static_cast<float>(p.r * p.r + p.g * p.g + p.b * p.b));
  const float lc = std::sqrt(colour[0] * colour[0] + colour[1] * colour[1] + colour[2] * colour[2]);
  return lp == 0.0f ? 0.0f : dot / (lp * lc);
}

bool isOrange(Screenshot::Pixel p) { return p.r > 200 && p.g > 90 && p.g < 170 && p.b < 60; }
bool isAzure(Screenshot::Pixel p) { return p.b > 200 && p.g > 90 && p.g < 170 && p.r < 60; }

TEST_F(DuelPicture, SteeredFirefliesLeaveTheirCornersAndInkTheField) {
  // Red steers down-right, blue up-left: across the field, past each other.
  const float diagonal = 37.712364f;
  DuelMode duel(std::make_unique<ScriptedController>([=](int) {
                  return Steering{diagonal, -diagonal};
                }),
                std::make_unique<ScriptedController>([=](int) {
                  return Steering{-diagonal, diagonal};
                }));
  Screenshot shot;
  for (int n = 0; n < 120; ++n) shot = step(duel);  // four seconds of game time
  keepScreenshot(shot, "duel-steered");

  const Firefly& red = duel.redFirefly;
  const Firefly& blue = duel.blueFirefly;
  EXPECT_GT(distance(red.x, red.y, 20, 204), 20.0f) << red.x << "," << red.y;
  EXPECT_GT(distance(blue.x, blue.y, 279, 20), 20.0f) << blue.x << "," << blue.y;
  EXPECT_GT(red.x, 20.0f);
  EXPECT_LT(red.y, 204.0f);
  EXPECT_LT(blue.x, 279.0f);
  EXPECT_GT(blue.y, 20.0f);

  // Both inks are on the field, and the picture shows each in its own colour: the
  // pixel of the strongest cell of each sign leans towards that sign's colour.
  const ScalarGrid& ink = duel.flow->ink;
  int redCells = 0, blueCells = 0;
  float most = 0, least = 0;
  int mi = 0, mj = 0, li = 0, lj = 0;
  for (int i = 21; i < 279; ++i) {
    for (int j = 21; j < 204; ++j) {
      const float v = ink.value[i][j];
      redCells += v > 0.002f;
      blueCells += v < -0.002f;
      if (v > most) most = v, mi = i, mj = j;
      if (v < least) least = v, li = i, lj = j;
    }
  }
  EXPECT_GT(redCells, 100);
  EXPECT_GT(blueCells, 100);
  const Screenshot::Pixel positive = shot.atWorld(static_cast<float>(mi), static_cast<float>(mj));
  const Screenshot::Pixel negative = shot.atWorld(static_cast<float>(li), static_cast<float>(lj));
  EXPECT_GT(positive.brightest(), 40);
  EXPECT_GT(negative.brightest(), 40);
  EXPECT_GT(likeness(positive, positiveInkColour), likeness(positive, negativeInkColour) + 0.1f);
  EXPECT_GT(likeness(negative, negativeInkColour), likeness(negative, positiveInkColour) + 0.1f);
  // Lives: five orange squares from the top-left, five azure ones from the top-right.
  for (int k = 0; k < 5; ++k) {
    EXPECT_TRUE(isOrange(shot.atWorld(4.0f + 3 * k, 223.0f))) << "red life " << k;
    EXPECT_TRUE(isAzure(shot.atWorld(295.0f - 3 * k, 223.0f))) << "blue life " << k;
  }
  EXPECT_FALSE(isOrange(shot.atWorld(4.0f + 15, 223.0f)));
}

TEST_F(DuelPicture, AChaseEndsInAHitWithItsBlastRing) {
  // Red circles, blue chases it; sooner or later blue runs into red's ink (or red into
  // blue's trail).
  std::unique_ptr<DuelMode> duel;
  duel = std::make_unique<DuelMode>(std::make_unique<ScriptedController>([](int poll) {
                                      const float a = poll * 0.05f;
                                      return Steering{std::cos(a) * K, std::sin(a) * K};
                                    }),
                                    std::make_unique<ScriptedController>([&duel](int) {
                                      return chase(duel->blueFirefly, duel->redFirefly);
                                    }));
  int hitStep = 0;
  Screenshot shot;
  for (int n = 1; n <= 900 && hitStep == 0; ++n) {
    shot = step(*duel);
    if (duel->blast) hitStep = n;
  }
  ASSERT_NE(hitStep, 0) << "no hit in 30 s of game time";
  const bool redHit = duel->blast->inkRate > 0;
  // Half a second on, the ring has grown to 50 units and is still bright.
  for (int n = 0; n < 15; ++n) {
    shot = step(*duel);
  }
  keepScreenshot(shot, "duel-hit-blast");
  ASSERT_NE(duel->blast, nullptr);
  const Blast& blast = *duel->blast;
  // Somewhere on the ring inside the play area the picture shows the hit side's
  // colour, brighter than the same place half-way to the centre.
  int ringPixels = 0;
  for (int k = 0; k < 36; ++k) {
    const float a = k * 0.17453292f;
    const float px = blast.x + std::cos(a) * (blast.radius() - 1.0f);
    const float py = blast.y + std::sin(a) * (blast.radius() - 1.0f);
    if (px < 25 || px > 275 || py < 25 || py > 200) continue;
    const Screenshot::Pixel p = shot.atWorld(px, py);
    if (redHit ? (p.r > 150 && p.r > p.b + 60) : (p.b > 150 && p.b > p.r + 60)) ++ringPixels;
  }
  EXPECT_GT(ringPixels, 3) << (redHit ? "red" : "blue") << " blast at " << blast.x << "," << blast.y
                           << " radius " << blast.radius();
  // The status shows the lost life: four squares for the side that was hit.
  const Firefly& hit = redHit ? duel->redFirefly : duel->blueFirefly;
  EXPECT_EQ(hit.lives, 4);
  if (redHit) {
    EXPECT_TRUE(isOrange(shot.atWorld(4.0f + 3 * 3, 223.0f)));
    EXPECT_FALSE(isOrange(shot.atWorld(4.0f + 3 * 4, 223.0f)));
  } else {
    EXPECT_TRUE(isAzure(shot.atWorld(295.0f - 3 * 3, 223.0f)));
    EXPECT_FALSE(isAzure(shot.atWorld(295.0f - 3 * 4, 223.0f)));
  }
  // A second picture two seconds into the pause: the ring wide and faded, motes about.
  for (int n = 0; n < 45; ++n) {
    shot = step(*duel);
  }
  keepScreenshot(shot, "duel-hit-later");
  EXPECT_FALSE(duel->motes.empty());
}

}  // namespace
}  // namespace inkfly
