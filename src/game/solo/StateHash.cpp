/*
 * Folds a game's state into one number by feeding it, word by word and in a fixed order, to a
 * running hash. Lists go in behind their size, and balls, effects and levels of known kinds behind
 * a tag that tells which fields follow. Addresses are never hashed, since they differ from run to
 * run: a reference to a ball becomes its position in the list, and other pointers count only as
 * null or not. Adding, dropping or reordering a word changes the results, so hashes recorded
 * earlier no longer match.
 */
#include "game/solo/StateHash.h"

#include "game/balls/HornBall.h"
#include "game/balls/InkRing.h"
#include "game/balls/MetalBall.h"
#include "game/balls/RocketBall.h"
#include "game/balls/Spark.h"
#include "game/balls/SpinBall.h"
#include "game/balls/VortexBall.h"
#include "game/base/Random.h"
#include "game/duel/Blast.h"
#include "game/solo/SoloMode.h"

namespace inkfly {

namespace {

// The state's words (see StateHasher), and a grid's: its size, then its cells in
// storage order.
class Hasher : public StateHasher {
 public:
  using StateHasher::add;
  // This overload would hide the base class's add() for single values without the
  // using-declaration above, and the calls in its own body need those.
  void add(const FloatGrid& grid) {
    add(static_cast<std::int32_t>(grid.size()));
    const float* values = grid.data();
    for (std::size_t n = 0; n < grid.size(); ++n) add(values[n]);
  }
};

// Ball kinds as hashed; the numbers never change.
enum BallTag : std::uint32_t {
  kMetalTag = 1,
  kSpinTag = 2,
  kRocketTag = 3,
  kHornTag = 4,
  kVortexTag = 5,
  kSparkTag = 6,
  kOtherBallTag = 99,
};

// These numbers overlap the ball tags without confusion, because effects are hashed in their own
// list after their own count.
enum EffectTag : std::uint32_t { kBlastTag = 1, kInkRingTag = 2, kOtherEffectTag = 99 };

// Position of `ball` in the ball list, or -1: how references between balls are hashed.
std::int32_t indexOf(const SoloMode& scene, const Ball* ball) {
  std::int32_t index = 0;
  for (const auto& entry : scene.balls) {
    if (entry.get() == ball) return index;
    ++index;
  }
  // A null reference and a ball that has left the list both end here and hash alike; `ball` is
  // only compared, never dereferenced.
  return -1;
}

// The first cast that succeeds decides the kind, so a class derived from another one in this chain
// has to be tested before its base. The kind's own fields come first, then the ones all balls
// share.
void addBall(Hasher& h, const SoloMode& scene, const Ball& ball) {
  if (auto* metal = dynamic_cast<const MetalBall*>(&ball)) {
    h.add(static_cast<std::uint32_t>(kMetalTag));
    h.add(metal->strength);
  } else if (auto* spin = dynamic_cast<const SpinBall*>(&ball)) {
    h.add(static_cast<std::uint32_t>(kSpinTag));
    h.add(spin->heading);
    h.add(spin->spinDamping);
  } else if (auto* rocket = dynamic_cast<const RocketBall*>(&ball)) {
    h.add(static_cast<std::uint32_t>(kRocketTag));
    h.add(rocket->heading);
    h.add(rocket->headingSet);
  } else if (dynamic_cast<const HornBall*>(&ball) != nullptr) {
    h.add(static_cast<std::uint32_t>(kHornTag));
  } else if (auto* vortex = dynamic_cast<const VortexBall*>(&ball)) {
    h.add(static_cast<std::uint32_t>(kVortexTag));
    h.add(vortex->absorbed);
    h.add(vortex->scene != nullptr);
    h.add(vortex->done);
  } else if (auto* spark = dynamic_cast<const Spark*>(&ball)) {
    h.add(static_cast<std::uint32_t>(kSparkTag));
    h.add(indexOf(scene, spark->partner));
    h.add(spark->met);
  } else {
    // A ball of any other kind is told apart only by this tag and the shared fields below; a
    // difference in fields of its own does not show in the hash.
    h.add(static_cast<std::uint32_t>(kOtherBallTag));
  }
  h.add(ball.x);
  h.add(ball.y);
  h.add(ball.delay);
  h.add(ball.age_);
}

void addEffect(Hasher& h, const Effect& effect) {
  if (auto* blast = dynamic_cast<const Blast*>(&effect)) {
    h.add(static_cast<std::uint32_t>(kBlastTag));
    for (float f : {blast->x, blast->y, blast->inkRate, blast->age, blast->lifetime, blast->reach,
                    blast->red, blast->green, blast->blue}) {
      h.add(f);
    }
  } else if (auto* ring = dynamic_cast<const InkRing*>(&effect)) {
    h.add(static_cast<std::uint32_t>(kInkRingTag));
    for (float f : {ring->x, ring->y, ring->duration, ring->amount, ring->radius, ring->elapsed}) {
      h.add(f);
    }
    h.add(static_cast<std::int32_t>(ring->steps));
  } else {
    h.add(static_cast<std::uint32_t>(kOtherEffectTag));
  }
}

// No level adds the single word 0, as a dynamic_cast of null gives null and neither branch runs. A
// OnceLevel adds 1, 1 and its flag, a RepeatingLevel 1, 2 and its three fields, and any other
// level just the 1.
void addLevel(Hasher& h, const Level* level) {
  h.add(level != nullptr);
  if (auto* once = dynamic_cast<const OnceLevel*>(level)) {
    h.add(1u);
    h.add(once->spawned);
  } else if (auto* repeating = dynamic_cast<const RepeatingLevel*>(level)) {
    h.add(2u);
    h.add(static_cast<std::int32_t>(repeating->remaining));
    h.add(repeating->interval);
    h.add(repeating->timer);
  }
}

}  // namespace

std::uint64_t hashState(const SoloMode& scene) {
  Hasher h;
  // The firefly and the flow are dereferenced unchecked, so the scene must have both.
  const Firefly& f = *scene.firefly;
  h.add(static_cast<std::int32_t>(f.sign));
  for (float v : {f.x, f.y, f.charge, f.steerX, f.steerY, f.red, f.green, f.blue}) h.add(v);
  h.add(static_cast<std::int32_t>(f.lives));

  const FlowSolver& flow = *scene.flow;
  h.add(flow.u);
  h.add(flow.v);
  h.add(flow.uPrev);
  h.add(flow.vPrev);
  h.add(flow.ink.value);
  h.add(flow.ink.previous);
  h.add(flow.ink.total);

  h.add(static_cast<std::int32_t>(scene.balls.size()));
  for (const auto& ball : scene.balls) addBall(h, scene, *ball);
  h.add(static_cast<std::int32_t>(scene.effects.size()));
  for (const auto& effect : scene.effects) addEffect(h, *effect);
  h.add(static_cast<std::int32_t>(scene.links.size()));
  // A link between the first and third balls adds 0, 2 and then its rest value; swapping its ends
  // gives another hash.
  for (const Link& link : scene.links) {
    h.add(indexOf(scene, link.a));
    h.add(indexOf(scene, link.b));
    h.add(link.rest);
  }

  h.add(scene.over);
  h.add(scene.hitTimer);
  h.add(scene.score);
  h.add(scene.scoreAtGameOver);
  h.add(scene.levelDelay);
  h.add(scene.levelComplete);
  h.add(scene.dead);
  h.add(scene.combo);
  h.add(scene.comboTimer);
  h.add(scene.seed);
  h.add(scene.titleTimer);
  h.add(scene.levelNumber);
  addLevel(h, scene.level.get());

  // Two games that match in everything else but would draw different random numbers next still
  // hash differently.
  h.add(randState());
  return h.value();
}

}  // namespace inkfly
