#pragma once

// The plain spawn pick, written straight from the game's rules, kept as the oracle
// for the shipped SoloMode::pickSpawnPoint(): any faster version must pick the same
// point and make the same draws, for every state.

#include "game/base/Vector2.h"

namespace inkfly {
class SoloMode;
}

namespace inkfly::test {

// The weight of candidate (x, y) in `scene`.
float referenceSpawnScore(const SoloMode& scene, float x, float y);

// The weighted reservoir choice over the 48,100 whole-unit points of the play area,
// x outer and y inner, both ascending; one draw of the game's generator per
// candidate; running sum S in float; the candidate is taken when (r * S) / 32767 < w.
Vector2 referencePickSpawnPoint(const SoloMode& scene);

// The same choice over the weights weight(x, y), whatever they are.
Vector2 referencePickWithWeights(float (*weight)(float x, float y));

}  // namespace inkfly::test
