#pragma once

// Small image files for the texture tests, written into a test's directory.

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "png/PngFile.h"

namespace inkfly::test {

struct Rgba {
  std::uint8_t r, g, b, a;
};

// A PNG of `width` x `height` with `channels` 3 or 4 whose four quadrants (top left,
// top right, bottom left, bottom right of the picture) have the given colours.
inline void writeQuadrantPng(const std::filesystem::path& file, int width, int height, int channels,
                             const Rgba quadrant[4]) {
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgba& c = quadrant[(y >= height / 2 ? 2 : 0) + (x >= width / 2 ? 1 : 0)];
      pixels.insert(pixels.end(), {c.r, c.g, c.b});
      if (channels == 4) pixels.push_back(c.a);
    }
  }
  writePng(file.string(), width, height, channels, pixels.data());
}

// The same quadrants as a BMP: 24-bit (stored B, G, R with rows padded to 4 bytes)
// or 8-bit palettised.
inline void writeQuadrantBmp(const std::filesystem::path& file, int width, int height, int depth,
                             const Rgba quadrant[4]) {
  SDL_Surface* s = depth == 8 ? SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 8, 0, 0, 0, 0)
                              : SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 24, 0xff0000,
                                                     0x00ff00, 0x0000ff, 0);
  if (depth == 8) {
    SDL_Color colours[4];
    for (int n = 0; n < 4; ++n) colours[n] = {quadrant[n].r, quadrant[n].g, quadrant[n].b, 0};
    SDL_SetColors(s, colours, 0, 4);
  }
  for (int n = 0; n < 4; ++n) {
    SDL_Rect part{static_cast<Sint16>(n % 2 ? width / 2 : 0),
                  static_cast<Sint16>(n / 2 ? height / 2 : 0), static_cast<Uint16>(width / 2),
                  static_cast<Uint16>(height / 2)};
    const Uint32 value = depth == 8
                             ? static_cast<Uint32>(n)
                             : SDL_MapRGB(s->format, quadrant[n].r, quadrant[n].g, quadrant[n].b);
    SDL_FillRect(s, &part, value);
  }
  SDL_SaveBMP(s, file.c_str());
  SDL_FreeSurface(s);
}

// An image of 0 x 0 pixels: a bare TGA header (SDL_image picks TGA by the name's
// extension and accepts empty images; its PNG and BMP readers refuse them).
inline void writeEmptyTga(const std::filesystem::path& file) {
  const std::uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 24, 0};
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(header), 18);
}

}  // namespace inkfly::test
