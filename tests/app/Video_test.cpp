// The shape of the picture in every mode, and the size of the window that shows a mode.

#include "app/Video.h"

#include <gtest/gtest.h>

#include <string>

namespace inkfly {
namespace {

TEST(Video, ThePictureIsTheLargestCentred4To3AreaOfTheFrame) {
  struct Case {
    int width, height;
    PictureArea picture;
  };
  for (const Case& c : {
           Case{1024, 768, {0, 0, 1024, 768}},      // 4:3: the whole frame
           Case{1920, 1080, {240, 0, 1440, 1080}},  // 16:9: bars at the sides
           Case{864, 486, {108, 0, 648, 486}},
           Case{1280, 1024, {0, 32, 1280, 960}},    // 5:4: bars above and below
           Case{1680, 1050, {140, 0, 1400, 1050}},  // 16:10
           Case{801, 600, {0, 0, 800, 600}},        // a column short of 4:3 is no bar
       }) {
    const PictureArea p = pictureArea(c.width, c.height);
    const std::string mode = std::to_string(c.width) + "x" + std::to_string(c.height);
    EXPECT_EQ(p.x, c.picture.x) << mode;
    EXPECT_EQ(p.y, c.picture.y) << mode;
    EXPECT_EQ(p.width, c.picture.width) << mode;
    EXPECT_EQ(p.height, c.picture.height) << mode;
  }
}

TEST(Video, AWindowHasTheModesSizeOrAsMuchOfItAsTheScreenHolds) {
  struct Case {
    int width, height, desktopWidth, desktopHeight;
    WindowSize window;
  };
  for (const Case& c : {
           Case{1024, 768, 1920, 1080, {1024, 768}}, Case{1024, 768, 1024, 768, {1024, 768}},
           Case{1024, 768, 800, 600, {800, 600}},
           Case{1280, 720, 1024, 768, {1024, 576}},  // the width decides
           Case{1024, 768, 1280, 600, {800, 600}},   // the height decides
           Case{1024, 768, 0, 0, {1024, 768}},       // a screen of unknown size
       }) {
    const WindowSize w = windowSizeFor(c.width, c.height, c.desktopWidth, c.desktopHeight);
    EXPECT_EQ(w.width, c.window.width) << c.desktopWidth << "x" << c.desktopHeight;
    EXPECT_EQ(w.height, c.window.height) << c.desktopWidth << "x" << c.desktopHeight;
  }
}

}  // namespace
}  // namespace inkfly
