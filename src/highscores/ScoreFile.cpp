#include "highscores/ScoreFile.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "replay/LittleEndian.h"

namespace inkfly {

namespace {

// Walks a score file's bytes by the reading rules of parseScoreFile.
class ByteReader {
 public:
  ByteReader(const std::uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}

  bool exhausted() const { return position_ == size_; }

  // The next 4-byte value; 0 when it is not wholly in the data (a cut value's bytes
  // are used up, so everything after it counts as 0 too).
  std::uint32_t next32() {
    if (size_ - position_ < 4) {
      position_ = size_;
      return 0;
    }
    std::uint32_t value = decodeUint32(bytes_ + position_);
    position_ += 4;
    return value;
  }

  // A name of `length` bytes, or of what remains when that is fewer; empty for a
  // length of 0 or less. Never allocates more than the data holds.
  std::string nextName(std::int32_t length) {
    if (length <= 0) return {};
    std::size_t take = std::min(static_cast<std::size_t>(length), size_ - position_);
    if (take == 0) return {};
    std::string name(reinterpret_cast<const char*>(bytes_ + position_), take);
    position_ += take;
    return name;
  }

 private:
  const std::uint8_t* bytes_;  // not owned: the caller's buffer
  std::size_t size_;
  std::size_t position_ = 0;
};

void append32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  std::uint8_t bytes[4];
  encodeUint32(value, bytes);
  out.insert(out.end(), bytes, bytes + 4);
}

bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Makes a rename inside `directory` survive a power cut. A failure is not reported:
// the new file is in place either way.
void syncDirectory(const std::filesystem::path& directory) {
  int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

ScoreSet parseScoreFile(const std::uint8_t* bytes, std::size_t size) {
  ScoreSet table;
  ByteReader in(bytes, size);
  std::int32_t count = static_cast<std::int32_t>(in.next32());
  for (std::int32_t i = 0; i < count; ++i) {
    if (in.exhausted()) {
      // This and every later record lie wholly beyond the end: each would be
      // {0, "", 0, 0}, and the table holds that entry once however many there are.
      table.insert(ScoreEntry{});
      break;
    }
    ScoreEntry entry;
    entry.score = static_cast<std::int32_t>(in.next32());
    entry.name = in.nextName(static_cast<std::int32_t>(in.next32()));
    entry.time = static_cast<std::int32_t>(in.next32());
    entry.seed = in.next32();
    table.insert(std::move(entry));
  }
  return table;
}

std::vector<std::uint8_t> encodeScoreFile(const ScoreSet& entries) {
  std::vector<std::uint8_t> out;
  append32(out, static_cast<std::uint32_t>(entries.size()));
  for (const ScoreEntry& entry : entries) {
    append32(out, static_cast<std::uint32_t>(entry.score));
    append32(out, static_cast<std::uint32_t>(entry.name.size()));
    out.insert(out.end(), entry.name.begin(), entry.name.end());
    append32(out, static_cast<std::uint32_t>(entry.time));
    append32(out, entry.seed);
  }
  return out;
}

std::vector<std::uint8_t> readScoreFile(const std::string& path) {
  SDL_RWops* in = SDL_RWFromFile(path.c_str(), "rb");
  if (!in) return {};
  // Read in chunks rather than by the size the file claims: the size may change, or
  // the "file" may be a pipe or a device that never ends.
  constexpr std::size_t kChunk = std::size_t{64} << 10;
  std::vector<std::uint8_t> bytes;
  while (bytes.size() < kMaxScoreFileBytes) {
    std::size_t start = bytes.size();
    std::size_t want = std::min(kChunk, kMaxScoreFileBytes - start);
    bytes.resize(start + want);
    int got = SDL_RWread(in, bytes.data() + start, 1, static_cast<int>(want));
    bytes.resize(start + static_cast<std::size_t>(std::max(got, 0)));
    if (got <= 0) break;
  }
  SDL_RWclose(in);
  return bytes;
}

bool writeScoreFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
                    const std::function<void()>& beforeRename) {
  // The temporary file lies in the same directory, so the rename cannot cross file
  // systems and replaces the old table in one step. The process id keeps two games
  // saving at once from writing into the same temporary file.
  const std::string temporary = path + ".tmp-" + std::to_string(::getpid());
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;  // no "scores" directory, or not writable: nothing written
  bool written = writeAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  written = ::close(fd) == 0 && written;
  if (!written) {
    std::remove(temporary.c_str());
    return false;
  }
  if (beforeRename) beforeRename();
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  std::filesystem::path directory = std::filesystem::path(path).parent_path();
  syncDirectory(directory.empty() ? std::filesystem::path(".") : directory);
  return true;
}

}  // namespace inkfly
