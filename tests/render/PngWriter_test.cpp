// The sprite generator's PNG encoder, checked by decoding its files with SDL_image.

#include "render/PngWriter.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace inkfly {
namespace {

TEST(PngWriter, ChecksumsGiveTheirPublishedCheckValues) {
  const std::string digits = "123456789";
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(digits.data());
  EXPECT_EQ(crc32(bytes, digits.size()), 0xcbf43926u);
  EXPECT_EQ(adler32(bytes, digits.size()), 0x091e01deu);
  // Fed in two pieces, the same sums.
  EXPECT_EQ(crc32(bytes + 4, 5, crc32(bytes, 4)), 0xcbf43926u);
  EXPECT_EQ(adler32(bytes + 4, 5, adler32(bytes, 4)), 0x091e01deu);
}

// Reads back an encoded image and returns its pixels as tightly packed R, G, B(, A).
std::vector<std::uint8_t> decode(const std::vector<std::uint8_t>& file, int width, int height,
                                 int channels) {
  SDL_Surface* surface =
      IMG_Load_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1);
  EXPECT_NE(surface, nullptr) << SDL_GetError();
  if (surface == nullptr) return {};
  EXPECT_EQ(surface->w, width);
  EXPECT_EQ(surface->h, height);
  EXPECT_EQ(surface->format->BytesPerPixel, channels);
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < surface->h; ++y) {
    for (int x = 0; x < surface->w; ++x) {
      const Uint8* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch +
                       x * surface->format->BytesPerPixel;
      Uint32 value = 0;
      std::memcpy(&value, p, surface->format->BytesPerPixel);  // little-endian host
      Uint8 r, g, b, a;
      SDL_GetRGBA(value, surface->format, &r, &g, &b, &a);
      pixels.insert(pixels.end(), {r, g, b});
      if (channels == 4) pixels.push_back(a);
    }
  }
  SDL_FreeSurface(surface);
  return pixels;
}

TEST(PngWriter, ImagesDecodeToTheirPixels) {
  struct Case {
    int width, height, channels;
  };
  // The last one holds more than one stored deflate block (over 65535 bytes).
  for (const Case& c : {Case{3, 2, 4}, Case{5, 3, 3}, Case{1, 1, 4}, Case{200, 100, 4}}) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(c.width) * c.height * c.channels);
    for (std::size_t n = 0; n < pixels.size(); ++n) {
      pixels[n] = static_cast<std::uint8_t>((n * 37 + n / 7) & 0xff);
    }
    const std::vector<std::uint8_t> file = encodePng(c.width, c.height, c.channels, pixels.data());
    EXPECT_EQ(decode(file, c.width, c.height, c.channels), pixels)
        << c.width << "x" << c.height << " with " << c.channels << " channels";
  }
}

}  // namespace
}  // namespace inkfly
