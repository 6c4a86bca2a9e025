#include "game/solo/GameStats.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "game/balls/HornBall.h"
#include "game/balls/MetalBall.h"
#include "game/balls/RocketBall.h"
#include "game/balls/Spark.h"
#include "game/balls/SpinBall.h"
#include "game/balls/VortexBall.h"
#include "game/base/TimeStep.h"
#include "game/solo/SoloMode.h"

namespace inkfly {

BallKind ballKind(const Ball& ball) {
  if (dynamic_cast<const MetalBall*>(&ball) != nullptr) return BallKind::kMetal;
  if (dynamic_cast<const SpinBall*>(&ball) != nullptr) return BallKind::kSpin;
  if (dynamic_cast<const RocketBall*>(&ball) != nullptr) return BallKind::kRocket;
  if (dynamic_cast<const HornBall*>(&ball) != nullptr) return BallKind::kHorn;
  if (dynamic_cast<const VortexBall*>(&ball) != nullptr) return BallKind::kVortex;
  return BallKind::kSpark;
}

const char* kindName(BallKind kind) {
  constexpr const char* kNames[kBallKinds] = {"metal", "spin", "rocket", "horn", "vortex", "spark"};
  return kNames[static_cast<int>(kind)];
}

void GameStats::countRemoval(const Ball& ball) {
  const BallKind kind = ballKind(ball);
  if (kind == BallKind::kVortex && static_cast<const VortexBall&>(ball).done) {
    ++vortexCyclesEnded;
    return;
  }
  if (kind == BallKind::kSpark) {
    const Spark& spark = static_cast<const Spark&>(ball);
    // Of a pair that met, only the spark that met holds `met`; its partner then goes
    // alone, as the partner of a defused spark does.
    if (spark.met) ++sparkPairsMet;
    if (!spark.burstsOnDeath()) return;
    ++sparkPairsDefused;
  }
  ++killed[static_cast<int>(kind)];
}

void GameStats::endOfTick(const SoloMode& scene) {
  ++ticks;
  for (const auto& ball : scene.balls) {
    // age() is the active time in whole steps of kTimeStep, summed in float: rounding
    // its quotient gives the step count.
    const auto active = static_cast<std::int32_t>(std::lround(ball->age() / kTimeStep));
    std::int32_t& longest = longestActive[static_cast<int>(ballKind(*ball))];
    longest = std::max(longest, active);
  }
  // Within a tick the combo only grows after its first kill, so its value at the end
  // of the tick is the tick's highest.
  highestCombo = std::max(highestCombo, scene.combo);
  // While the firefly is dead the progression still moves past levels that release
  // nothing; those are not played.
  if (scene.level && !scene.dead) highestLevel = std::max(highestLevel, scene.levelNumber);
  if (scene.dead && hitTick == 0) {
    hitTick = ticks;
    // The hit comes before this tick's level progression, which may already have
    // moved on: the level of the hit is the one the previous tick ended on.
    levelAtHit = levelBefore;
  }
  levelBefore = scene.levelNumber;
  if (scene.isOver() && gameOverTick == 0) gameOverTick = ticks;
}

namespace {

void addByKind(std::ostringstream& out, const char* name,
               const std::array<std::int32_t, kBallKinds>& counts) {
  out << name << ":";
  for (int k = 0; k < kBallKinds; ++k) {
    out << (k == 0 ? " " : ", ") << kindName(static_cast<BallKind>(k)) << " " << counts[k];
  }
  out << "\n";
}

}  // namespace

std::string formatStats(const GameStats& stats) {
  std::ostringstream out;
  addByKind(out, "spawned", stats.spawned);
  addByKind(out, "killed by ink", stats.killed);
  addByKind(out, "longest active ticks", stats.longestActive);
  out << "vortex cycles ended: " << stats.vortexCyclesEnded << "\n";
  out << "spark pairs: made " << stats.sparkPairsMade << ", met " << stats.sparkPairsMet
      << ", defused " << stats.sparkPairsDefused << "\n";
  out << "links made: " << stats.linksMade << "\n";
  out << "rocket turns across pi: " << stats.rocketTurnsAcrossPi << "\n";
  out << "highest combo: " << stats.highestCombo << "\n";
  out << "highest level: " << stats.highestLevel << "\n";
  if (stats.hitTick > 0) {
    out << "firefly hit: tick " << stats.hitTick << " on level " << stats.levelAtHit << "\n";
  } else {
    out << "firefly hit: never\n";
  }
  if (stats.gameOverTick > 0) {
    out << "game over: tick " << stats.gameOverTick << "\n";
  } else {
    out << "game over: never\n";
  }
  return out.str();
}

}  // namespace inkfly
