/*
 * Scores candidate points and picks one in a single pass, with a chance proportional to its score.
 * Both public picks share reservoirChoice and differ just in the weight they hand it. The scan
 * order and the one draw per candidate tie the result to the generator's state.
 */
#include "support/ReferenceSpawnPick.h"

#include <cmath>

#include "game/base/Random.h"
#include "game/solo/SoloMode.h"

namespace inkfly::test {

float referenceSpawnScore(const SoloMode& scene, float x, float y) {
  const float fx = x - scene.firefly->x;
  const float fy = y - scene.firefly->y;
  const float d = std::sqrt(fx * fx + fy * fy);
  if (d < 50.0f) return 0.0f;
  const float v = scene.flow->ink.valueAt(x, y);
  float inkTerm = 0.0f;
  // Falls from 1 at no ink to 0 at 0.01; negative ink scores higher, so v = -0.01 gives 2.
  if (v < 0.01f) inkTerm = 1.0f - 100.0f * v;
  float w = inkTerm + 0.01f * d;
  if (scene.balls.empty()) return w;
  float m = INFINITY;
  for (const auto& ball : scene.balls) {
    const Vector2 p = ball->position();
    const float bx = x - p.x;
    const float by = y - p.y;
    m = std::fmin(m, std::sqrt(bx * bx + by * by));
  }
  return w + 0.005f * m;
}

namespace {

template <class Weight>
Vector2 reservoirChoice(Weight weight) {
  Vector2 chosen{0.0f, 0.0f};
  float s = 0.0f;
  for (int x = 20; x <= 279; ++x) {
    for (int y = 20; y <= 204; ++y) {
      const float w = weight(static_cast<float>(x), static_cast<float>(y));
      s += w;
      const int r = inkfly::rand();
      // The strict comparison never takes a zero weight, though its draw is still spent; if all
      // weights are zero, (0, 0) is returned.
      if ((static_cast<float>(r) * s) / 32767.0f < w) {
        chosen = {static_cast<float>(x), static_cast<float>(y)};
      }
    }
  }
  return chosen;
}

}  // namespace

Vector2 referencePickSpawnPoint(const SoloMode& scene) {
  return reservoirChoice([&](float x, float y) { return referenceSpawnScore(scene, x, y); });
}

Vector2 referencePickWithWeights(float (*weight)(float x, float y)) {
  return reservoirChoice(weight);
}

}  // namespace inkfly::test
