#pragma once

// The game keeps its files under "scores/" relative to the working directory, so file
// tests run inside a fresh temporary directory and return to the old one afterwards.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace inkfly::test {

class ScratchDirectory {
 public:
  // `withScores`: whether the directory gets its own empty "scores/".
  explicit ScratchDirectory(bool withScores = true) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir_.path());
    if (withScores) std::filesystem::create_directory("scores");
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

 private:
  std::filesystem::path previous_;
  TempDir dir_;  // removed after the working directory has left it
};

using Bytes = std::vector<std::uint8_t>;

inline Bytes readBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::filesystem::path& file, const Bytes& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

// Little-endian bytes of a 32-bit value, written out by hand for expected files.
inline Bytes le32(std::uint32_t v) {
  return {std::uint8_t(v & 0xff), std::uint8_t((v >> 8) & 0xff), std::uint8_t((v >> 16) & 0xff),
          std::uint8_t((v >> 24) & 0xff)};
}

inline Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

}  // namespace inkfly::test
