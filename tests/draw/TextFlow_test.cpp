// The menus' text flow without a window: SDL_ttf and SDL surfaces need no video.

#include "draw/TextFlow.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <set>
#include <sstream>
#include <utility>

#include "game/base/TimeStep.h"
#include "support/GameProcess.h"

namespace inkfly {
namespace {

using WorldPoints = std::set<std::pair<int, int>>;

// Runs each test in the repository root, where media/tellorim.ttf is installed.
class TextFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = std::filesystem::current_path();
    std::filesystem::current_path(INKFLY_SOURCE_DIR);
  }
  void TearDown() override { std::filesystem::current_path(saved_); }

 private:
  std::filesystem::path saved_;
};

SDL_Surface* makeSurface(int width, int height, int depth) {
  switch (depth) {
    case 8:
      return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 8, 0, 0, 0, 0);
    case 16:
      return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 16, 0xf800, 0x07e0, 0x001f, 0);
    case 24:
      return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 24, 0xff0000, 0xff00, 0xff, 0);
    default:
      return SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 32, 0xff0000, 0xff00, 0xff,
                                  0xff000000);
  }
}

void setPixel(SDL_Surface* s, int x, int y, Uint32 value) {
  Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
  std::memcpy(p, &value, s->format->BytesPerPixel);  // little-endian host
}

// What stamping the given world points must leave in a fresh flow: each point adds
// ink and force to its own cell, cell (x, y).
void expectStampedExactly(const TextFlow& flow, const WorldPoints& points,
                          const std::string& what) {
  const ScalarGrid& ink = flow.solver.ink;
  FloatGrid inkExpected(300, 225), uExpected(300, 225), vExpected(300, 225);
  for (auto [x, y] : points) {
    inkExpected[x][y] += flow.inkAmount * kTimeStep;
    uExpected[x][y] += flow.forceX * kTimeStep;
    vExpected[x][y] += flow.forceY * kTimeStep;
  }
  int mismatches = 0;
  for (int i = 0; i < 300 && mismatches < 5; ++i) {
    for (int j = 0; j < 225 && mismatches < 5; ++j) {
      const bool same = ink.value[i][j] == inkExpected[i][j] &&
                        flow.solver.u[i][j] == uExpected[i][j] &&
                        flow.solver.v[i][j] == vExpected[i][j];
      if (!same) {
        ADD_FAILURE() << what << ": cell (" << i << ", " << j << ") holds ink " << ink.value[i][j]
                      << ", expected " << inkExpected[i][j];
        ++mismatches;
      }
    }
  }
  // Every point adds the same float to the running total, in whatever order.
  float total = 0;
  for (std::size_t n = 0; n < points.size(); ++n) total += flow.inkAmount * kTimeStep;
  EXPECT_EQ(ink.total, total) << what;
}

TEST_F(TextFlowTest, EveryLineSpansTheBandFromTwentyToTwoHundredEighty) {
  struct Case {
    int width, height;
    int leftmost;  // first world column that samples the image (pixel column 0)
  };
  // Narrower than 260 pixels the line is stretched, and truncation toward zero lets
  // a column or two left of 20 sample pixel 0; wider ones are squeezed.
  for (const Case& c : {Case{100, 30, 18}, Case{130, 225, 19}, Case{260, 225, 20},
                        Case{520, 300, 20}, Case{1000, 56, 20}}) {
    TextFlow flow;
    flow.inkAmount = 3;
    flow.forceX = 2;
    flow.forceY = -1;
    SDL_Surface* lit = makeSurface(c.width, c.height, 8);
    SDL_FillRect(lit, nullptr, 1);
    flow.stamp(*lit);
    SDL_FreeSurface(lit);

    // Row 0 samples just below the image and columns from 280 on beyond its right
    // edge: neither is ever stamped.
    WorldPoints expected;
    for (int y = 1; y < 225; ++y) {
      for (int x = c.leftmost; x < 280; ++x) expected.insert({x, y});
    }
    expectStampedExactly(flow, expected, std::to_string(c.width) + "x" + std::to_string(c.height));
  }
}

TEST_F(TextFlowTest, PixelsAreReadThroughThePitchAtTheSurfacesDepth) {
  // 130 x 45 pixels: each pixel covers 2 world columns and 5 world rows. Rows of
  // 8- and 24-bit surfaces are padded to 4 bytes; the padding holds junk.
  for (int depth : {8, 16, 24, 32}) {
    TextFlow flow;
    flow.inkAmount = -1;
    flow.forceX = 0.5f;
    flow.forceY = 4;
    SDL_Surface* s = makeSurface(130, 45, depth);
    SDL_FillRect(s, nullptr, 0);
    for (int y = 0; y < s->h; ++y) {
      Uint8* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
      std::memset(row + 130 * s->format->BytesPerPixel, 0xff,
                  s->pitch - 130 * s->format->BytesPerPixel);
    }
    // Only the top bit of the pixel's depth is set, so every byte must be read.
    const Uint32 topBit = 1u << (depth - 1);
    setPixel(s, 7, 3, topBit);
    setPixel(s, 129, 44, topBit);
    flow.stamp(*s);
    SDL_FreeSurface(s);

    WorldPoints expected;
    for (int y = 206; y <= 210; ++y) expected.insert({{34, y}, {35, y}});  // pixel (7, 3)
    for (int y = 1; y <= 5; ++y) expected.insert({{278, y}, {279, y}});    // pixel (129, 44)
    expectStampedExactly(flow, expected, std::to_string(depth) + "-bit");
  }
}

// Some ink and motion to start from: a lit block stamped (and stepped) a few times.
void stir(TextFlow& flow, int frames = 3, bool step = true) {
  flow.inkAmount = 2;
  flow.forceX = 0.3f;
  flow.forceY = 0.7f;
  SDL_Surface* s = makeSurface(26, 45, 8);
  SDL_Rect block{5, 10, 8, 20};
  SDL_FillRect(s, &block, 1);
  for (int n = 0; n < frames; ++n) {
    flow.stamp(*s);
    if (!step) continue;
    flow.solver.stepVelocity();
    flow.solver.stepInk();
  }
  SDL_FreeSurface(s);
}

bool sameGrid(const FloatGrid& a, const FloatGrid& b) {
  return std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST_F(TextFlowTest, FadeScalesEveryCellAndKeepsTheTotalInStep) {
  // After a clear the total no longer equals the ink on the grid, so a fade that
  // scaled the total instead of following the cells would show.
  TextFlow flow;
  stir(flow);
  flow.clear();
  stir(flow, 1, false);
  FloatGrid before(300, 225);
  std::memcpy(before.data(), flow.solver.ink.value.data(), before.size() * sizeof(float));
  const float totalBefore = flow.solver.ink.total;
  flow.fade();
  const float factor = static_cast<float>(std::pow(0.6, 1.0 / 30));
  // The total takes each cell's change in turn, in float, column by column: with
  // thousands of changes its rounding is part of the result.
  float total = totalBefore;
  double change = 0;
  for (int i = 0; i < 300; ++i) {
    for (int j = 0; j < 225; ++j) {
      ASSERT_EQ(flow.solver.ink.value[i][j], before[i][j] * factor) << i << ", " << j;
      total += flow.solver.ink.value[i][j] - before[i][j];
      change += flow.solver.ink.value[i][j] - before[i][j];
    }
  }
  ASSERT_LT(change, -1.0);
  EXPECT_EQ(flow.solver.ink.total, total);
}

TEST_F(TextFlowTest, LineOfSpacesStampsNothingButStillFadesAndSteps) {
  TextFlow spaces, reference;
  stir(spaces);
  stir(reference);
  spaces.line = "     ";
  spaces.advance();
  EXPECT_FALSE(spaces.renderFailed);
  reference.fade();
  reference.solver.stepVelocity();
  reference.solver.stepInk();

  EXPECT_TRUE(sameGrid(spaces.solver.ink.value, reference.solver.ink.value));
  EXPECT_TRUE(sameGrid(spaces.solver.u, reference.solver.u));
  EXPECT_TRUE(sameGrid(spaces.solver.v, reference.solver.v));
  EXPECT_EQ(spaces.solver.ink.total, reference.solver.ink.total);

  TextFlow untouched;
  stir(untouched);
  EXPECT_FALSE(sameGrid(spaces.solver.ink.value, untouched.solver.ink.value)) << "it moved";
}

TEST_F(TextFlowTest, ClearStillsAndEmptiesTheFlowButKeepsTheTotal) {
  TextFlow flow;
  stir(flow);
  const float total = flow.solver.ink.total;
  ASSERT_GT(total, 0.0f);
  flow.clear();
  const FloatGrid empty(300, 225);
  for (const FloatGrid* grid :
       {&flow.solver.u, &flow.solver.v, &flow.solver.uPrev, &flow.solver.vPrev,
        &flow.solver.ink.value, &flow.solver.ink.previous}) {
    EXPECT_TRUE(sameGrid(*grid, empty));
  }
  EXPECT_EQ(flow.solver.ink.total, total);

  // The next frame's conservation brings the net ink back to the kept total, spread
  // over the letters just stamped.
  flow.line = "Options";
  flow.inkAmount = 0.015f;
  flow.advance();
  double net = 0;
  for (std::size_t n = 0; n < flow.solver.ink.value.size(); ++n)
    net += flow.solver.ink.value.data()[n];
  EXPECT_GT(flow.solver.ink.total, total);
  EXPECT_NEAR(net, flow.solver.ink.total, 1e-3 * flow.solver.ink.total);
}

TEST_F(TextFlowTest, UnrenderableLineIsReportedOnceAndFallsBackToBitmapText) {
  // SDL_ttf refuses to rasterise an empty line (it has no width). The report is
  // printed once in the whole run, so this is the only test that provokes it.
  TextFlow flow, reference;
  stir(flow);
  stir(reference);
  std::ostringstream captured;
  std::streambuf* saved = std::cout.rdbuf(captured.rdbuf());
  flow.line = "";
  flow.advance();
  const bool failedFirst = flow.renderFailed;
  flow.advance();
  std::cout.rdbuf(saved);

  EXPECT_TRUE(failedFirst);
  EXPECT_TRUE(flow.renderFailed);
  const std::string output = captured.str();
  EXPECT_EQ(output.rfind("Couldn't render text: ", 0), 0u) << output;
  EXPECT_EQ(output.find("Couldn't render text: ", 1), std::string::npos) << "printed once";
  EXPECT_EQ(output.back(), '\n');

  // Failed frames fade but neither stamp nor step.
  reference.fade();
  reference.fade();
  EXPECT_TRUE(sameGrid(flow.solver.ink.value, reference.solver.ink.value));
  EXPECT_TRUE(sameGrid(flow.solver.u, reference.solver.u));

  flow.line = "Quit  ";
  flow.advance();
  EXPECT_FALSE(flow.renderFailed) << "the next line that renders brings the flow back";
}

// How a rasterised line's lit pixels lie in columns [left, right): per row, how many
// are lit and where the lit ones start and end.
struct RowSpan {
  int lit = 0, first = -1, last = -1;
};
std::vector<RowSpan> rowSpans(const SDL_Surface& s, int left, int right) {
  std::vector<RowSpan> rows(s.h);
  for (int y = 0; y < s.h; ++y) {
    const Uint8* row = static_cast<const Uint8*>(s.pixels) + y * s.pitch;
    for (int x = left; x < right; ++x) {
      if (row[x] == 0) continue;
      rows[y].lit += 1;
      if (rows[y].first < 0) rows[y].first = x;
      rows[y].last = x;
    }
  }
  return rows;
}

int textWidth(TTF_Font* font, const std::string& text) {
  int w = 0, h = 0;
  TTF_SizeText(font, text.c_str(), &w, &h);
  return w;
}

// The menus' marker characters stay in the line, so the line keeps its size and its
// label its pixels; only the marker's glyph becomes an arrow, which a player reads
// without knowing the font: a solid shape as tall as the capitals, pointing up (wide at
// the top), down (wide at the bottom) or both ways (wide at both ends, thin between).
TEST_F(TextFlowTest, MarkerGlyphsAreDrawnAsArrowsAndTheLabelStaysAsItWas) {
  struct Case {
    const char* line;
    bool upHead, downHead;
  };
  for (const Case& c : {Case{"One Player !", false, true}, Case{"Quit @", true, false},
                        Case{"Two Players #", true, true}}) {
    SCOPED_TRACE(c.line);
    TextFlow flow;
    flow.line = c.line;
    const TextFlow::Surface plain = flow.rasteriseLine();
    flow.lineEndsInMarker = true;
    const TextFlow::Surface marked = flow.rasteriseLine();
    ASSERT_TRUE(plain && marked);
    ASSERT_EQ(marked->w, plain->w);
    ASSERT_EQ(marked->h, plain->h);

    const std::string label(c.line, std::strlen(c.line) - 2);
    const int labelRight = textWidth(flow.font.get(), label);
    for (int y = 0; y < plain->h; ++y) {
      const Uint8* a = static_cast<const Uint8*>(plain->pixels) + y * plain->pitch;
      const Uint8* b = static_cast<const Uint8*>(marked->pixels) + y * marked->pitch;
      ASSERT_EQ(std::memcmp(a, b, labelRight), 0) << "the label's row " << y << " changed";
    }

    // The marker's columns: the rows the arrow lights, top to bottom, with no unlit row
    // between them.
    const std::vector<RowSpan> rows = rowSpans(*marked, labelRight, marked->w);
    std::vector<RowSpan> arrow;
    for (const RowSpan& row : rows) {
      if (row.lit > 0 || !arrow.empty()) arrow.push_back(row);
    }
    while (!arrow.empty() && arrow.back().lit == 0) arrow.pop_back();
    for (const RowSpan& row : arrow) EXPECT_GT(row.lit, 0) << "one solid shape";
    ASSERT_GT(arrow.size(), 20u) << "about as tall as the capitals";
    const int n = static_cast<int>(arrow.size());
    int widest = 0;
    for (const RowSpan& row : arrow) {
      EXPECT_EQ(row.lit, row.last - row.first + 1) << "no gaps across a row";
      widest = std::max(widest, row.lit);
    }
    // Each row is centred on the same column, give or take a pixel.
    for (const RowSpan& row : arrow) {
      EXPECT_NEAR(row.first + row.last, arrow[n / 2].first + arrow[n / 2].last, 2);
    }
    // The stem: the narrowest row of the middle fifth. A head: a third of the height
    // at one end whose widest row is over twice as wide as the stem.
    int stem = widest, top = 0, bottom = 0;
    for (int y = n * 2 / 5; y < n * 3 / 5; ++y) stem = std::min(stem, arrow[y].lit);
    for (int y = 0; y < n / 3; ++y) top = std::max(top, arrow[y].lit);
    for (int y = n - n / 3; y < n; ++y) bottom = std::max(bottom, arrow[y].lit);
    EXPECT_EQ(top > 2 * stem, c.upHead) << top << " / " << stem;
    EXPECT_EQ(bottom > 2 * stem, c.downHead) << bottom << " / " << stem;
    // A head narrows to a point; a stem ends square.
    EXPECT_EQ(arrow.front().lit <= 3, c.upHead) << arrow.front().lit;
    EXPECT_EQ(arrow.back().lit <= 3, c.downHead) << arrow.back().lit;
  }
}

TEST_F(TextFlowTest, ALineWithoutAMarkerIsRasterisedAsTheFontDrawsIt) {
  // Two spaces mark a menu of one entry; a line the menus did not write is drawn as it is.
  for (auto [line, marked] : {std::pair{"Solo  ", true}, std::pair{"Ready !", false}}) {
    TextFlow flow;
    flow.line = line;
    const TextFlow::Surface plain = flow.rasteriseLine();
    flow.lineEndsInMarker = marked;
    const TextFlow::Surface drawn = flow.rasteriseLine();
    ASSERT_TRUE(plain && drawn);
    ASSERT_EQ(drawn->h, plain->h);
    for (int y = 0; y < plain->h; ++y) {
      EXPECT_EQ(std::memcmp(static_cast<const Uint8*>(plain->pixels) + y * plain->pitch,
                            static_cast<const Uint8*>(drawn->pixels) + y * drawn->pitch, plain->w),
                0)
          << line << ", row " << y;
    }
  }
}

TEST_F(TextFlowTest, MissingFontEndsStartUpWithTheMessageOnStandardOutput) {
  GTEST_FLAG_SET(death_test_style, "fast");
  test::TempDir elsewhere;  // no media/ here
  std::filesystem::current_path(elsewhere.path());
  // Standard output goes to the stream the death test reads.
  EXPECT_EXIT(
      {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        TextFlow flow;
      },
      ::testing::ExitedWithCode(1), "^Couldn't open font: .+\n$");
}

}  // namespace
}  // namespace inkfly
