#pragma once

// Small one-player games for tests, the player still unless a script steers.

#include <cstdint>
#include <memory>

#include "game/solo/SoloMode.h"
#include "support/SteeringScript.h"

namespace inkfly::test {

// A new game as the player would start it (level 1, the start ring), steered by `script`.
inline std::unique_ptr<SoloMode> newGame(
    std::uint32_t seed, SteeringScript::Script script = [](int) { return Steering{}; }) {
  return std::make_unique<SoloMode>(std::make_unique<SteeringScript>(std::move(script)), seed);
}

// A bare field for testing balls and effects: no level, no start ring, and a firefly
// that no ink can hit, still at the start point.
inline std::unique_ptr<SoloMode> bareField(std::uint32_t seed = 1) {
  auto scene = newGame(seed);
  scene->level.reset();
  scene->effects.clear();
  scene->hitTimer = 1e9f;
  return scene;
}

// Sets every cell of the square of half-side `half` around (x, y) to `value`, with the
// ink total following, so the ink step keeps it.
inline void paint(SoloMode& scene, float x, float y, int half, float value) {
  for (int dx = -half; dx <= half; ++dx) {
    for (int dy = -half; dy <= half; ++dy) scene.flow->ink.setAt(x + dx, y + dy, value);
  }
}

}  // namespace inkfly::test
