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

#include "highscores/ScoreEntry.h"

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
ScoreSet parseScoreFile(const std::uint8_t* bytes, std::size_t size);

// The bytes of a score file holding `entries`, best first.
std::vector<std::uint8_t> encodeScoreFile(const ScoreSet& entries);

// The first kMaxScoreFileBytes of the file at `path` (all of it when smaller);
// nothing when it cannot be opened or read.
std::vector<std::uint8_t> readScoreFile(const std::string& path);

// Replaces the file at `path` with `bytes` so that no moment leaves a half-written
// table: writes a temporary file beside it, flushes it to disk, renames it over `path`
// and flushes the directory. If any step fails, the old file stays as it was and the
// temporary file is removed; nothing is reported (the game saves silently). Where the
// directory does not exist, nothing is written. `beforeRename`, when given, runs
// between the written temporary file and the rename: tests use it to stand for the
// game dying at that moment. Returns whether `path` now holds `bytes`.
bool writeScoreFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
                    const std::function<void()>& beforeRename = {});

}  // namespace inkfly
