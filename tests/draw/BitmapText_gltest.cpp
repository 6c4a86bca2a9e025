// Bitmap text in pictures of every size the options offer (run under Xvfb): its glyphs
// keep their pixels while the world scales, so it must be moved inside small pictures,
// never cut at their edges.

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/Video.h"
#include "draw/BitmapText.h"
#include "draw/ScoreTableDrawing.h"
#include "game/scores/ScoreTable.h"

namespace inkfly {
namespace {

class BitmapTextPlacement : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    screenWidth = 1024;
    screenHeight = 768;
    setVideoMode();
  }
  static void TearDownTestSuite() { SDL_Quit(); }
  void TearDown() override { setVideoMode(); }
};

// Lit pixels of the whole 1024 x 768 frame inside and outside the rectangle from the
// bottom left corner, width x height.
struct Lit {
  int inside = 0, outside = 0;
};
Lit litPixels(int width, int height) {
  std::vector<std::uint8_t> rgb(1024 * 768 * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, 1024, 768, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  Lit lit;
  for (int y = 0; y < 768; ++y) {
    for (int x = 0; x < 1024; ++x) {
      const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * 1024 + x) * 3];
      if (std::max({p[0], p[1], p[2]}) < 100) continue;
      (x < width && y < height ? lit.inside : lit.outside) += 1;
    }
  }
  return lit;
}

void clearAll() {
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glLoadIdentity();
  glColor3f(1, 1, 1);
}

// The lit pixels of `text` drawn whole: in the middle of the full 1024 x 768 frame.
int wholeText(const std::string& text) {
  glViewport(0, 0, 1024, 768);
  clearAll();
  glRasterPos2f(10, 112);
  drawBitmapText(text);
  return litPixels(1024, 768).inside;
}

// The pictures of the modes the options offer on the test display and on wide ones:
// 640x480 (the smallest), 648x486 (864x486's), 800x600, 960x720 (1280x720's) and
// 1024x768.
const std::pair<int, int> kPictures[] = {
    {640, 480}, {648, 486}, {800, 600}, {960, 720}, {1024, 768}};

TEST_F(BitmapTextPlacement, ALongScoreAtTheTopRightCornerIsWholeInEveryPicture) {
  const std::string score = "1234567890";
  const int whole = wholeText(score);
  ASSERT_GT(whole, 100);
  for (const auto& [width, height] : kPictures) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    glViewport(0, 0, width, height);
    clearAll();
    drawBitmapTextInside(279, 222, score);  // where the one-player game shows its score
    const Lit lit = litPixels(width, height);
    EXPECT_EQ(lit.inside, whole) << "every glyph whole";
    EXPECT_EQ(lit.outside, 0) << "nothing beyond the picture";
  }
}

TEST_F(BitmapTextPlacement, AFullTableWithLongNamesAndDatesIsWholeInEveryPicture) {
  ScoreSet rows;
  for (int n = 0; n < 10; ++n) {
    rows.insert(ScoreEntry{1000000 + n, std::string(40, 'W') + std::to_string(n),
                           2000000000 - n * 86400, static_cast<std::uint32_t>(n)});
  }
  const std::vector<ListingLine> lines =
      tableListing("High Scores", rows, 3, [](const ScoreEntry& e) { return e.seed != 5; });
  ASSERT_GE(lines.size(), 12u) << "title, ten rows and the note";
  int whole = 0;
  for (const ListingLine& line : lines) whole += wholeText(line.text);
  for (const auto& [width, height] : kPictures) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    glViewport(0, 0, width, height);
    clearAll();
    drawListing(lines);
    const Lit lit = litPixels(width, height);
    EXPECT_EQ(lit.inside, whole) << "every glyph of every line whole";
    EXPECT_EQ(lit.outside, 0) << "nothing beyond the picture";
  }
}

TEST_F(BitmapTextPlacement, TextThatFitsStaysWhereTheWorldPointPutsIt) {
  // At 1024 x 768 the score and the table lie where they always did.
  for (const auto& [x, y, text] : {std::tuple{279.0f, 222.0f, std::string("4711")},
                                   std::tuple{65.0f, 112.0f, std::string(70, 'M')},
                                   std::tuple{140.0f, 75.0f, std::string("Level 3")}}) {
    glViewport(0, 0, 1024, 768);
    clearAll();
    glRasterPos2f(x, y);
    drawBitmapText(text);
    std::vector<std::uint8_t> plain(1024 * 768 * 3), placed(1024 * 768 * 3);
    glReadPixels(0, 0, 1024, 768, GL_RGB, GL_UNSIGNED_BYTE, plain.data());
    clearAll();
    drawBitmapTextInside(x, y, text);
    glReadPixels(0, 0, 1024, 768, GL_RGB, GL_UNSIGNED_BYTE, placed.data());
    EXPECT_TRUE(plain == placed) << text;
  }
}

}  // namespace
}  // namespace inkfly
