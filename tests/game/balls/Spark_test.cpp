// Spark pairs: where they are made, how they meet, how the player defuses them, and
// that their partner references never dangle.

#include "game/balls/Spark.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/balls/InkRing.h"
#include "game/balls/MetalBall.h"
#include "game/base/Random.h"
#include "game/duel/Blast.h"
#include "support/SoloFixture.h"

namespace inkfly {
namespace {

using test::bareField;
using test::paint;

// Puts a pair into the scene's list, A first, both active.
std::pair<Spark*, Spark*> addPair(SoloMode& scene, float ax, float ay, float bx, float by) {
  auto [a, b] = Spark::makePair(ax, ay, bx, by);
  a->delay = b->delay = 0.0f;
  Spark* first = a.get();
  Spark* second = b.get();
  scene.balls.push_back(std::move(a));
  scene.balls.push_back(std::move(b));
  return {first, second};
}

template <typename T>
int countEffects(const SoloMode& scene) {
  int n = 0;
  for (const auto& effect : scene.effects) n += dynamic_cast<const T*>(effect.get()) != nullptr;
  return n;
}

// Advances the generator by `n` draws from `state` and returns where it ends.
std::uint32_t stateAfter(std::uint32_t state, long n) {
  const std::uint32_t saved = randState();
  srand(state);
  for (long k = 0; k < n; ++k) inkfly::rand();
  const std::uint32_t end = randState();
  srand(saved);
  return end;
}

TEST(Spark, APairIsMadeOnlyAtLeast150ApartWithAMarkerAtEachEnd) {
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    auto scene = bareField(seed);
    scene->spawnSparkPair(60.0f, 60.0f);
    ASSERT_EQ(scene->balls.size(), 2u);
    auto* a = dynamic_cast<Spark*>(scene->balls.front().get());
    auto* b = dynamic_cast<Spark*>(scene->balls.back().get());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->x, 60.0f);
    EXPECT_EQ(a->y, 60.0f);
    EXPECT_GE(std::hypot(b->x - 60.0f, b->y - 60.0f), 150.0f);
    EXPECT_EQ(a->partner, b);
    EXPECT_EQ(b->partner, a);
    EXPECT_EQ(a->delay, 0.3f);
    ASSERT_EQ(countEffects<InkRing>(*scene), 2);
    auto* second = dynamic_cast<InkRing*>(scene->effects.back().get());
    EXPECT_EQ(second->x, b->x);
    EXPECT_EQ(second->y, b->y);
  }
}

TEST(Spark, NoPairAndNoMarkerWhen51PicksFindNoPointFarEnoughButAllDrawsAreMade) {
  auto scene = bareField();
  // Ink so negative along the right edge that every pick lands there (the last
  // candidates scanned), within 150 of (275, 112).
  for (int x = 270; x <= 279; ++x) {
    for (int y = 20; y <= 204; ++y) scene->flow->ink.setAt(x + 0.5f, y + 0.5f, -1e4f);
  }
  const std::uint32_t before = randState();
  scene->spawnSparkPair(275.0f, 112.0f);
  EXPECT_TRUE(scene->balls.empty());
  EXPECT_TRUE(scene->effects.empty());
  EXPECT_EQ(randState(), stateAfter(before, 51L * 48100));
}

TEST(Spark, PartnersMeetingReleaseOneBlastAndVanishWithoutScore) {
  auto scene = bareField();
  auto [a, b] = addPair(*scene, 60.0f, 60.0f, 65.0f, 60.0f);
  scene->update();
  // A's turn found B within 8: the blast of the balls' ink at A, no link.
  ASSERT_EQ(countEffects<Blast>(*scene), 1);
  auto* blast = dynamic_cast<Blast*>(scene->effects.front().get());
  EXPECT_EQ(blast->x, 60.0f);
  EXPECT_EQ(blast->inkRate, -2.0f);
  EXPECT_EQ(blast->reach, 60.0f);
  EXPECT_EQ(blast->lifetime, 0.833f);
  EXPECT_TRUE(scene->links.empty());
  // B, unpaired, went at its own check in the same tick; A goes at the next.
  ASSERT_EQ(scene->balls.size(), 1u);
  EXPECT_EQ(scene->balls.front().get(), a);
  EXPECT_TRUE(a->met);
  EXPECT_EQ(a->partner, nullptr);
  scene->update();
  EXPECT_TRUE(scene->balls.empty());
  EXPECT_EQ(scene->score, 0);
  EXPECT_EQ(countEffects<Blast>(*scene), 1);
  EXPECT_EQ(countEffects<InkRing>(*scene), 0);
  (void)b;
}

TEST(Spark, DestroyingOneDefusesThePairItsPartnerGoesWithoutScore) {
  auto scene = bareField();
  auto [a, b] = addPair(*scene, 60.5f, 60.5f, 230.5f, 60.5f);
  paint(*scene, 60.5f, 60.5f, 2, 0.5f);
  scene->update();
  EXPECT_TRUE(scene->balls.empty());
  EXPECT_EQ(scene->score, 5);  // 5 x 1 for A, 0 x 1 for B
  EXPECT_EQ(scene->combo, 2);  // B's removal, worth nothing, still came in A's window
  ASSERT_EQ(countEffects<InkRing>(*scene), 1);
  EXPECT_EQ(dynamic_cast<InkRing*>(scene->effects.front().get())->x, 60.5f);
  (void)a;
  (void)b;
}

TEST(Spark, PartnerReferencesAreClearedOnBothSidesWhenEitherGoes) {
  auto scene = bareField();
  {
    auto [a, b] = Spark::makePair(10, 10, 200, 10);
    a.reset();
    EXPECT_EQ(b->partner, nullptr);
    EXPECT_TRUE(b->isDestroyed(*scene));
    EXPECT_FALSE(b->burstsOnDeath());
    EXPECT_EQ(b->points(), 0);
    b->update(*scene);  // a lone spark does not move
    EXPECT_EQ(b->x, 200.0f);
  }
  {
    auto [a, b] = Spark::makePair(10, 10, 200, 10);
    b.reset();
    EXPECT_EQ(a->partner, nullptr);
  }
}

TEST(Spark, ASparkLinksWithAnyBallButItsPartner) {
  auto scene = bareField();
  addPair(*scene, 60.0f, 60.0f, 230.0f, 60.0f);
  scene->balls.push_back(std::make_unique<MetalBall>(65.0f, 60.0f, 1.0f));
  scene->balls.back()->delay = 10.0f;
  scene->update();
  ASSERT_EQ(scene->links.size(), 1u);
  EXPECT_EQ(scene->links.front().b, scene->balls.back().get());
  EXPECT_EQ(countEffects<Blast>(*scene), 0);
}

TEST(Spark, PullsTowardItsPartnerAndRidesTheFlow) {
  auto scene = bareField();
  auto [a, b] = addPair(*scene, 60.5f, 60.5f, 230.5f, 60.5f);
  a->update(*scene);
  EXPECT_FLOAT_EQ(scene->flow->u[60][60], 15.0f / 30);
  EXPECT_GT(a->x, 60.5f);
  EXPECT_EQ(scene->flow->ink.total, 0.0f);  // sparks pour nothing
  (void)b;
}

}  // namespace
}  // namespace inkfly
