// The one-player scene's tick: start, scoring and combos, links, the hit and game
// over, the level progression, the undecided cases, and the draws of drawing.

#include "game/solo/SoloMode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/balls/HornBall.h"
#include "game/balls/InkRing.h"
#include "game/balls/MetalBall.h"
#include "game/balls/RocketBall.h"
#include "game/balls/Spark.h"
#include "game/balls/VortexBall.h"
#include "game/base/Random.h"
#include "game/base/TimeStep.h"
#include "game/duel/Blast.h"
#include "support/BallKinds.h"
#include "support/SoloFixture.h"

namespace inkfly {
namespace {

using test::bareField;
using test::newGame;
using test::paint;

// The scene owns the ball. The returned pointer stays good while the container grows, since the
// ball itself is on the heap, but it ends with the ball when that is destroyed. A delay of 0 makes
// the ball active at once; a positive one keeps it waiting.
MetalBall* addMetal(SoloMode& scene, float x, float y, float delay = 0.0f) {
  scene.balls.push_back(std::make_unique<MetalBall>(x, y, 1.0f));
  scene.balls.back()->delay = delay;
  return static_cast<MetalBall*>(scene.balls.back().get());
}

float distance(const Ball& a, const Ball& b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST(SoloMode, StartsWithTheStartRingOnlyAndLevelOnesBallComesOnTheFirstTick) {
  auto scene = newGame(77);
  // Read before anything else can draw, for the comparison further down with the seed plus one
  // draw.
  const std::uint32_t afterStart = randState();
  EXPECT_TRUE(scene->balls.empty());
  ASSERT_EQ(scene->effects.size(), 1u);
  auto* ring = dynamic_cast<InkRing*>(scene->effects.front().get());
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ(ring->x, 150.0f);
  EXPECT_EQ(ring->y, 112.0f);
  EXPECT_EQ(ring->duration, 0.2f);
  EXPECT_EQ(ring->amount, 2.5f);
  EXPECT_EQ(ring->radius, 15.0f);
  EXPECT_EQ(ring->steps, 5);
  EXPECT_EQ(scene->firefly->x, 150.0f);
  EXPECT_EQ(scene->firefly->lives, 1);
  EXPECT_EQ(scene->hitTimer, 0.0f);
  EXPECT_EQ(scene->combo, 1);
  EXPECT_EQ(scene->levelNumber, 1);
  EXPECT_EQ(scene->titleTimer, 3.0f);
  // The seed, then one draw for the colour phase.
  srand(77);
  inkfly::rand();
  EXPECT_EQ(randState(), afterStart);
  scene->update();
  EXPECT_EQ(test::kindsOf(*scene), std::vector<std::string>{"metal"});
  EXPECT_FALSE(scene->dead) << "the start ring protects the start point";
}

// A kill outside a chain sets the combo to 1 and pays 5 * 1. A later kill pays 5 times the combo
// as it stands and then raises it, so the second pays 5 * 1 and leaves 2.
TEST(SoloMode, TwoKillsInOneTickScoreOnceEachAndTheSecondRewardIsBigger) {
  auto scene = bareField();
  addMetal(*scene, 60.5f, 60.5f);
  addMetal(*scene, 240.5f, 160.5f);
  paint(*scene, 60.5f, 60.5f, 3, 0.5f);
  paint(*scene, 240.5f, 160.5f, 3, 0.5f);
  scene->update();
  EXPECT_TRUE(scene->balls.empty());
  EXPECT_EQ(scene->score, 5 + 5);
  EXPECT_EQ(scene->combo, 2);
  EXPECT_EQ(scene->comboTimer, 1.5f);  // counted down before the ball loop
  ASSERT_EQ(scene->effects.size(), 2u);
  auto* first = dynamic_cast<InkRing*>(scene->effects.front().get());
  auto* second = dynamic_cast<InkRing*>(scene->effects.back().get());
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->amount, 5.0f);
  EXPECT_EQ(first->steps, 5);
  EXPECT_EQ(second->x, 240.5f);
  // The ring is sized by the raised combo, unlike the score: with 2, amount and steps are 5 * 2,
  // while duration and radius grow by its square root.
  EXPECT_EQ(second->amount, 10.0f);
  EXPECT_EQ(second->steps, 10);
  EXPECT_FLOAT_EQ(second->duration, 0.2f * std::sqrt(2.0f));
  EXPECT_FLOAT_EQ(second->radius, 15.0f * std::sqrt(2.0f));
}

TEST(SoloMode, TheFourthKillOfAChainReleasesAWhiteBlast) {
  auto scene = bareField();
  const float xs[] = {40.5f, 100.5f, 200.5f, 260.5f};
  for (float x : xs) {
    addMetal(*scene, x, 40.5f);
    paint(*scene, x, 40.5f, 3, 0.5f);
  }
  scene->update();
  // The combo goes 1, 2, 3, 4 while the kills pay 5, 5, 10 and 15, which makes 35. The balls stand
  // at least 60 apart, too far to be linked.
  EXPECT_EQ(scene->score, 5 * 1 + 5 * 1 + 5 * 2 + 5 * 3);
  EXPECT_EQ(scene->combo, 4);
  // Four effects for four kills: the blast takes the place of the fourth ring and does not come on
  // top of it.
  ASSERT_EQ(scene->effects.size(), 4u);
  auto* blast = dynamic_cast<Blast*>(scene->effects.back().get());
  ASSERT_NE(blast, nullptr);
  EXPECT_EQ(blast->x, 260.5f);
  EXPECT_EQ(blast->inkRate, 2.0f);
  EXPECT_EQ(blast->lifetime, 0.833f);
  EXPECT_EQ(blast->reach, 60.0f);
  EXPECT_EQ(blast->blue, 1.0f);
}

TEST(SoloMode, AKillAfterTheComboWindowStartsAgainAtOne) {
  auto scene = bareField();
  addMetal(*scene, 60.5f, 60.5f);
  paint(*scene, 60.5f, 60.5f, 3, 0.5f);
  scene->update();
  for (int n = 0; n < 45; ++n) scene->update();  // 1.5 s: the window has closed
  addMetal(*scene, 240.5f, 160.5f);
  paint(*scene, 240.5f, 160.5f, 3, 0.5f);
  scene->update();
  EXPECT_EQ(scene->score, 10);
  // This is the check that tells. The score would be 10 for a chained second kill as well, since
  // that also pays 5 * 1, but it would leave the combo at 2.
  EXPECT_EQ(scene->combo, 1);
}

// The limit is strict: a gap of exactly 8 makes no link. The rest distance is the gap found when
// the link is made, not a fixed length.
TEST(SoloMode, BallsCloserThan8AreLinkedAndHeldAtTheirRestDistance) {
  const struct {
    float gap;
    bool linked;
  } cases[] = {{8.0f, false}, {7.9f, true}, {0.5f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gap);
    auto scene = bareField();
    // Waiting balls do not move by themselves, so only the link moves them.
    MetalBall* a = addMetal(*scene, 100.0f, 60.0f, 10.0f);
    MetalBall* b = addMetal(*scene, 100.0f + c.gap, 60.0f, 10.0f);
    scene->update();
    ASSERT_EQ(scene->links.size(), c.linked ? 1u : 0u);
    if (!c.linked) continue;
    EXPECT_EQ(scene->links.front().a, a);
    EXPECT_EQ(scene->links.front().b, b);
    EXPECT_FLOAT_EQ(scene->links.front().rest, c.gap);
    // Puts the balls about 33.5 apart (30 across, 15 down), and one tick has to bring them back to
    // the rest distance. They are then closer than 8 again, so the tick after that would link them
    // a second time if existing links were ignored.
    b->setPosition(130.0f, 75.0f);
    scene->update();
    EXPECT_NEAR(distance(*a, *b), c.gap, 1e-4);
    scene->update();
    EXPECT_EQ(scene->links.size(), 1u) << "linked once, in either order";
  }
}

// A ball that answers link offers as told and counts them.
class ProbeBall : public Ball {
 public:
  ProbeBall(float x, float y, bool accepts) : Ball(x, y), accepts(accepts) {}
  // Standing still keeps the two probes 4 apart, within linking range on both turns.
  void update(SoloMode&) override {}
  bool acceptLink(Ball&, const Link&, SoloMode&) override {
    ++asked;
    return accepts;
  }
  bool accepts;
  int asked = 0;
};

TEST(SoloMode, TheOtherBallIsNotAskedWhenTheFirstRefuses) {
  auto scene = bareField();
  scene->balls.push_back(std::make_unique<ProbeBall>(100.0f, 60.0f, false));
  scene->balls.push_back(std::make_unique<ProbeBall>(104.0f, 60.0f, true));
  auto* refuser = static_cast<ProbeBall*>(scene->balls.front().get());
  auto* willing = static_cast<ProbeBall*>(scene->balls.back().get());
  scene->update();
  // The refuser was asked on its turn (the willing one not), then the willing one
  // offered on its turn and the refuser said no again.
  EXPECT_EQ(refuser->asked, 2);
  EXPECT_EQ(willing->asked, 1);
  EXPECT_TRUE(scene->links.empty());
}

TEST(SoloMode, LinkedBallsAtExactlyTheSamePointStayWhereTheyAre) {
  auto scene = bareField();
  MetalBall* a = addMetal(*scene, 100.0f, 60.0f, 10.0f);
  MetalBall* b = addMetal(*scene, 100.0f, 60.0f, 10.0f);
  // Linked by hand, because a link made by the scene would take the present distance, 0, as its
  // rest and leave nothing to correct. With a rest of 5 the balls should part but have no
  // direction to part in; dividing by their distance would give NaN, which fails the comparisons
  // below.
  scene->links.push_back(Link{a, b, 5.0f});
  scene->update();
  EXPECT_EQ(a->x, 100.0f);
  EXPECT_EQ(a->y, 60.0f);
  EXPECT_EQ(b->x, 100.0f);
  EXPECT_EQ(b->y, 60.0f);
}

TEST(SoloMode, ABallExactlyOnTheFireflyPushesNothingAndStillPours) {
  // A metal ball or a horn ball on the firefly has no direction to it: its push is
  // zero and its ink falls in its own cell. A rocket there aims at 0 (atan2(0, 0)).
  auto scene = bareField();
  const float fx = scene->firefly->x, fy = scene->firefly->y;
  // The cell is read after direct calls to the balls' updates. The scene's own tick is not run, so
  // no flow step changes ink or velocity in between.
  const int i = scene->flow->ink.cellX(fx), j = scene->flow->ink.cellY(fy);
  MetalBall metal(fx, fy, 1.0f);
  metal.delay = 0.0f;
  metal.update(*scene);
  EXPECT_EQ(metal.x, fx);
  EXPECT_FLOAT_EQ(scene->flow->ink.value[i][j], -0.6f * kTimeStep);
  EXPECT_EQ(scene->flow->u[i][j], 0.0f);
  EXPECT_EQ(scene->flow->v[i][j], 0.0f);

  HornBall horn(fx, fy);
  horn.delay = 0.0f;
  horn.update(*scene);
  EXPECT_EQ(horn.x, fx);
  // The metal ball's ink is still in the cell: each of the two poured 0.6 a second for one time
  // step, and the sum is 1.2.
  EXPECT_FLOAT_EQ(scene->flow->ink.value[i][j], -1.2f * kTimeStep);
  EXPECT_EQ(scene->flow->u[i][j], 0.0f);

  RocketBall rocket(fx, fy);
  rocket.delay = 0.0f;
  rocket.update(*scene);
  EXPECT_EQ(rocket.heading, 0.0f);
  // Heading 0 points along x, so the rocket's push shows in u, which the checks above found at
  // zero until now.
  EXPECT_GT(scene->flow->u[i][j], 0.0f);
}

TEST(SoloMode, TheFirstHitIsFatalAndTheGameIsOverOneSecondLaterOnce) {
  auto scene = newGame(5);
  scene->level.reset();
  paint(*scene, 150, 112, 3, -1.0f);
  // Has to come before the first update: the start ring protects the start point, and the painted
  // ink would not reach the firefly. With the level gone too, no ball adds an effect of its own.
  scene->effects.clear();  // no start ring
  scene->update();
  ASSERT_TRUE(scene->dead);
  EXPECT_EQ(scene->firefly->lives, 0);
  EXPECT_EQ(scene->hitTimer, 3.0f);
  ASSERT_EQ(scene->effects.size(), 1u);
  auto* blast = dynamic_cast<Blast*>(scene->effects.front().get());
  ASSERT_NE(blast, nullptr);
  EXPECT_EQ(blast->inkRate, 1.0f);
  EXPECT_EQ(blast->reach, 300.0f);
  EXPECT_EQ(blast->lifetime, 3.0f);
  EXPECT_EQ(blast->green, 0.5f);
  int ticks = 0;
  while (!scene->isOver() && ticks < 100) {
    scene->update();
    ++ticks;
  }
  // Counted from the tick after the hit. At 30 ticks a second the full second takes 30 of them,
  // and the end is found on the next.
  EXPECT_EQ(ticks, 31);
  for (int n = 0; n < 5; ++n) scene->update();
  EXPECT_TRUE(scene->isOver());
}

TEST(SoloMode, TheStartsLastDrawSetsTheInkPhaseBetweenMinusAndPlusTenThousand) {
  for (std::uint32_t seed : {1u, 2u, 1000u, 4242u}) {
    auto scene = newGame(seed);
    // A draw is bits 16 to 30 of the generator's new state, so the state tells the
    // last one.
    const int lastDraw = static_cast<int>((randState() >> 16) & 0x7fff);
    // The factor is 20000 / 32767, which spreads the draw over the whole range: 0 gives -10000,
    // 16384 gives about 0.3 and 32767 gives 10000. Reading the draw back from the state works
    // because the start draws nothing after it.
    EXPECT_EQ(scene->startingInkPhase, lastDraw * 0.6103702f - 10000) << seed;
    EXPECT_GE(scene->startingInkPhase, -10000.0f);
    EXPECT_LE(scene->startingInkPhase, 10000.0f);
  }
}

TEST(SoloMode, ALevelIsFoundFinishedInTheTickItsLastBallGoesAndTheNextFollowsHalfASecondLater) {
  auto scene = newGame(9);
  scene->hitTimer = 1e9f;
  scene->update();
  ASSERT_EQ(scene->balls.size(), 1u);
  for (int n = 0; n < 10; ++n) scene->update();
  EXPECT_FALSE(scene->levelComplete);
  const Ball& ball = *scene->balls.front();
  // Painted where the ball is now, since it may have moved from where it was released.
  paint(*scene, ball.x, ball.y, 4, 0.5f);
  scene->update();
  ASSERT_TRUE(scene->balls.empty());
  EXPECT_TRUE(scene->levelComplete);
  int ticks = 0;
  while (scene->levelNumber == 1 && ticks < 100) {
    scene->update();
    ++ticks;
  }
  // Half a second is 15 ticks, and the change comes on the next one, counted from the tick after
  // the level was found finished.
  EXPECT_EQ(ticks, 16);
  EXPECT_FALSE(scene->levelComplete);
  EXPECT_TRUE(scene->balls.empty()) << "a new level waits for its first update";
  scene->update();
  EXPECT_EQ(test::kindsOf(*scene), std::vector<std::string>{"metal"});
}

TEST(SoloMode, LevelTwosNextWaveComesInTheTickTheFieldIsCleared) {
  auto scene = bareField(6);
  scene->levelNumber = 2;
  scene->level = scene->makeLevel(2);
  scene->update();
  ASSERT_EQ(scene->balls.size(), 1u);
  // With the update above, 13 ticks have gone, far fewer than the 106 after which level 2 releases
  // by time. The next wave can therefore only come from the cleared field.
  for (int n = 0; n < 12; ++n) scene->update();
  Ball* first = scene->balls.front().get();
  paint(*scene, first->x, first->y, 4, 0.5f);
  scene->update();
  ASSERT_EQ(scene->balls.size(), 1u);
  EXPECT_NE(scene->balls.front().get(), first);  // already the next wave
  EXPECT_FALSE(scene->levelComplete) << "found finished in a tick that released a wave";
  // Level 2 has six waves and two are out.
  EXPECT_EQ(dynamic_cast<RepeatingLevel&>(*scene->level).remaining, 4);
}

TEST(SoloMode, AfterTheLastLevelTheGameIsOverOnceAndNoLevelFollows) {
  auto scene = bareField();
  scene->levelNumber = 11;
  scene->level = scene->makeLevel(11);
  // With no waves left and an empty field the level is finished from the start, which spares
  // playing its 100 waves.
  dynamic_cast<RepeatingLevel&>(*scene->level).remaining = 0;
  int ticks = 0;
  while (!scene->isOver() && ticks < 100) {
    scene->update();
    ++ticks;
  }
  ASSERT_TRUE(scene->isOver());
  EXPECT_EQ(scene->level, nullptr);
  // The number still moves past the last level, and makeLevel has nothing for 12, so the level
  // becomes null. The later ticks have to cope with that null and leave the number alone.
  EXPECT_EQ(scene->levelNumber, 12);
  for (int n = 0; n < 40; ++n) scene->update();
  EXPECT_EQ(scene->levelNumber, 12);
  EXPECT_TRUE(scene->balls.empty());
}

TEST(SoloMode, WhileDeadEmptyOnceLevelsGoOnUntilARepeatingLevelWithWavesLeft) {
  auto scene = bareField();
  scene->level = scene->makeLevel(1);
  scene->dead = true;
  scene->over = true;  // keep gameOver out of the way
  // One change of level takes a little over half a second, so 40 ticks leave time for a second
  // one. Level 2 would be passed as well if its empty field alone made it finished.
  for (int n = 0; n < 40; ++n) scene->update();
  EXPECT_EQ(scene->levelNumber, 2);
  // No wave comes out while the scene is dead, so level 2 keeps its waves and stays the current
  // level.
  EXPECT_TRUE(scene->balls.empty());
  EXPECT_FALSE(scene->levelComplete);
}

TEST(SoloMode, TheTicksLastStepIsTheActiveSparksCrackleInListOrder) {
  auto scene = bareField();
  addMetal(*scene, 40, 40);
  auto [a, b] = Spark::makePair(60, 60, 250, 60);
  a->delay = 0.0f;  // b still waiting
  // Taken before the moves below, which leave a and b null; the sparks themselves stay where they
  // are in memory.
  const Spark* first = a.get();
  const Spark* waiting = b.get();
  scene->balls.push_back(std::move(a));
  scene->balls.push_back(std::move(b));
  auto [c, d] = Spark::makePair(60, 180, 250, 180);
  c->delay = d->delay = 0.0f;
  const Spark* third = c.get();
  const Spark* fourth = d.get();
  scene->balls.push_back(std::move(c));
  scene->balls.push_back(std::move(d));
  // Seeded after the pairs are made, so that nothing drawn while making them counts. From here to
  // the reading of the state, crackleSparks alone may draw.
  srand(12);
  scene->crackleSparks();
  const std::uint32_t after = randState();
  // The same draws by hand: 16 per active spark, in list order, 2 pi / 32767 radians
  // per unit; the waiting spark and the metal ball draw nothing.
  srand(12);
  // Three active sparks make 48 draws. Comparing angle by angle also fixes the order, which equal
  // end states alone would not show.
  for (const Spark* spark : {first, third, fourth}) {
    for (float angle : spark->crackleAngles) EXPECT_EQ(angle, inkfly::rand() * 0.00019175345f);
  }
  EXPECT_EQ(after, randState());
  for (float angle : waiting->crackleAngles) EXPECT_EQ(angle, 0.0f);
}

// Records, as it is deleted, the ink total of its scene's flow (or that the flow had
// already gone).
class FlowWatcher : public Ball {
 public:
  // Both pointers are borrowed: the scene is the one that owns this ball, and the float has to
  // outlive the ball.
  FlowWatcher(SoloMode* scene, float* seen) : Ball(0, 0), scene(scene), seen(seen) {}
  // Runs while the scene is being torn down. The odd value -12345 marks a flow that went first, so
  // that case fails the comparison instead of reading through null.
  ~FlowWatcher() override { *seen = scene->flow ? scene->flow->ink.total : -12345.0f; }
  void update(SoloMode&) override {}
  SoloMode* scene;
  float* seen;
};

TEST(SoloMode, DeletingTheSceneDeletesItsBallsWhileTheFlowIsStillThere) {
  // A vortex gives its absorbed ink back to the total as it is deleted.
  auto scene = bareField();
  float seen = 0.0f;
  scene->balls.push_back(std::make_unique<VortexBall>(100.5f, 100.5f));
  scene->balls.back()->delay = 0.0f;
  // One update by hand lets the active vortex take in ink, without a scene tick that would also
  // change the flow's total.
  scene->balls.back()->update(*scene);
  const float absorbed = static_cast<VortexBall&>(*scene->balls.back()).absorbed;
  const float total = scene->flow->ink.total;
  // Added after the vortex, because the expected sum needs the vortex to have gone, and to have
  // returned its ink, by the time the watcher looks.
  scene->balls.push_back(std::make_unique<FlowWatcher>(scene.get(), &seen));
  // Deleted here and not at the end of the test: seen is declared after the scene, so it would go
  // first and the watcher would write to a dead variable.
  scene.reset();
  EXPECT_EQ(seen, total + absorbed);
}

}  // namespace
}  // namespace inkfly
