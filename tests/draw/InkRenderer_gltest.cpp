// The ink as the player sees it: drawInk into a real window (under Xvfb), read
// back from the framebuffer.

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/Video.h"
#include "draw/InkRenderer.h"
#include "game/flow/FlowSolver.h"
#include "game/flow/ScalarGrid.h"
#include "png/PngFile.h"
#include "support/ReferenceInk.h"
#include "support/StirredFlow.h"

namespace inkfly {
namespace {

struct Rgb {
  int r, g, b;
};

class InkDrawing : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    setVideoMode();
  }
  static void TearDownTestSuite() { SDL_Quit(); }

  // Draws the grid once, by the game's route or another, and keeps the whole
  // framebuffer.
  void draw(const ScalarGrid& grid, void (*route)(const ScalarGrid&, int, int) = drawInk) {
    glClearColor(0.3f, 0.6f, 0.9f, 1.0f);  // anything drawInk leaves alone shows up
    glClear(GL_COLOR_BUFFER_BIT);
    route(grid, 300, 225);
    pixels_.assign(static_cast<std::size_t>(screenWidth) * screenHeight * 3, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, screenWidth, screenHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels_.data());
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }

  // The pixel under world point (x, y).
  Rgb at(float x, float y) const {
    const int px = static_cast<int>(x * screenWidth / 300.0f);
    const int py = static_cast<int>(y * screenHeight / 225.0f);
    const unsigned char* p = &pixels_[(static_cast<std::size_t>(py) * screenWidth + px) * 3];
    return {p[0], p[1], p[2]};
  }

  std::vector<unsigned char> pixels_;
};

// With INKFLY_SCREENSHOT_DIR set, keeps a framebuffer (rows from the bottom) as a PNG
// for a person to look at.
void keepPicture(const std::vector<unsigned char>& pixels, const std::string& name) {
  const char* dir = std::getenv("INKFLY_SCREENSHOT_DIR");
  if (dir == nullptr) return;
  std::vector<unsigned char> topDown(pixels.size());
  const std::size_t row = static_cast<std::size_t>(screenWidth) * 3;
  for (int y = 0; y < screenHeight; ++y) {
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                topDown.begin() + static_cast<std::ptrdiff_t>((screenHeight - 1 - y) * row));
  }
  writePng(std::string(dir) + "/" + name + ".png", screenWidth, screenHeight, 3, topDown.data());
}

// A colour (components of any size) as the 8-bit pixel GL makes of it: clamped to
// [0, 1], then scaled; `shade` is what the border frame leaves of it.
Rgb expectedPixel(const float colour[3], float strength, float shade = 1.0f) {
  int c[3];
  for (int n = 0; n < 3; ++n) {
    const float clamped = std::clamp(colour[n] * strength, 0.0f, 1.0f);
    c[n] = static_cast<int>(std::lround(clamped * shade * 255.0f));
  }
  return {c[0], c[1], c[2]};
}

void expectNear(Rgb actual, Rgb expected, const char* where) {
  constexpr int kTolerance = 3;  // rounding in the rasteriser and the blend
  EXPECT_NEAR(actual.r, expected.r, kTolerance) << where;
  EXPECT_NEAR(actual.g, expected.g, kTolerance) << where;
  EXPECT_NEAR(actual.b, expected.b, kTolerance) << where;
}

void fill(ScalarGrid& grid, int i0, int i1, int j0, int j1, float value) {
  for (int i = i0; i < i1; ++i) {
    for (int j = j0; j < j1; ++j) grid.value[i][j] = value;
  }
}

TEST_F(InkDrawing, ShowsEachSignInItsColourDarkensTheBorderAndLeavesZeroBlack) {
  ScalarGrid grid(300, 225, 0, 0, 300, 225, 0);
  // Full-strength patches (0.05 shows the colour itself), reaching into the border
  // frame: positive at the bottom left, negative at the top right.
  fill(grid, 30, 120, 0, 100, 0.05f);
  fill(grid, 170, 300, 120, 225, -0.05f);
  // Weaker patches, where no component needs clamping (colours stay below 3).
  fill(grid, 130, 160, 40, 80, 0.01f);
  fill(grid, 60, 100, 140, 180, -0.01f);

  // A phase where the two colours differ clearly and some components exceed 1.
  const float phase = 1234.5f;
  inkPhase = phase;
  advanceInkColours();
  float negative[3], positive[3];
  std::copy(negativeInkColour, negativeInkColour + 3, negative);
  std::copy(positiveInkColour, positiveInkColour + 3, positive);
  const float advancedPhase = inkPhase;

  inkPhase = phase;
  glEnable(GL_BLEND);  // left on by someone else: the grid must not blend
  glBlendFunc(GL_ONE, GL_ONE);
  draw(grid);
  EXPECT_EQ(inkPhase, advancedPhase);   // one colour step per frame
  EXPECT_FALSE(glIsEnabled(GL_BLEND));  // blending only around the border
  GLint source = 0, destination = 0;
  glGetIntegerv(GL_BLEND_SRC, &source);
  glGetIntegerv(GL_BLEND_DST, &destination);
  EXPECT_EQ(source, GL_SRC_ALPHA);
  EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);

  // The play area.
  expectNear(at(75, 60), expectedPixel(positive, 1), "full positive");
  expectNear(at(235, 165), expectedPixel(negative, 1), "full negative");
  expectNear(at(145, 60), expectedPixel(positive, 0.2f), "weak positive");
  expectNear(at(80, 160), expectedPixel(negative, 0.2f), "weak negative");
  expectNear(at(220, 60), {0, 0, 0}, "no ink");
  expectNear(at(150, 110), {0, 0, 0}, "no ink");

  // The border frame: three quarters of what lies under it.
  expectNear(at(75, 10), expectedPixel(positive, 1, 0.75f), "bottom border over positive");
  expectNear(at(10, 60), {0, 0, 0}, "left border over no ink");
  expectNear(at(290, 165), expectedPixel(negative, 1, 0.75f), "right border over negative");
  expectNear(at(235, 215), expectedPixel(negative, 1, 0.75f), "top border over negative");
  expectNear(at(150, 215), {0, 0, 0}, "top border over no ink");
  expectNear(at(290, 10), {0, 0, 0}, "corner over no ink");
  // The frame ends 20 units in.
  expectNear(at(75, 19.6f), expectedPixel(positive, 1, 0.75f), "just inside the bottom border");
  expectNear(at(75, 20.4f), expectedPixel(positive, 1), "just above the bottom border");
  expectNear(at(279.6f, 165), expectedPixel(negative, 1), "just left of the right border");
  expectNear(at(280.4f, 165), expectedPixel(negative, 1, 0.75f), "just inside the right border");

  // The two colours really are different here, so a mix-up would show.
  const Rgb p = expectedPixel(positive, 1), n = expectedPixel(negative, 1);
  EXPECT_GT(std::abs(p.r - n.r) + std::abs(p.g - n.g) + std::abs(p.b - n.b), 60);
}

TEST_F(InkDrawing, AnEmptyGridIsBlackEverywhereBorderIncluded) {
  ScalarGrid grid(300, 225, 0, 0, 300, 225, 0);
  draw(grid);
  // Quads cover x and y up to 299 and 224; the last unit lies under the frame.
  for (float x = 0.5f; x < 299; x += 7.3f) {
    for (float y = 0.5f; y < 224; y += 5.9f) {
      const Rgb pixel = at(x, y);
      ASSERT_EQ(pixel.r + pixel.g + pixel.b, 0) << x << ", " << y;
    }
  }
}

TEST_F(InkDrawing, ShadesSmoothlyBetweenNeighbouringCells) {
  // One full-strength cell: its colour peaks at the world point (100, 100) and fades
  // linearly to black one unit away.
  ScalarGrid grid(300, 225, 0, 0, 300, 225, 0);
  grid.value[100][100] = 0.05f;
  inkPhase = 0.0f;  // both colours (sqrt 3, sqrt 3, sqrt 3)
  draw(grid);
  const Rgb peak = at(100.0f, 100.0f);
  const Rgb half = at(100.5f, 100.0f);
  const Rgb gone = at(101.5f, 100.0f);
  EXPECT_GE(peak.r, 220);
  EXPECT_GT(half.r, 60);  // sqrt 3 / 2 clamps to 0.87; bilinear across the quad
  EXPECT_LT(half.r, peak.r);
  EXPECT_EQ(gone.r + gone.g + gone.b, 0);
}

TEST_F(InkDrawing, LooksLikeTheGridOfShadedQuads) {
  // The game draws the grid as one linearly filtered texture of the cells' colours;
  // the plain route draws every quad with a colour per vertex. Both put each cell's
  // colour on its world point and blend between, but a quad blends along its diagonal
  // where the filter blends the four corners bilinearly, and the texture holds 8-bit
  // colours where the quads interpolate unrounded ones. Compared over the whole screen
  // on the stirred field (INKFLY_SCREENSHOT_DIR keeps the pictures and their
  // difference):
  // - on average they differ by 0.12 to 0.20 of a step of 255 per channel;
  // - at the steepest fronts (one saturated cell beside black ones) by up to 110: the
  //   two blends can disagree by up to half the range, a quarter of the lit corner in
  //   the middle of a quad bilinearly against a half or nothing along the diagonal.
  //   Side by side the fronts are the same shapes; the texture's are a little rounder;
  // - 0.25% of the channel values differ by more than 8 steps.
  // A texture half a texel off already shows means of 1.0 to 1.8, a largest difference
  // of 151 and 4% of values more than 8 steps off.
  constexpr double kMeanLimit = 1.0;       // per channel, in steps of 1/255
  constexpr int kLargestLimit = 128;       // half the range, on any channel of any pixel
  constexpr double kFarShareLimit = 0.01;  // of channel values more than 8 steps apart
  // The field the frame benchmark draws: fronts of both signs, strong and faint ink.
  FlowSolver flow(300, 225, 0, 0, 300, 225, 0, 0);
  test::runStirredSteps(flow, 150);
  struct Case {
    float phase;
    const char* colours;
  };
  for (const Case& c : {Case{0.0f, "grey and grey"}, Case{100.0f, "yellow-green and blue"},
                        Case{1234.5f, "two clearly different hues"}}) {
    SCOPED_TRACE(c.colours);
    inkPhase = c.phase;
    draw(flow.ink, test::drawInkImmediate);
    const std::vector<unsigned char> quads = pixels_;
    const float phaseAfterQuads = inkPhase;
    inkPhase = c.phase;
    draw(flow.ink);
    EXPECT_EQ(inkPhase, phaseAfterQuads) << "one colour step per frame, as before";

    double sum[3] = {};
    int largest = 0;
    std::size_t far = 0;
    std::vector<unsigned char> difference(pixels_.size());
    for (std::size_t n = 0; n < pixels_.size(); ++n) {
      const int d = std::abs(pixels_[n] - quads[n]);
      sum[n % 3] += d;
      largest = std::max(largest, d);
      far += d > 8;
      difference[n] = static_cast<unsigned char>(std::min(255, d * 8));
    }
    const double pixels = static_cast<double>(pixels_.size() / 3);
    for (int channel = 0; channel < 3; ++channel) {
      EXPECT_LE(sum[channel] / pixels, kMeanLimit) << "channel " << channel;
    }
    EXPECT_LE(largest, kLargestLimit);
    EXPECT_LE(static_cast<double>(far) / pixels_.size(), kFarShareLimit);
    std::cout << c.colours << ": mean differences " << sum[0] / pixels << ", " << sum[1] / pixels
              << ", " << sum[2] / pixels << "; largest " << largest << "; " << far
              << " channel values differ by more than 8\n";
    const std::string name = "ink-phase-" + std::to_string(static_cast<int>(c.phase));
    keepPicture(quads, name + "-quads");
    keepPicture(pixels_, name + "-texture");
    keepPicture(difference, name + "-difference-x8");
  }
}

}  // namespace
}  // namespace inkfly
