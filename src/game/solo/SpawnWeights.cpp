/*
 * Turns a scene into one weight per candidate point, then draws points from those weights. weigh()
 * gathers the ink columns, ink rows and ball positions into flat arrays, has the kernel fill
 * weights_ from them and rebuilds sums_. pick() reads only those two arrays and the generator's
 * state, so it answers for the scene as last weighed, and sums_ must be rebuilt whenever weights_
 * changes.
 */
#include "game/solo/SpawnWeights.h"

#include <cstddef>

#include "game/base/Random.h"
#include "game/solo/SoloMode.h"
#include "game/solo/SpawnKernels.h"
#include "game/solo/SpawnRules.h"

namespace inkfly {

namespace {

// Balls on the field at once are usually far fewer; more only costs an allocation.
constexpr std::size_t kBallsReserved = 64;

}  // namespace

SpawnWeights::SpawnWeights()
    : weights_(kSpawnCandidates),
      sums_(kSpawnCandidates),
      inkColumns_(kSpawnColumns),
      inkRows_(kSpawnRows) {
  ballX_.reserve(kBallsReserved);
  ballY_.reserve(kBallsReserved);
}

void SpawnWeights::weigh(const SoloMode& scene) {
  // The cells holding the candidates, by the ink grid's own mapping (which puts a few
  // whole-unit points one cell short).
  const ScalarGrid& ink = scene.flow->ink;
  for (int c = 0; c < kSpawnColumns; ++c) {
    // These point into the ink grid's own storage, so they are good only for the kernel call
    // below; each weighing looks them up again.
    inkColumns_[static_cast<std::size_t>(c)] =
        ink.value[ink.cellX(static_cast<float>(kSpawnLeft + c))];
  }
  for (int r = 0; r < kSpawnRows; ++r) {
    inkRows_[static_cast<std::size_t>(r)] = ink.cellY(static_cast<float>(kSpawnBottom + r));
  }
  ballX_.clear();
  ballY_.clear();
  for (const auto& ball : scene.balls) {
    const Vector2 p = ball->position();
    ballX_.push_back(p.x);
    ballY_.push_back(p.y);
  }
  const SpawnField field{scene.firefly->x,
                         scene.firefly->y,
                         inkColumns_.data(),
                         inkRows_.data(),
                         ballX_.data(),
                         ballY_.data(),
                         static_cast<int>(ballX_.size())};
  spawnKernels().weigh(field, weights_.data());
  sumWeights();
}

void SpawnWeights::sumWeights() {
  float sum = 0.0f;
  for (std::size_t n = 0; n < weights_.size(); ++n) {
    sum += weights_[n];
    sums_[n] = sum;
  }
}

Vector2 SpawnWeights::pick() const {
  const std::uint32_t state = randState();
  const int n = spawnKernels().choose(weights_.data(), sums_.data(), kSpawnCandidates, state);
  // choose() gets the state by value, so the generator is moved on here, by one draw per candidate
  // even when none was chosen.
  srand(generatorAfter(state, kSpawnCandidates));
  if (n < 0) return {0.0f, 0.0f};
  // Undoes the x-major index: n = 184 is (20, 204), the top of the first column, and n = 185 is
  // (21, 20).
  return {static_cast<float>(kSpawnLeft + n / kSpawnRows),
          static_cast<float>(kSpawnBottom + n % kSpawnRows)};
}

}  // namespace inkfly
