#pragma once

// Names of ball kinds, for tests that check what a wave released.

#include <string>
#include <vector>

#include "game/balls/HornBall.h"
#include "game/balls/MetalBall.h"
#include "game/balls/RocketBall.h"
#include "game/balls/Spark.h"
#include "game/balls/SpinBall.h"
#include "game/balls/VortexBall.h"
#include "game/solo/SoloMode.h"

namespace inkfly::test {

inline std::string kindOf(const Ball& ball) {
  if (dynamic_cast<const MetalBall*>(&ball)) return "metal";
  if (dynamic_cast<const SpinBall*>(&ball)) return "spin";
  if (dynamic_cast<const RocketBall*>(&ball)) return "rocket";
  if (dynamic_cast<const HornBall*>(&ball)) return "horn";
  if (dynamic_cast<const VortexBall*>(&ball)) return "vortex";
  if (dynamic_cast<const Spark*>(&ball)) return "spark";
  return "other";
}

// The kinds of the scene's balls in list order.
inline std::vector<std::string> kindsOf(const SoloMode& scene) {
  std::vector<std::string> kinds;
  for (const auto& ball : scene.balls) kinds.push_back(kindOf(*ball));
  return kinds;
}

}  // namespace inkfly::test
