/*
 * Reads a file into memory chunk by chunk; a failure returns an error string and no bytes, while
 * an empty file succeeds with neither.
 */
#include "draw/MediaFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "game/base/RegularFile.h"

namespace inkfly {

MediaFile readMediaFile(const std::string& path) {
  MediaFile media;
  RegularFile file = RegularFile::openForReading(path);
  if (!file.isOpen()) {
    media.error = file.error();
    return media;
  }
  if (file.size() < 0 || static_cast<std::uint64_t>(file.size()) > kMaxMediaBytes) {
    media.error = "larger than " + std::to_string(kMaxMediaBytes >> 20) + " MiB";
    return media;
  }
  // Read to the end rather than to the size seen at opening: the file may change.
  constexpr std::size_t kChunk = std::size_t{64} << 10;
  for (;;) {
    const std::size_t start = media.bytes.size();
    if (start >= kMaxMediaBytes) {
      media.error = "larger than " + std::to_string(kMaxMediaBytes >> 20) + " MiB";
      media.bytes.clear();
      return media;
    }
    // Room for a full chunk, trimmed after the read: 100 bytes take the size from 0 to 65536 to
    // 100.
    media.bytes.resize(start + kChunk);
    const ssize_t got = ::read(file.fd(), media.bytes.data() + start, kChunk);
    if (got < 0 && errno == EINTR) {
      // Without this the unfilled chunk's zeros would stay in the data, since the next start is
      // the size.
      media.bytes.resize(start);
      continue;
    }
    if (got < 0) {
      media.error = std::strerror(errno);
      media.bytes.clear();
      return media;
    }
    media.bytes.resize(start + static_cast<std::size_t>(got));
    // Only 0 marks the end; a short read goes round again.
    if (got == 0) return media;
  }
}

}  // namespace inkfly
