// The fast spawn pick against the plain one, on every instruction-set path the
// processor has: for many generator states, ink fields and ball layouts, both must
// choose the same point and leave the generator in the same state.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "game/balls/MetalBall.h"
#include "game/base/Random.h"
#include "game/solo/SpawnKernels.h"
#include "game/solo/SpawnRules.h"
#include "game/solo/SpawnWeights.h"
#include "support/ReferenceSpawnPick.h"
#include "support/SimdPaths.h"
#include "support/SoloFixture.h"

namespace inkfly {
namespace {

using test::paint;

struct PickOutcome {
  Vector2 point;
  std::uint32_t state;  // the generator's, after the pick
};

::testing::AssertionResult samePick(const PickOutcome& fast, const PickOutcome& plain) {
  if (fast.point.x == plain.point.x && fast.point.y == plain.point.y && fast.state == plain.state) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "fast pick (" << fast.point.x << ", " << fast.point.y << ") leaves state " << fast.state
         << "; plain pick (" << plain.point.x << ", " << plain.point.y << ") leaves state "
         << plain.state;
}

PickOutcome plainPick(const SoloMode& scene, std::uint32_t state) {
  srand(state);
  const Vector2 point = test::referencePickSpawnPoint(scene);
  return {point, randState()};
}

PickOutcome fastPick(SoloMode& scene, std::uint32_t state) {
  srand(state);
  const Vector2 point = scene.pickSpawnPoint();
  return {point, randState()};
}

// An ink value for every cell from a hash of its place: both signs, magnitudes from
// 1e-30 to 10, and now and then exactly 0, -0, 0.01 (the ink term's threshold) or the
// float just below it.
float hashedInk(int i, int j) {
  std::uint32_t h =
      static_cast<std::uint32_t>(i) * 0x9E3779B1u ^ static_cast<std::uint32_t>(j) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  switch (h % 16) {
    case 0:
      return 0.0f;
    case 1:
      return -0.0f;
    case 2:
      return 0.01f;
    case 3:
      return 0.0099999998f;
    default:
      break;
  }
  const float magnitude = static_cast<float>((h >> 8) % 1000) / 100.0f;  // 0 .. 9.99
  const float scale = (h & 16) ? 1.0f : 1e-30f;
  return (h & 32 ? -magnitude : magnitude) * scale;
}

void fillHashedInk(SoloMode& scene) {
  FloatGrid& value = scene.flow->ink.value;
  for (int i = 0; i < value.nx(); ++i) {
    for (int j = 0; j < value.ny(); ++j) value[i][j] = hashedInk(i, j);
  }
}

// `count` balls spread over the field, and a few placed to make ties and far-away
// distances: two on the same point, one on a candidate point exactly, one off the
// field (sparks are never held to the play area).
void addBalls(SoloMode& scene, int count) {
  for (int n = 0; n < count; ++n) {
    float x = 25.0f + 47.3f * static_cast<float>(n % 6);
    float y = 31.0f + 37.9f * static_cast<float>(n / 6);
    if (n == 1) x = 25.0f, y = 31.0f;   // the same point as ball 0
    if (n == 2) x = 120.0f, y = 60.0f;  // a candidate point
    if (n == 3) x = -40.5f, y = 300.25f;
    scene.balls.push_back(std::make_unique<MetalBall>(x, y, 1.0f));
  }
}

void placeFirefly(SoloMode& scene, float x, float y) {
  scene.firefly->x = x;
  scene.firefly->y = y;
}

struct Field {
  const char* name;
  void (*prepare)(SoloMode& scene);
};

const Field kFields[] = {
    {"EmptyFieldNoBalls", [](SoloMode&) {}},
    {"InkPatchesOfBothSigns",
     [](SoloMode& s) {
       paint(s, 220, 60, 10, -0.3f);
       paint(s, 60, 180, 10, 0.3f);
     }},
    {"HashedInkEverywhere", [](SoloMode& s) { fillHashedInk(s); }},
    {"HugeNegativeInk",  // weights near a million: the running sums lose their low bits
     [](SoloMode& s) {
       paint(s, 150, 112, 60, -1e4f);
       addBalls(s, 3);
     }},
    {"FireflyInTheBottomLeftCorner",
     [](SoloMode& s) {
       placeFirefly(s, 20.0f, 20.0f);
       fillHashedInk(s);
       addBalls(s, 5);
     }},
    {"FireflyAtTheRightEdge",
     [](SoloMode& s) {
       placeFirefly(s, 279.0f, 112.5f);
       addBalls(s, 1);
     }},
    {"FiveBalls", [](SoloMode& s) { addBalls(s, 5); }},
    {"TwentyBallsAndInk",
     [](SoloMode& s) {
       fillHashedInk(s);
       addBalls(s, 20);
     }},
};

const std::uint32_t kStates[] = {0u, 1u, 12345u, 0x9E3779B9u, 0xFFFFFFFFu};

// The first candidate whose fast weight differs bitwise from the plain one, or none.
::testing::AssertionResult sameWeights(SpawnWeights& weights, const SoloMode& scene) {
  for (int x = kSpawnLeft; x <= kSpawnRight; ++x) {
    for (int y = kSpawnBottom; y <= kSpawnTop; ++y) {
      const float fast = weights.weights()[(x - kSpawnLeft) * kSpawnRows + (y - kSpawnBottom)];
      const float plain =
          test::referenceSpawnScore(scene, static_cast<float>(x), static_cast<float>(y));
      if (std::memcmp(&fast, &plain, sizeof fast) != 0) {
        return ::testing::AssertionFailure()
               << "weight of (" << x << ", " << y << "): fast " << fast << ", plain " << plain;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

class FastSpawnPick : public ::testing::TestWithParam<SimdPath> {};

// The weights bit for bit (a weight a rounding off seldom changes the point chosen),
// then the choice itself.
TEST_P(FastSpawnPick, ChoosesThePlainPicksPointAndLeavesTheGeneratorWhereItDoes) {
  ScopedSimdPath use(GetParam());
  for (const Field& field : kFields) {
    auto scene = test::bareField();
    field.prepare(*scene);
    SpawnWeights weights;
    weights.weigh(*scene);
    EXPECT_TRUE(sameWeights(weights, *scene)) << field.name;
    for (const std::uint32_t state : kStates) {
      SCOPED_TRACE(std::string(field.name) + ", state " + std::to_string(state));
      EXPECT_TRUE(samePick(fastPick(*scene, state), plainPick(*scene, state)));
    }
  }
}

TEST_P(FastSpawnPick, WithEveryWeightZeroChoosesNothingAfterOneDrawPerCandidate) {
  ScopedSimdPath use(GetParam());
  auto scene = test::bareField();
  SpawnWeights weights;
  weights.weigh(*scene);
  std::fill(weights.weights(), weights.weights() + kSpawnCandidates, 0.0f);
  weights.sumWeights();
  for (const std::uint32_t state : kStates) {
    SCOPED_TRACE(state);
    srand(state);
    const PickOutcome fast{weights.pick(), randState()};
    srand(state);
    const Vector2 point = test::referencePickWithWeights([](float, float) { return 0.0f; });
    EXPECT_TRUE(samePick(fast, {point, randState()}));
    EXPECT_EQ(fast.point.x, 0.0f);
    EXPECT_EQ(fast.point.y, 0.0f);
  }
}

// A comparison that cannot fail proves nothing: with the weight of the point the
// plain pick chooses set to 0, the fast pick must choose another, and the comparison
// must say so.
TEST_P(FastSpawnPick, ComparisonFailsWhenTheChosenPointsWeightIsChanged) {
  ScopedSimdPath use(GetParam());
  auto scene = test::bareField();
  fillHashedInk(*scene);
  addBalls(*scene, 5);
  const std::uint32_t state = 777u;
  const PickOutcome plain = plainPick(*scene, state);

  SpawnWeights weights;
  weights.weigh(*scene);
  srand(state);
  EXPECT_TRUE(samePick({weights.pick(), randState()}, plain));  // as weighed: the same

  const int chosen = (static_cast<int>(plain.point.x) - kSpawnLeft) * kSpawnRows +
                     (static_cast<int>(plain.point.y) - kSpawnBottom);
  weights.weights()[chosen] = 0.0f;
  weights.sumWeights();
  srand(state);
  EXPECT_FALSE(samePick({weights.pick(), randState()}, plain));
}

TEST(GeneratorJump, EqualsTheStepsMadeOneByOne) {
  for (const std::uint32_t steps : {0u, 1u, 2u, 7u, 8u, 48100u, 51u * 48100u}) {
    srand(0xDEADBEEFu);
    for (std::uint32_t n = 0; n < steps; ++n) inkfly::rand();
    EXPECT_EQ(generatorAfter(0xDEADBEEFu, steps), randState()) << steps;
  }
}

INSTANTIATE_TEST_SUITE_P(, FastSpawnPick, ::testing::ValuesIn(test::everyRunnablePath()),
                         [](const auto& info) { return std::string(simdPathName(info.param)); });

}  // namespace
}  // namespace inkfly
