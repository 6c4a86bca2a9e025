#include "render/PngWriter.h"

#include <algorithm>
#include <array>
#include <fstream>

namespace inkfly {

namespace {

// A stored deflate block holds at most 65535 bytes (its length field is 16 bits).
constexpr std::size_t kStoredBlockMax = 65535;

const std::array<std::uint32_t, 256>& crcTable() {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

void putBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 24));
  out.push_back(static_cast<std::uint8_t>(value >> 16));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value));
}

// A chunk: length, type, data, and the CRC over type and data.
void putChunk(std::vector<std::uint8_t>& out, const char type[4],
              const std::vector<std::uint8_t>& data) {
  putBigEndian32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  putBigEndian32(out, crc32(out.data() + typeAt, out.size() - typeAt));
}

// The zlib stream of `raw`: header, stored blocks, Adler-32 of the raw bytes.
std::vector<std::uint8_t> zlibStored(const std::vector<std::uint8_t>& raw) {
  std::vector<std::uint8_t> out;
  out.push_back(0x78);  // deflate, 32 KB window
  out.push_back(0x01);  // no dictionary, fastest; makes the header a multiple of 31
  std::size_t at = 0;
  do {
    const std::size_t length = std::min(kStoredBlockMax, raw.size() - at);
    const bool last = at + length == raw.size();
    out.push_back(last ? 1 : 0);  // BFINAL, BTYPE 00 (stored), padded to the byte
    out.push_back(static_cast<std::uint8_t>(length));
    out.push_back(static_cast<std::uint8_t>(length >> 8));
    out.push_back(static_cast<std::uint8_t>(~length));
    out.push_back(static_cast<std::uint8_t>(~length >> 8));
    out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
               raw.begin() + static_cast<std::ptrdiff_t>(at + length));
    at += length;
  } while (at < raw.size());
  putBigEndian32(out, adler32(raw.data(), raw.size()));
  return out;
}

}  // namespace

std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t running) {
  std::uint32_t c = running ^ 0xffffffffu;
  for (std::size_t n = 0; n < size; ++n) c = crcTable()[(c ^ data[n]) & 0xff] ^ (c >> 8);
  return c ^ 0xffffffffu;
}

std::uint32_t adler32(const std::uint8_t* data, std::size_t size, std::uint32_t running) {
  constexpr std::uint32_t kModulus = 65521;  // the largest prime below 2^16
  std::uint32_t a = running & 0xffff;
  std::uint32_t b = running >> 16;
  for (std::size_t n = 0; n < size; ++n) {
    a = (a + data[n]) % kModulus;
    b = (b + a) % kModulus;
  }
  return (b << 16) | a;
}

std::vector<std::uint8_t> encodePng(int width, int height, int channels,
                                    const std::uint8_t* pixels) {
  static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<std::uint8_t> out(kSignature, kSignature + 8);

  std::vector<std::uint8_t> header;
  putBigEndian32(header, static_cast<std::uint32_t>(width));
  putBigEndian32(header, static_cast<std::uint32_t>(height));
  header.push_back(8);                      // bits per channel
  header.push_back(channels == 4 ? 6 : 2);  // colour type: RGBA or RGB
  header.push_back(0);                      // deflate
  header.push_back(0);                      // the one filter method
  header.push_back(0);                      // not interlaced
  putChunk(out, "IHDR", header);

  // Each row is preceded by its filter type, 0 (none).
  const std::size_t rowBytes = static_cast<std::size_t>(width) * channels;
  std::vector<std::uint8_t> raw;
  raw.reserve((rowBytes + 1) * height);
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    const std::uint8_t* row = pixels + y * rowBytes;
    raw.insert(raw.end(), row, row + rowBytes);
  }
  putChunk(out, "IDAT", zlibStored(raw));
  putChunk(out, "IEND", {});
  return out;
}

bool writePng(const std::string& path, int width, int height, int channels,
              const std::uint8_t* pixels) {
  const std::vector<std::uint8_t> file = encodePng(width, height, channels, pixels);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  return static_cast<bool>(out.flush());
}

}  // namespace inkfly
