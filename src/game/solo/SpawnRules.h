#pragma once

// Where new balls may appear and how each candidate point is weighed (see
// SoloMode::spawnScore and SpawnWeights).

namespace inkfly {

// The candidates: every whole-unit point of the play area, x outer, y inner, both
// ascending (260 x 185 = 48,100 points).
constexpr int kSpawnLeft = 20, kSpawnRight = 279;  // candidate x, inclusive
constexpr int kSpawnBottom = 20, kSpawnTop = 204;  // candidate y, inclusive
constexpr int kSpawnColumns = kSpawnRight - kSpawnLeft + 1;
constexpr int kSpawnRows = kSpawnTop - kSpawnBottom + 1;
constexpr int kSpawnCandidates = kSpawnColumns * kSpawnRows;

// The weight: 0 within kSpawnKeepOff of the firefly; else (1 - 100 v if the ink v is
// below kWeightInkBelow) + kWeightPerDistance * the distance to the firefly, and
// kWeightPerBallDistance * the distance to the nearest ball when there are balls.
constexpr float kSpawnKeepOff = 50.0f;
constexpr float kWeightInkBelow = 0.01f;
constexpr float kWeightPerDistance = 0.01f;
constexpr float kWeightPerBallDistance = 0.005f;

}  // namespace inkfly
