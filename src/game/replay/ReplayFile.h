#pragma once

// Replay files: where a game's recording lives and how a live game picks its seed.
//
// The file holds, little-endian and without padding:
//   offset 0        int32    the seed the game passed to srand at its start
//   offset 4        int32    N, the number of steering records that follow
//   offset 8 + 8i   float32  x of the steering of step i (i = 0 .. N - 1)
//   offset 12 + 8i  float32  y of the steering of step i
// so a recording of N steps is 8 + 8N bytes long. Nothing else: no magic number, no
// version, no checksum. Old files must keep playing, so this layout never changes.

#include <cstdint>
#include <string>

namespace inkfly {

// "scores/replay-<seed>.dat", the seed as an unsigned decimal without padding. The
// one naming rule: the recorder's file, the score entry's replayPath() and the table's
// clean-up all go through it.
std::string replayFileName(std::uint32_t seed);

// The seed of a new live game: the first of clockSeconds, clockSeconds + 1, ...
// (wrapping at 2^32) whose replay file does not exist yet. Two games started in the
// same second would otherwise share a seed and the second would overwrite the first
// one's recording. The game seeds the generator with it, names its replay after it and
// writes it into the file.
std::uint32_t chooseLiveSeed(std::uint32_t clockSeconds);

// Removes the replay file `name` of an entry that left the score table, unless a game
// is recording it right now (its recorder holds the file's lock; see ReplayRecorder):
// a game that took the free name of a replay gone missing must keep its recording.
// Only a regular file is removed; anything else under the name is not the game's and
// is left alone. Returns whether the file is gone (true too when there was none).
bool removeReplayFile(const std::string& name);

}  // namespace inkfly
