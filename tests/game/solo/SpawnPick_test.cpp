// Where new balls appear: the weights, the reservoir pick and its draws, the markers.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/balls/InkRing.h"
#include "game/balls/MetalBall.h"
#include "game/base/Random.h"
#include "support/ReferenceSpawnPick.h"
#include "support/SoloFixture.h"

namespace inkfly {
namespace {

using test::bareField;
using test::paint;

// The sums fix the weight: a base of 1 unless the ink is positive, 0.01 per unit from the firefly,
// 100 times the depth of negative ink, and 0.005 per unit to the nearest ball. Nearer than 50
// units the whole weight is 0.
TEST(SpawnScore, WeighsDistanceFromTheFireflyNegativeInkAndTheNearestBall) {
  auto scene = bareField();                            // firefly at (150, 112)
  EXPECT_EQ(scene->spawnScore(150, 161), 0.0f);        // 49 away
  EXPECT_FLOAT_EQ(scene->spawnScore(150, 162), 1.5f);  // 50 away: 1 + 0.5, no ball term
  EXPECT_FLOAT_EQ(scene->spawnScore(150, 192), 1.8f);  // 80 away
  scene->flow->ink.setAt(150, 192, -0.02f);
  EXPECT_FLOAT_EQ(scene->spawnScore(150, 192), 3.8f);  // 1 + 2 + 0.8
  scene->flow->ink.setAt(150, 192, 0.01f);
  EXPECT_FLOAT_EQ(scene->spawnScore(150, 192), 0.8f);  // positive ink: distance only
  scene->balls.push_back(std::make_unique<MetalBall>(150.0f, 172.0f, 1.0f));
  scene->balls.push_back(std::make_unique<MetalBall>(190.0f, 192.0f, 1.0f));
  EXPECT_FLOAT_EQ(scene->spawnScore(150, 192), 0.8f + 0.005f * 20);  // the nearer ball
}

TEST(PickSpawnPoint, MatchesThePlainPickAndMakesOneDrawPerCandidate) {
  auto scene = bareField(11);
  paint(*scene, 220, 60, 10, -0.3f);
  paint(*scene, 60, 180, 10, 0.3f);
  for (int n = 0; n < 4; ++n) {
    SCOPED_TRACE(n);
    // Both picks need the same starting state, so srand rewinds the generator after the reference
    // has run. Comparing the end states catches a wrong number of draws even where the points
    // agree by luck.
    const std::uint32_t before = randState();
    const Vector2 expected = test::referencePickSpawnPoint(*scene);
    const std::uint32_t after = randState();
    srand(before);
    const Vector2 picked = scene->pickSpawnPoint();
    EXPECT_EQ(picked.x, expected.x);
    EXPECT_EQ(picked.y, expected.y);
    EXPECT_EQ(randState(), after);
    // The 48100 draws hold for all four rounds though each has one ball more, so the number of
    // draws must not depend on balls or weights.
    srand(before);
    for (int k = 0; k < 48100; ++k) inkfly::rand();
    EXPECT_EQ(randState(), after);
    // Each pick adds a ball, which weighs in the next.
    scene->balls.push_back(std::make_unique<MetalBall>(picked.x, picked.y, 1.0f));
  }
}

// The patch reaches 20 each way, about 28 at its corners, so it lies inside the barred circle.
// Were its points let in, each would weigh about 10000 and they would win nearly every pick.
TEST(PickSpawnPoint, NeverPicksWithin50OfTheFireflyHoweverNegativeTheInkThere) {
  for (std::uint32_t seed = 1; seed <= 6; ++seed) {
    auto scene = bareField(seed);
    scene->firefly->x = 40.0f + 35 * seed;
    scene->firefly->y = 60.0f + 15 * seed;
    paint(*scene, scene->firefly->x, scene->firefly->y, 20, -100.0f);
    const Vector2 p = scene->pickSpawnPoint();
    EXPECT_GE(std::hypot(p.x - scene->firefly->x, p.y - scene->firefly->y), 50.0f) << seed;
  }
}

TEST(PickSpawnPoint, PrefersNegativeInk) {
  // A 21 x 21 patch far from the firefly; over ten seeds, count the picks in it with
  // and without the balls' ink there.
  auto inPatch = [](Vector2 p) { return std::fabs(p.x - 240) <= 10 && std::fabs(p.y - 50) <= 10; };
  int dryHits = 0, inkedHits = 0;
  for (std::uint32_t seed = 1; seed <= 10; ++seed) {
    auto dry = bareField(seed);
    dryHits += inPatch(dry->pickSpawnPoint());
    auto inked = bareField(seed);
    paint(*inked, 240, 50, 10, -5.0f);  // weight 501 a point there, about 2 elsewhere
    inkedHits += inPatch(inked->pickSpawnPoint());
  }
  // The patch has 441 of the 48100 points, about 1% of the dry weight, so some 0.1 hits in ten
  // picks. Inked it weighs 441 x 501, about 221000, against at most some 96000 elsewhere: about 7
  // hits. The bounds leave room for chance.
  EXPECT_LE(dryHits, 2);
  EXPECT_GE(inkedHits, 5);  // about 70% of the total weight
}

// The amounts follow -(total + 100) / 40, capped at 0: a total of 40 gives -140 / 40 = -3.5.
// Without the cap -250 would give +3.75, ink of the opposite sign.
TEST(AddSpawnMarker, IsStrongerTheMoreInkThePlayerPutInAndDryFromMinus100) {
  const struct {
    float total, amount;
  } cases[] = {{0.0f, -2.5f}, {40.0f, -3.5f}, {-60.0f, -1.0f}, {-100.0f, 0.0f}, {-250.0f, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.total);
    auto scene = bareField();
    scene->flow->ink.total = c.total;
    scene->addSpawnMarker(70.0f, 80.0f);
    ASSERT_EQ(scene->effects.size(), 1u);
    auto* ring = dynamic_cast<InkRing*>(scene->effects.front().get());
    ASSERT_NE(ring, nullptr);
    EXPECT_FLOAT_EQ(ring->amount, c.amount);
    EXPECT_EQ(ring->x, 70.0f);
    EXPECT_EQ(ring->duration, 0.2f);
    EXPECT_EQ(ring->radius, 15.0f);
    EXPECT_EQ(ring->steps, 5);
  }
}

// The reference sees only the first ball, so spawnMetalBall must pick before it appends; the new
// ball in the list would already change the weights.
TEST(SpawnBall, PicksMarksThenAppendsAWaitingBallThere) {
  auto scene = bareField(4);
  scene->balls.push_back(std::make_unique<MetalBall>(30.0f, 30.0f, 1.0f));
  const std::uint32_t before = randState();
  const Vector2 expected = test::referencePickSpawnPoint(*scene);
  srand(before);
  scene->spawnMetalBall(1.0f);
  ASSERT_EQ(scene->balls.size(), 2u);
  const Ball& ball = *scene->balls.back();
  EXPECT_EQ(ball.x, expected.x);
  EXPECT_EQ(ball.y, expected.y);
  EXPECT_EQ(ball.delay, 0.3f);
  EXPECT_EQ(ball.age(), 0.0f);
  ASSERT_EQ(scene->effects.size(), 1u);
  EXPECT_EQ(dynamic_cast<InkRing&>(*scene->effects.front()).x, expected.x);
}

}  // namespace
}  // namespace inkfly
