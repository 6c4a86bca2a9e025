#include "game/scores/ScoreFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <thread>

#include "game/base/LittleEndian.h"

namespace inkfly {

namespace {

// Walks a score file's bytes by the reading rules of parseScoreFile.
class ByteReader {
 public:
  ByteReader(const std::uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}

  bool exhausted() const { return position_ == size_; }

  // Whether a whole record (score, name length, name, time, seed) lies ahead.
  bool wholeRecordAhead() const {
    const std::size_t left = size_ - position_;
    if (left < 8) return false;
    const auto length = static_cast<std::int32_t>(decodeUint32(bytes_ + position_ + 4));
    const std::size_t name = length <= 0 ? 0 : static_cast<std::size_t>(length);
    return name <= left - 8 && left - 8 - name >= 8;
  }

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

}  // namespace

ScoreSet parseScoreFile(const std::uint8_t* bytes, std::size_t size, bool wholeFile) {
  ScoreSet table;
  ByteReader in(bytes, size);
  std::int32_t count = static_cast<std::int32_t>(in.next32());
  for (std::int32_t i = 0; i < count; ++i) {
    // The rest of a longer file was not read: what lies beyond these bytes is unknown.
    if (!wholeFile && !in.wholeRecordAhead()) break;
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
    // The game writes its tables best first, so a record usually goes at the end: the
    // hint makes that insertion take constant time (anywhere else it costs the usual
    // search, and the set is the same either way).
    table.insert(table.end(), std::move(entry));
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

ScoreFileRead readScoreFile(const std::string& path) {
  ScoreFileRead read;
  RegularFile file = RegularFile::openForReading(path);
  if (!file.isOpen()) {
    if (!file.missing()) read.problem = file.error();
    return read;
  }
  // Read in chunks rather than by the size the file claims: the file may grow or shrink
  // while it is read.
  constexpr std::size_t kChunk = std::size_t{64} << 10;
  while (read.bytes.size() < kMaxScoreFileBytes) {
    const std::size_t start = read.bytes.size();
    const std::size_t want = std::min(kChunk, kMaxScoreFileBytes - start);
    read.bytes.resize(start + want);
    const ssize_t got = ::read(file.fd(), read.bytes.data() + start, want);
    if (got < 0 && errno == EINTR) {
      read.bytes.resize(start);
      continue;
    }
    read.bytes.resize(start + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
    if (got < 0) {
      read.problem = std::strerror(errno);
      return read;
    }
    if (got == 0) break;
  }
  if (read.bytes.size() == kMaxScoreFileBytes) {
    // At the bound: one more byte tells whether the file goes on.
    std::uint8_t more = 0;
    ssize_t got;
    do {
      got = ::read(file.fd(), &more, 1);
    } while (got < 0 && errno == EINTR);
    if (got != 0) {
      read.whole = false;
      read.problem = "it holds more than the " + std::to_string(kMaxScoreFileBytes >> 20) +
                     " MiB the game reads";
    }
  }
  return read;
}

std::string scoreFileTarget(const std::string& path) { return replacedFileTarget(path); }

std::string scoreLockPath(const std::string& path) {
  const std::string target = replacedFileTarget(path);
  const std::filesystem::path table(target.empty() ? path : target);
  return (table.parent_path() / "scores.lock").string();
}

SaveOutcome writeScoreFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
                           const std::function<void()>& beforeRename) {
  return replaceFile(path, bytes, beforeRename);
}

ScoreFileLock::ScoreFileLock(const std::string& lockPath) {
  file_ = RegularFile::openForWriting(lockPath);
  // In a directory that cannot be written, a lock file left there earlier still locks;
  // the save itself will then fail and say why.
  if (!file_.isOpen() && !file_.missing()) {
    RegularFile existing = RegularFile::openForReading(lockPath);
    // A lock file that is not there keeps the first reason (no permission, say).
    if (!existing.missing()) file_ = std::move(existing);
  }
  if (!file_.isOpen()) {
    error_ = "cannot lock " + lockPath + " (" + file_.error() + ")";
    return;
  }
  constexpr int kRetryMs = 5;
  for (int waited = 0; waited <= kScoreLockWaitMs; waited += kRetryMs) {
    if (file_.tryLockExclusive()) {
      held_ = true;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kRetryMs));
  }
  error_ = lockPath + " stays locked by another game";
}

}  // namespace inkfly
