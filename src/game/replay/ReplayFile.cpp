#include "game/replay/ReplayFile.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "game/base/RegularFile.h"

namespace inkfly {

std::string replayFileName(std::uint32_t seed) {
  return "scores/replay-" + std::to_string(seed) + ".dat";
}

namespace {

bool replayExists(std::uint32_t seed) {
  // A name that cannot even be looked up (a "scores" we may not search) counts as
  // free: the recorder could not create a file there either, and counting it as taken
  // would walk all 2^32 seeds.
  std::error_code error;
  return std::filesystem::exists(replayFileName(seed), error);
}

}  // namespace

std::uint32_t chooseLiveSeed(std::uint32_t clockSeconds) {
  std::uint32_t seed = clockSeconds;
  // Without a scores directory nothing exists and the clock's own second is taken.
  // Were every one of the 2^32 names taken, the clock's second is used as it was.
  do {
    if (!replayExists(seed)) return seed;
    ++seed;
  } while (seed != clockSeconds);
  return clockSeconds;
}

bool removeReplayFile(const std::string& name) {
  RegularFile file = RegularFile::openWithoutFollowing(name);
  if (!file.isOpen()) return file.missing();
  // The lock is held while the name is removed, and the name must still be this file's:
  // a recorder that claims the name now creates a new file, which stays.
  if (!file.tryLockExclusive() || !file.isNamedBy(name)) return false;
  return ::unlink(name.c_str()) == 0;
}

}  // namespace inkfly
