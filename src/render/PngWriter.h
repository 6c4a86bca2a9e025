#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace inkfly {

// A minimal PNG encoder for the sprite generator and the tests' images: 8-bit RGB or
// RGBA, no filtering, the image data in stored (uncompressed) deflate blocks. Every
// decoder reads such files; they are only larger than compressed ones, which does
// not matter for 64 x 64 sprites.

// The PNG file for `width` x `height` pixels of `channels` bytes each (3: R, G, B;
// 4: R, G, B, A), rows tightly packed, first row at the top of the image.
std::vector<std::uint8_t> encodePng(int width, int height, int channels,
                                    const std::uint8_t* pixels);

// Writes encodePng's result to `path`; false if the file cannot be written.
bool writePng(const std::string& path, int width, int height, int channels,
              const std::uint8_t* pixels);

// The checksums the format needs: CRC-32 (ISO 3309, as in PNG chunks) and zlib's
// Adler-32. Each continues from `running` so that data can be fed in pieces.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t running = 0);
std::uint32_t adler32(const std::uint8_t* data, std::size_t size, std::uint32_t running = 1);

}  // namespace inkfly
