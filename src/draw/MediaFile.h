#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace inkfly {

// The bytes of a file of media/ (a sprite, the menu font), read the way the game reads
// its own files: opened without blocking and only if it is a regular file, so that a
// FIFO or a device put there can never hang the start-up in open() (where even the quit
// signals would wait). Images and fonts are then decoded from memory.
struct MediaFile {
  std::vector<std::uint8_t> bytes;
  std::string error;  // why it could not be read ("No such file or directory"); empty if read
};

// Reads `path` whole; files over kMaxMediaBytes are refused, so a damaged media/ never
// decides how much is allocated.
MediaFile readMediaFile(const std::string& path);

inline constexpr std::size_t kMaxMediaBytes = std::size_t{64} << 20;

}  // namespace inkfly
