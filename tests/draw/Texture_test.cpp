// Loading failures of the texture cache. A load that fails ends the process before any
// OpenGL call, so these need no window.

#include "draw/Texture.h"

#include <gtest/gtest.h>

#include <string>

#include "draw/TestImages.h"
#include "support/GameProcess.h"

namespace inkfly {
namespace {

using test::Rgba;
using test::TempDir;

// A regular expression matching `text` literally.
std::string literally(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) escaped += '\\';
    escaped += c;
  }
  return escaped;
}

class TextureLoading : public ::testing::Test {
 protected:
  void SetUp() override {
    // Death tests fork here (gtest's default style): no threads run in this process,
    // and the child must see the images this test wrote.
    GTEST_FLAG_SET(death_test_style, "fast");
  }
  TempDir dir_;
};

TEST_F(TextureLoading, SidesThatAreNotPowersOfTwoEndTheProcess) {
  const Rgba grey[4] = {{9, 9, 9, 255}, {9, 9, 9, 255}, {9, 9, 9, 255}, {9, 9, 9, 255}};
  struct Case {
    const char* file;
    int width, height;
  };
  for (const Case& c : {Case{"square.png", 48, 48}, Case{"wide.png", 64, 48},
                        Case{"tall.png", 48, 64}, Case{"empty.tga", 0, 0}}) {
    const std::string name = (dir_.path() / c.file).string();
    if (c.width == 0)
      test::writeEmptyTga(name);
    else
      test::writeQuadrantPng(name, c.width, c.height, 4, grey);
    EXPECT_EXIT(
        TextureCache::get(name), ::testing::ExitedWithCode(1),
        "^" + literally("Image " + name + " does not have height and width powers of 2\n") + "$")
        << c.file;
  }
}

TEST_F(TextureLoading, MissingFileEndsTheProcessWithSdlsReason) {
  const std::string name = (dir_.path() / "nothing-here.png").string();
  EXPECT_EXIT(TextureCache::get(name), ::testing::ExitedWithCode(1),
              "^" + literally("Couldn't load " + name + ": ") + ".+\n$");
}

}  // namespace
}  // namespace inkfly
