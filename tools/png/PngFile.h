#pragma once

// Writing PNG files, for the sprite generator and the tests' images. The game itself
// only reads images (through SDL_image); writing goes through libpng, compressed.

#include <cstdint>
#include <string>

namespace inkfly {

// Writes `width` x `height` pixels of `channels` bytes each (3: R, G, B; 4: R, G, B,
// A with straight alpha), rows tightly packed, first row at the top of the image, as
// an 8-bit PNG at `path`. On failure returns false and, if `error` is given, says why.
bool writePng(const std::string& path, int width, int height, int channels,
              const std::uint8_t* pixels, std::string* error = nullptr);

}  // namespace inkfly
