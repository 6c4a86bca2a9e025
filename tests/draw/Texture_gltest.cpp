// Textures with a real OpenGL context (run under Xvfb): what is drawn, the blending
// state around a binding, and images surviving a video mode change.

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/Globals.h"
#include "app/Video.h"
#include "draw/TestImages.h"
#include "draw/Texture.h"
#include "support/GameProcess.h"

namespace inkfly {
namespace {

namespace fs = std::filesystem;
using test::Rgba;

constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255};
const Rgba kQuadrants[4] = {kRed, kGreen, kBlue, kWhite};

// Cached textures keep their file names for the whole process and are read again
// after every mode change, so the images live as long as the process.
const fs::path& imageDir() {
  static test::TempDir dir;
  return dir.path();
}

std::string imagePath(const std::string& file) { return (imageDir() / file).string(); }

// The colour of the back buffer at a fraction of the picture's size (y from the top).
Rgba pixelAt(float fx, float fy) {
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  std::uint8_t rgb[3];
  glReadPixels(viewport[0] + static_cast<int>(fx * viewport[2]),
               viewport[1] + static_cast<int>((1 - fy) * viewport[3]), 1, 1, GL_RGB,
               GL_UNSIGNED_BYTE, rgb);
  return {rgb[0], rgb[1], rgb[2], 255};
}

::testing::AssertionResult near(const Rgba& actual, const Rgba& expected) {
  auto close = [](int a, int b) { return a - b <= 3 && b - a <= 3; };
  if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "got (" << +actual.r << ", " << +actual.g << ", " << +actual.b << "), expected ("
         << +expected.r << ", " << +expected.g << ", " << +expected.b << ")";
}

// Draws the texture over the whole world on a blue background, as sprites are drawn:
// white colour, inside a binding.
void drawFullScreen(Texture* texture) {
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glColor3f(1, 1, 1);
  TextureBinding binding = texture->bind();
  drawTexturedQuad(0, 0, 300, 225);
}

// The four quadrants of the screen show the image's four quadrants, first row at top.
void expectQuadrants(const Rgba expected[4], const std::string& what) {
  EXPECT_TRUE(near(pixelAt(0.25f, 0.25f), expected[0])) << what << ": top left";
  EXPECT_TRUE(near(pixelAt(0.75f, 0.25f), expected[1])) << what << ": top right";
  EXPECT_TRUE(near(pixelAt(0.25f, 0.75f), expected[2])) << what << ": bottom left";
  EXPECT_TRUE(near(pixelAt(0.75f, 0.75f), expected[3])) << what << ": bottom right";
}

class TextureDrawing : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    screenWidth = 1024;
    screenHeight = 768;
    setVideoMode();
  }
  static void TearDownTestSuite() { SDL_Quit(); }
};

TEST_F(TextureDrawing, RectangularImageLoadsAndDrawsUpright) {
  const std::string name = imagePath("wide.png");
  test::writeQuadrantPng(name, 64, 32, 4, kQuadrants);
  Texture* texture = TextureCache::get(name);
  EXPECT_EQ(texture->name, name);
  EXPECT_TRUE(texture->hasAlpha);
  drawFullScreen(texture);
  expectQuadrants(kQuadrants, "64x32 RGBA");
}

TEST_F(TextureDrawing, SameNameLoadsOnceAndDotSlashMakesAnotherEntry) {
  const std::string name = imagePath("once.png");
  test::writeQuadrantPng(name, 4, 4, 4, kQuadrants);
  Texture* first = TextureCache::get(name);
  // Changing the file afterwards must not matter: the second request reads nothing.
  const Rgba allGreen[4] = {kGreen, kGreen, kGreen, kGreen};
  test::writeQuadrantPng(name, 4, 4, 4, allGreen);
  EXPECT_EQ(TextureCache::get(name), first);
  drawFullScreen(first);
  expectQuadrants(kQuadrants, "the first load");

  const std::string relative = "./" + fs::relative(name).string();
  Texture* second = TextureCache::get(relative);
  EXPECT_NE(second, first);
  EXPECT_NE(second->id, first->id);
  drawFullScreen(second);
  expectQuadrants(allGreen, "the name with a leading ./, loaded anew");
}

TEST_F(TextureDrawing, OtherLayoutsAreConvertedAndDrawnOpaque) {
  struct Case {
    const char* file;
    int width, height, depth;  // depth 0: an RGB PNG
  };
  // SDL pads rows to 4 bytes: a 24-bit image 2 pixels wide has 2 bytes of padding a
  // row. BMPs store B, G, R; the 8-bit one is palettised.
  for (const Case& c :
       {Case{"rgb2.png", 2, 2, 0}, Case{"bgr2.bmp", 2, 2, 24}, Case{"bgr8.bmp", 8, 4, 24},
        Case{"palette.bmp", 4, 4, 8}, Case{"palette1.bmp", 2, 8, 8}}) {
    const std::string name = imagePath(c.file);
    if (c.depth == 0)
      test::writeQuadrantPng(name, c.width, c.height, 3, kQuadrants);
    else
      test::writeQuadrantBmp(name, c.width, c.height, c.depth, kQuadrants);
    Texture* texture = TextureCache::get(name);
    EXPECT_FALSE(texture->hasAlpha) << c.file;
    drawFullScreen(texture);
    expectQuadrants(kQuadrants, c.file);
  }
}

TEST_F(TextureDrawing, AlphaImagesBlendAndOpaqueOnesDoNot) {
  // Half-transparent red over the blue background, against opaque red.
  const Rgba halfRed{255, 0, 0, 128};
  const Rgba translucent[4] = {halfRed, halfRed, halfRed, halfRed};
  const Rgba opaque[4] = {kRed, kRed, kRed, kRed};
  test::writeQuadrantPng(imagePath("translucent.png"), 8, 8, 4, translucent);
  test::writeQuadrantPng(imagePath("opaque.png"), 8, 8, 3, opaque);

  drawFullScreen(TextureCache::get(imagePath("translucent.png")));
  EXPECT_TRUE(near(pixelAt(0.5f, 0.5f), {128, 0, 127, 255}));
  drawFullScreen(TextureCache::get(imagePath("opaque.png")));
  EXPECT_TRUE(near(pixelAt(0.5f, 0.5f), kRed));
}

struct GlState {
  bool blend;
  GLint source, destination;
  GLboolean depthMask;
  GLint texture;
};

GlState currentState() {
  GlState s{};
  s.blend = glIsEnabled(GL_BLEND);
  glGetIntegerv(GL_BLEND_SRC, &s.source);
  glGetIntegerv(GL_BLEND_DST, &s.destination);
  glGetBooleanv(GL_DEPTH_WRITEMASK, &s.depthMask);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.texture);
  return s;
}

TEST_F(TextureDrawing, BindingSetsBlendingByAlphaAndRestoresTheStateAfter) {
  const Rgba opaque[4] = {kRed, kRed, kRed, kRed};
  test::writeQuadrantPng(imagePath("state24.png"), 8, 8, 3, opaque);
  test::writeQuadrantPng(imagePath("state32.png"), 8, 8, 4, opaque);
  struct Case {
    const char* file;
    bool blendBefore;  // the state the binding must leave as it found it
  };
  for (const Case& c : {Case{"state24.png", true}, Case{"state32.png", false},
                        Case{"state24.png", false}, Case{"state32.png", true}}) {
    Texture* texture = TextureCache::get(imagePath(c.file));
    if (c.blendBefore)
      glEnable(GL_BLEND);
    else
      glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDepthMask(GL_TRUE);
    const GlState before = currentState();
    ASSERT_EQ(before.texture, 0) << "texture 0 is bound outside bindings";
    {
      TextureBinding binding = texture->bind();
      const GlState inside = currentState();
      EXPECT_EQ(inside.texture, static_cast<GLint>(texture->id)) << c.file;
      EXPECT_EQ(inside.blend, texture->hasAlpha) << c.file;
      if (texture->hasAlpha) {
        EXPECT_EQ(inside.source, GL_SRC_ALPHA) << c.file;
        EXPECT_EQ(inside.destination, GL_ONE_MINUS_SRC_ALPHA) << c.file;
        EXPECT_EQ(inside.depthMask, GL_FALSE) << c.file << ": depth writes off";
      }
    }
    const GlState after = currentState();
    EXPECT_EQ(after.blend, before.blend) << c.file;
    EXPECT_EQ(after.source, GL_ONE) << c.file;
    EXPECT_EQ(after.destination, GL_ONE) << c.file;
    EXPECT_EQ(after.depthMask, GL_TRUE) << c.file;
    EXPECT_EQ(after.texture, 0) << c.file;
  }
  glDisable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  EXPECT_FALSE(TextureCache::get(imagePath("state24.png"))->hasAlpha);
  EXPECT_TRUE(TextureCache::get(imagePath("state32.png"))->hasAlpha);
}

// A smaller mode than the start-up one, from SDL's list (Xvfb's 1024 x 768 screen
// offers several); none if SDL lists no sizes.
bool findSmallerMode(int& width, int& height) {
  SDL_Rect** modes = SDL_ListModes(nullptr, SDL_OPENGL | SDL_FULLSCREEN);
  if (modes == nullptr || modes == reinterpret_cast<SDL_Rect**>(-1)) return false;
  for (int n = 0; modes[n] != nullptr; ++n) {
    if (modes[n]->w < 1024 && modes[n]->h < 768) {
      width = modes[n]->w;
      height = modes[n]->h;
      return true;
    }
  }
  return false;
}

TEST_F(TextureDrawing, TexturesLoadedBeforeAModeChangeStillDrawAfterIt) {
  int width = 0, height = 0;
  if (!findSmallerMode(width, height)) GTEST_SKIP() << "the display offers no smaller mode";
  const std::string name = imagePath("before-mode-change.png");
  test::writeQuadrantPng(name, 16, 16, 4, kQuadrants);
  Texture* texture = TextureCache::get(name);
  // One of the game's own sprites too: the red firefly's core is orange-red.
  Texture* firefly = TextureCache::get(std::string(INKFLY_SOURCE_DIR) + "/media/redfirefly.png");

  screenWidth = width;
  screenHeight = height;
  setVideoMode();
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  const PictureArea picture = pictureArea(width, height);
  EXPECT_EQ(viewport[2], picture.width);
  EXPECT_EQ(viewport[3], picture.height);

  drawFullScreen(texture);
  expectQuadrants(kQuadrants, "after the mode change");
  drawFullScreen(firefly);
  const Rgba core = pixelAt(0.5f, 0.6f);
  EXPECT_GT(core.r, 200) << "the firefly's body";
  EXPECT_GT(core.r, core.b + 100) << "orange-red over the blue background";

  screenWidth = 1024;
  screenHeight = 768;
  setVideoMode();
  drawFullScreen(texture);
  expectQuadrants(kQuadrants, "back at 1024x768");
}

}  // namespace
}  // namespace inkfly
