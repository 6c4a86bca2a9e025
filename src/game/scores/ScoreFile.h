#pragma once

// The score table's file, "scores/scores.dat". All integers 32-bit little-endian,
// no header, no gaps, no checksum:
//   record count (signed), then per record:
//   score (signed), L = byte length of name (signed), L bytes of name without a
//   terminator, time (signed seconds since 1970), seed.
// The records may come in any order; the table orders them itself.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/base/RegularFile.h"
#include "game/base/ReplaceFile.h"
#include "game/scores/ScoreEntry.h"

namespace inkfly {

// How much of a score file is read. Ten entries take a few hundred bytes; even ten
// names as long as an environment variable can be (128 KiB each on Linux) take 1.25
// MiB. A file that is larger (damaged, or not a score file) is read up to this bound
// and parsed as if it ended there, so its size never sets what is allocated.
constexpr std::size_t kMaxScoreFileBytes = std::size_t{4} << 20;

// Reads the entries out of a score file's bytes. The file may be damaged, cut short
// or hostile; nothing outside `bytes` is read and nothing is allocated beyond what
// `bytes` holds. The rules, for a file that does not hold what its fields claim:
// - A count of 0 or less: no entries.
// - A 4-byte value not wholly inside the file counts as 0; so a missing name length
//   gives an empty name, and a record lying wholly beyond the end becomes
//   {0, "", 0, 0}. All such records are one entry by the table's uniqueness, so the
//   reading stops at the end of the data (a count of 2^31 - 1 costs nothing) after
//   adding that entry once.
// - A negative name length gives an empty name; `time` follows right after the length.
// - A name length beyond the end of the file: the name takes the bytes that remain,
//   and the values after it count as 0.
// Those rules are for a file that ends where its bytes end. When `bytes` are only the
// start of a longer file (`wholeFile` false: a file larger than kMaxScoreFileBytes), a
// record that the end of `bytes` cuts is not the file's end but unread data, and the
// reading stops before it: only whole records become entries.
ScoreSet parseScoreFile(const std::uint8_t* bytes, std::size_t size, bool wholeFile = true);

// The bytes of a score file holding `entries`, best first.
std::vector<std::uint8_t> encodeScoreFile(const ScoreSet& entries);

// What reading a score file found.
struct ScoreFileRead {
  std::vector<std::uint8_t>
      bytes;  // the first kMaxScoreFileBytes of the file (all of it when smaller)
  // Whether `bytes` are the whole file; false when it is larger than the game reads.
  bool whole = true;
  // Why a file that is there could not be read whole ("not a regular file",
  // "Permission denied", or that it holds more than the game reads); empty when it was
  // read or when there is none. A table that was not read whole is never saved over:
  // that would throw away the entries that were not read.
  std::string problem;
};

// Reads the file at `path`. Only a regular file is read: it is opened without blocking
// and checked, so a FIFO (whose open would wait for a writer forever), a device or a
// directory under the name is refused.
ScoreFileRead readScoreFile(const std::string& path);

// Replaces the table's file at `path` with `bytes` (replaceFile: a temporary file
// beside it renamed over it, links followed, permission bits kept).
SaveOutcome writeScoreFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
                           const std::function<void()>& beforeRename = {});

// The file a save of `path` replaces: `path` itself or, when it is a symbolic link, the
// file at the end of its chain of links (a dangling link leads to the file it names).
// Empty for a loop of links.
std::string scoreFileTarget(const std::string& path);

// The lock file of the table at `path`: "scores.lock" in the directory of the file that
// a save really replaces, so that every game writing one table takes one lock, whether
// it reaches the table through its own scores/ directory or through a link to a table
// shared elsewhere. Beside `path` itself for a loop of links.
std::string scoreLockPath(const std::string& path);

// The lock that the games sharing a table take around reading, changing and
// saving it, so that two games finishing at once never lose each other's
// results: an exclusive flock on a lock file of its own (created empty when missing,
// never removed), held for as long as the object lives.
class ScoreFileLock {
 public:
  // Waits for the lock at most kScoreLockWaitMs: a save takes milliseconds, so a lock
  // held longer belongs to a game that has stopped, and the table is then not saved.
  explicit ScoreFileLock(const std::string& lockPath);
  bool held() const { return held_; }
  // Why the lock is not held: "scores/scores.lock: not a regular file", say.
  const std::string& error() const { return error_; }

 private:
  RegularFile file_;
  bool held_ = false;
  std::string error_;
};

constexpr int kScoreLockWaitMs = 5000;

}  // namespace inkfly
