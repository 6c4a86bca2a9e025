// What the text flow draws, with a real OpenGL context (run under Xvfb).

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <vector>

#include "app/Globals.h"
#include "app/Video.h"
#include "draw/TextFlow.h"

namespace inkfly {
namespace {

// The back buffer as rows of RGB from the bottom, with the world point of a pixel.
struct Frame {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;

  static Frame read() {
    Frame f;
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    f.width = viewport[2];
    f.height = viewport[3];
    f.rgb.resize(static_cast<std::size_t>(f.width) * f.height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, f.width, f.height, GL_RGB, GL_UNSIGNED_BYTE, f.rgb.data());
    return f;
  }
  // Pixels brighter than `threshold` whose world point lies in [x0, x1) x [y0, y1).
  int litIn(float x0, float x1, float y0, float y1, int threshold = 60) const {
    int lit = 0;
    for (int py = 0; py < height; ++py) {
      for (int px = 0; px < width; ++px) {
        const float x = (px + 0.5f) * 300 / width, y = (py + 0.5f) * 225 / height;
        if (x < x0 || x >= x1 || y < y0 || y >= y1) continue;
        const std::uint8_t* p = &rgb[(static_cast<std::size_t>(py) * width + px) * 3];
        lit += std::max({p[0], p[1], p[2]}) > threshold;
      }
    }
    return lit;
  }
};

class TextFlowDrawing : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    setVideoMode();
  }
  static void TearDownTestSuite() { SDL_Quit(); }
  void SetUp() override {
    saved_ = std::filesystem::current_path();
    std::filesystem::current_path(INKFLY_SOURCE_DIR);  // where media/ is
  }
  void TearDown() override { std::filesystem::current_path(saved_); }

 private:
  std::filesystem::path saved_;
};

void drawFrame(TextFlow& flow) {
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glLoadIdentity();
  flow.draw();
}

TEST_F(TextFlowDrawing, LettersAppearInInkInsideTheBand) {
  TextFlow flow;
  flow.line = "One Player !";
  flow.inkAmount = -0.015f;
  flow.forceX = -0.006f;
  flow.forceY = -0.016f;
  for (int n = 0; n < 20; ++n) flow.advance();
  drawFrame(flow);
  const Frame frame = Frame::read();
  EXPECT_GT(frame.litIn(20, 280, 20, 205), 2000) << "the letters";
  EXPECT_EQ(frame.litIn(285, 300, 0, 225), 0) << "nothing right of the band";
  EXPECT_EQ(frame.litIn(0, 15, 0, 225), 0) << "nothing left of the band";
}

TEST_F(TextFlowDrawing, FailedLineIsDrawnInBitmapTextInstead) {
  TextFlow flow;
  flow.line = "Options";
  for (int n = 0; n < 10; ++n) flow.advance();
  // Pretend this frame failed to rasterise: the fallback shows the line at (100, 112)
  // in 9 x 15 pixel glyphs and no flow.
  flow.renderFailed = true;
  drawFrame(flow);
  const Frame frame = Frame::read();
  const float glyphHeight = 15.0f * 225 / frame.height;
  const float lineWidth = 7 * 9.0f * 300 / frame.width;
  EXPECT_GT(frame.litIn(100, 100 + lineWidth, 110, 112 + glyphHeight, 200), 50) << "the text";
  EXPECT_EQ(frame.litIn(0, 99, 0, 225, 20), 0) << "no ink";
  EXPECT_EQ(frame.litIn(0, 300, 0, 105, 20), 0) << "no ink";
}

// The text flow's frame written the plainest way, the oracle for advance(): the line
// rasterised anew every frame, each world point's pixel looked up as it is stamped.
void plainAdvance(TextFlow& flow) {
  flow.fade();
  flow.renderFailed = false;
  SDL_Surface* s =
      TTF_RenderText_Shaded(flow.font.get(), flow.line.c_str(), {255, 255, 255, 0}, {0, 0, 0, 0});
  if (s == nullptr) {
    flow.renderFailed = true;
    return;
  }
  ASSERT_EQ(s->format->BytesPerPixel, 1) << "the shaded renderer gives palette indices";
  SDL_LockSurface(s);
  for (int y = 0; y < 225; ++y) {
    const int py = (s->h * (225 - y)) / 225;
    if (py < 0 || py >= s->h) continue;
    for (int x = 0; x < 300; ++x) {
      const int px = ((x - 20) * s->w) / 260;
      if (px < 0 || px >= s->w) continue;
      if (static_cast<const Uint8*>(s->pixels)[py * s->pitch + px] == 0) continue;
      flow.solver.ink.addAt(x + 0.5f, y + 0.5f, flow.inkAmount);
      flow.solver.addForce(x + 0.5f, y + 0.5f, flow.forceX, flow.forceY);
    }
  }
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  flow.solver.stepVelocity();
  flow.solver.stepInk();
}

bool sameGrid(const FloatGrid& a, const FloatGrid& b) {
  return std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST_F(TextFlowDrawing, FlowsExactlyAsWhenEveryFrameRasterisedItsLine) {
  // A player in the menus: entries of both signs held for a while, a submenu's line,
  // a line of spaces, a line that cannot be rasterised, a scene in between (the flow
  // cleared), and entries changed on every frame. Frame by frame both flows must hold
  // the same bits.
  struct Stretch {
    const char* line;
    float sign;  // the entry's ink sign
    int frames;
    bool clearFirst = false;
  };
  const Stretch stretches[] = {
      {"One Player !", -1, 40},
      {"Two Players #", 1, 30},
      {"Options #", -1, 25},
      {"1024x768 #", 1, 20},
      {"Options #", -1, 10},
      {"     ", 1, 10},
      {"", 1, 5},
      {"High Scores #", 1, 40},
      {"High Scores #", 1, 50, true},
      {"Quit @", -1, 40},
      {"One Player !", -1, 1},
      {"Two Players #", 1, 1},
      {"One Player !", -1, 1},
      {"Two Players #", 1, 1},
      {"One Player !", -1, 1},
      {"Two Players #", 1, 1},
      {"Quit @", -1, 30},
  };
  TextFlow flow, plain;
  int frame = 0;
  for (const Stretch& stretch : stretches) {
    if (stretch.clearFirst) {
      flow.clear();
      plain.clear();
    }
    for (TextFlow* f : {&flow, &plain}) {
      f->line = stretch.line;
      f->inkAmount = stretch.sign * 0.015f;
      f->forceX = stretch.sign * 0.006f;
      f->forceY = stretch.sign * 0.016f;
    }
    for (int n = 0; n < stretch.frames; ++n, ++frame) {
      flow.advance();
      plainAdvance(plain);
      ASSERT_EQ(flow.renderFailed, plain.renderFailed) << "frame " << frame;
    }
  }
  EXPECT_FALSE(sameGrid(flow.solver.ink.value, FloatGrid(300, 225))) << "ink to compare";
  EXPECT_TRUE(sameGrid(flow.solver.ink.value, plain.solver.ink.value));
  EXPECT_TRUE(sameGrid(flow.solver.ink.previous, plain.solver.ink.previous));
  EXPECT_TRUE(sameGrid(flow.solver.u, plain.solver.u));
  EXPECT_TRUE(sameGrid(flow.solver.v, plain.solver.v));
  EXPECT_TRUE(sameGrid(flow.solver.uPrev, plain.solver.uPrev));
  EXPECT_TRUE(sameGrid(flow.solver.vPrev, plain.solver.vPrev));
  EXPECT_EQ(flow.solver.ink.total, plain.solver.ink.total);
}

}  // namespace
}  // namespace inkfly
