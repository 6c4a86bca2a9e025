#pragma once

#include <cstdint>
#include <vector>

#include "game/base/Vector2.h"

namespace inkfly {

class SoloMode;

// The spawn pick, fast: the weights of all 48,100 candidates over flat arrays,
// vectorised (SpawnKernels), and the weighted reservoir choice with the game's
// generator, with exactly the draws and the point of the plain pick (see
// SoloMode::pickSpawnPoint).
//
// Weighing and picking are apart because a spark pair picks up to 51 times in one
// tick with nothing but the generator's state changing in between (the same balls,
// firefly and ink): it weighs once and picks many times.
class SpawnWeights {
 public:
  SpawnWeights();

  // Weighs every candidate for `scene` as it is now: its firefly, ink and balls.
  void weigh(const SoloMode& scene);
  // The choice among the candidates as last weighed: one draw of the game's generator
  // per candidate, 48,100 in all, and the candidate chosen last, or (0, 0) if none is.
  Vector2 pick() const;

  // The weights as last weighed, x-major: candidate (x, y) at
  // (x - kSpawnLeft) * kSpawnRows + (y - kSpawnBottom). A test that changes them calls
  // sumWeights() before picking.
  float* weights() { return weights_.data(); }
  void sumWeights();

  std::vector<float> weights_;  // x-major, see SpawnKernels::weigh
  // The running float sums of the weights in candidate order, each the sum before it
  // plus the candidate's weight: a chain of dependent additions that no order but
  // this one rounds the same way, made once per weighing.
  std::vector<float> sums_;
  std::vector<const float*> inkColumns_;  // not owned: columns of the scene's ink
  std::vector<std::int32_t> inkRows_;
  std::vector<float> ballX_;
  std::vector<float> ballY_;
};

}  // namespace inkfly
