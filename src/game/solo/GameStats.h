#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace inkfly {

class Ball;
class SoloMode;

// The kinds of ball, in the order the statistics list them.
enum class BallKind { kMetal, kSpin, kRocket, kHorn, kVortex, kSpark };
constexpr int kBallKinds = 6;

BallKind ballKind(const Ball& ball);
// "metal", "spin", "rocket", "horn", "vortex", "spark".
const char* kindName(BallKind kind);

// What happened in a one-player game, counted while it is played: for players (the
// replay runner's --stats) and to show which rules a recorded game goes through.
// Counting never changes the game: the simulation reads none of it, it draws no random
// number and the state hash leaves it out.
struct GameStats {
  std::int64_t ticks = 0;  // updates run
  std::array<std::int32_t, kBallKinds> spawned{};
  // Removed because the player's ink covered it: the kills that score and burst. A
  // vortex whose cycle ended and sparks that met or lost their partner are counted
  // apart.
  std::array<std::int32_t, kBallKinds> killed{};
  // The longest any ball of the kind was active, in ticks (a spark counts while it
  // has its partner), whether it was removed or is still there.
  std::array<std::int32_t, kBallKinds> longestActive{};
  std::int32_t vortexCyclesEnded = 0;  // vortices removed at the end of a whole cycle
  std::int32_t sparkPairsMade = 0;
  std::int32_t sparkPairsMet = 0;      // the two met and blew up
  std::int32_t sparkPairsDefused = 0;  // the player's ink destroyed one of the two
  std::int32_t linksMade = 0;
  // Ticks in which a rocket unwrapped its heading by a whole turn to turn the short
  // way across +-pi.
  std::int32_t rocketTurnsAcrossPi = 0;
  std::int32_t highestCombo = 1;
  std::int32_t highestLevel = 1;  // the highest level number reached alive
  std::int64_t hitTick = 0;       // the tick of the fatal hit; 0 if none
  std::int32_t levelAtHit = 0;    // the level being played when it came
  std::int64_t gameOverTick = 0;  // the tick in which the game ended; 0 if it did not

  // Called by the scene as the events happen.
  void countSpawn(BallKind kind) { ++spawned[static_cast<int>(kind)]; }
  void countSparkPair() { ++sparkPairsMade; }
  // For a ball the scene is removing, before it is deleted.
  void countRemoval(const Ball& ball);
  // At the end of every update, after everything the tick did.
  void endOfTick(const SoloMode& scene);

 private:
  std::int32_t levelBefore = 1;  // the level number the previous tick ended on
};

// The statistics as "name: value" lines, for the replay runner and the golden
// replays' list:
//     spawned: metal 12, spin 3, rocket 8, horn 1, vortex 2, spark 4
//     killed by ink: ...
//     longest active ticks: ...
//     vortex cycles ended: 1
//     spark pairs: made 2, met 1, defused 1
//     links made: 5
//     rocket turns across pi: 17
//     highest combo: 4
//     highest level: 9
//     firefly hit: tick 5230 on level 10     (or "never")
//     game over: tick 5261                   (or "never")
std::string formatStats(const GameStats& stats);

}  // namespace inkfly
