// The PNG writer of the sprite generator and the tests, checked by decoding its files
// with SDL_image, the reader the game uses.

#include "png/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/GameProcess.h"

namespace inkfly {
namespace {

namespace fs = std::filesystem;

// Reads back an image file and returns its pixels as tightly packed R, G, B(, A).
std::vector<std::uint8_t> decode(const fs::path& file, int width, int height, int channels) {
  SDL_Surface* surface = IMG_Load(file.c_str());
  EXPECT_NE(surface, nullptr) << SDL_GetError();
  // EXPECT_NE does not stop the function, so return before the null surface is read; the empty
  // result then fails the caller's comparison as well.
  if (surface == nullptr) return {};
  EXPECT_EQ(surface->w, width);
  EXPECT_EQ(surface->h, height);
  EXPECT_EQ(surface->format->BytesPerPixel, channels);
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < surface->h; ++y) {
    for (int x = 0; x < surface->w; ++x) {
      // Rows are stepped by pitch, not by width times pixel size, because SDL may pad them: a
      // 5-pixel RGB row holds 15 bytes but can occupy 16.
      const Uint8* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch +
                       x * surface->format->BytesPerPixel;
      // Cleared first because a 3-byte pixel fills just the low three bytes.
      Uint32 value = 0;
      std::memcpy(&value, p, surface->format->BytesPerPixel);  // little-endian host
      Uint8 r, g, b, a;
      // Goes through the surface's own format, so the result is in R, G, B, A order however the
      // loader arranged the channels.
      SDL_GetRGBA(value, surface->format, &r, &g, &b, &a);
      pixels.insert(pixels.end(), {r, g, b});
      // Alpha is kept for 4-channel images alone, so that the length matches the array given to
      // writePng.
      if (channels == 4) pixels.push_back(a);
    }
  }
  SDL_FreeSurface(surface);
  return pixels;
}

TEST(PngFile, ImagesDecodeToTheirPixels) {
  struct Case {
    int width, height, channels;
  };
  test::TempDir dir;
  // The cases cover both channel counts, a single pixel, an odd row length (15 bytes) and 80,000
  // bytes of pixels, more than deflate's 32 KiB window.
  for (const Case& c : {Case{3, 2, 4}, Case{5, 3, 3}, Case{1, 1, 4}, Case{200, 100, 4}}) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(c.width) * c.height * c.channels);
    for (std::size_t n = 0; n < pixels.size(); ++n) {
      // n * 37 alone would repeat every 256 bytes; n / 7 shifts each repeat, so byte 0 is 0 but
      // byte 256 is 36.
      pixels[n] = static_cast<std::uint8_t>((n * 37 + n / 7) & 0xff);
    }
    const fs::path file = dir.path() / "image.png";
    ASSERT_TRUE(writePng(file.string(), c.width, c.height, c.channels, pixels.data()));
    EXPECT_EQ(decode(file, c.width, c.height, c.channels), pixels)
        << c.width << "x" << c.height << " with " << c.channels << " channels";
  }
}

TEST(PngFile, FilesAreCompressed) {
  // A smooth 256 x 256 picture, as sprites and icons are: its 256 KiB of pixels
  // compress to a small fraction.
  constexpr int kSide = 256;
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      pixels.insert(pixels.end(), {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                   static_cast<std::uint8_t>(x ^ y), 255});
    }
  }
  test::TempDir dir;
  const fs::path file = dir.path() / "smooth.png";
  ASSERT_TRUE(writePng(file.string(), kSide, kSide, 4, pixels.data()));
  // The limit is 262,144 / 10 = 26,214 bytes, which pixels stored uncompressed would far exceed.
  EXPECT_LT(fs::file_size(file), pixels.size() / 10);
  EXPECT_EQ(decode(file, kSide, kSide, 4), pixels);
}

TEST(PngFile, FailureSaysWhyAndLeavesNoFile) {
  test::TempDir dir;
  const std::uint8_t pixel[4] = {1, 2, 3, 4};
  struct Case {
    fs::path file;
    int width, channels;
  };
  // One case for each kind of failure: a parent directory that does not exist, a width of zero,
  // and a channel count of 2.
  for (const Case& c : {Case{dir.path() / "missing" / "image.png", 1, 4},
                        Case{dir.path() / "flat.png", 0, 4}, Case{dir.path() / "grey.png", 1, 2}}) {
    std::string error;
    EXPECT_FALSE(writePng(c.file.string(), c.width, 1, c.channels, pixel, &error)) << c.file;
    EXPECT_FALSE(error.empty()) << c.file;
    EXPECT_FALSE(fs::exists(c.file)) << c.file;
  }
}

}  // namespace
}  // namespace inkfly
