#pragma once

// The byte order of the game's files. Replay and score files are little-endian on
// every host, so values are taken apart and put together byte by byte with shifts,
// never by copying a host integer's memory.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace inkfly {

inline void encodeUint32(std::uint32_t value, std::uint8_t* out) {
  out[0] = static_cast<std::uint8_t>(value);
  out[1] = static_cast<std::uint8_t>(value >> 8);
  out[2] = static_cast<std::uint8_t>(value >> 16);
  out[3] = static_cast<std::uint8_t>(value >> 24);
}

inline std::uint32_t decodeUint32(const std::uint8_t* in) {
  return static_cast<std::uint32_t>(in[0]) | static_cast<std::uint32_t>(in[1]) << 8 |
         static_cast<std::uint32_t>(in[2]) << 16 | static_cast<std::uint32_t>(in[3]) << 24;
}

// Signed fields are two's complement of the same 32 bits; the casts are exact in C++20.
inline void encodeInt32(std::int32_t value, std::uint8_t* out) {
  encodeUint32(static_cast<std::uint32_t>(value), out);
}
inline std::int32_t decodeInt32(const std::uint8_t* in) {
  return static_cast<std::int32_t>(decodeUint32(in));
}

// Floats are stored as their IEEE 754 single-precision bit pattern.
inline void encodeFloat(float value, std::uint8_t* out) {
  encodeUint32(std::bit_cast<std::uint32_t>(value), out);
}
inline float decodeFloat(const std::uint8_t* in) { return std::bit_cast<float>(decodeUint32(in)); }

// Reads four bytes into `value`. Returns false, leaving `value` alone, when fewer
// than four bytes were left: a value cut off by the end of a file is not read.
inline bool readUint32(std::FILE* stream, std::uint32_t& value) {
  std::uint8_t bytes[4];
  if (std::fread(bytes, 1, 4, stream) != 4) return false;
  value = decodeUint32(bytes);
  return true;
}

}  // namespace inkfly
