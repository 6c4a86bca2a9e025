#include "game/solo/SoloMode.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "game/balls/HornBall.h"
#include "game/balls/InkRing.h"
#include "game/balls/MetalBall.h"
#include "game/balls/RocketBall.h"
#include "game/balls/Spark.h"
#include "game/balls/SpinBall.h"
#include "game/balls/VortexBall.h"
#include "game/base/FramePart.h"
#include "game/base/Random.h"
#include "game/base/TimeStep.h"
#include "game/duel/Blast.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayRecorder.h"
#include "game/solo/SpawnRules.h"
#include "game/solo/SpawnWeights.h"

namespace inkfly {

namespace {

constexpr int kFlowWidth = 300;
constexpr int kFlowHeight = 225;

constexpr float kHitTime = 3.0f;      // invulnerable seconds after a hit
constexpr float kGameOverAt = 2.0f;   // the table shows 1 s (31 ticks) after a fatal hit
constexpr float kComboWindow = 1.5f;  // seconds within which the next kill raises the combo
constexpr float kContact = 8.0f;      // balls closer than this are offered a link
constexpr float kTitleTime = 3.0f;
constexpr float kLevelPause = 0.5f;  // between a finished level and the next

// The start ring: the player's own ink around the start point.
constexpr float kStartRingDuration = 0.2f;
constexpr float kStartRingAmount = 2.5f;
constexpr float kStartRingRadius = 15.0f;
constexpr int kStartRingSteps = 5;

// A hit firefly's blast, in its colour.
constexpr float kHitInkRate = 1.0f;
constexpr float kHitBlastLifetime = 3.0f;
constexpr float kHitBlastReach = 300.0f;

// Rewards: an InkRing growing with the combo c (0.2 sqrt(c) s, 5c of ink, radius
// 15 sqrt(c), 5c sub-steps), or from the fourth kill of a chain on a white Blast of
// the player's ink.
constexpr float kRewardRingDuration = 0.2f;
constexpr int kRewardRingInk = 5;
constexpr float kRewardRingRadius = 15.0f;
constexpr int kRewardRingSteps = 5;
constexpr int kBlastRewardCombo = 4;
constexpr float kRewardInkRate = 2.0f;
constexpr float kRewardLifetime = 0.833f;
constexpr float kRewardReach = 60.0f;

// Spawn markers (the candidates and their weights: SpawnRules.h).
constexpr float kMarkerAmount = -2.5f;
constexpr float kMarkerPerTotal = 0.025f;  // more positive ink put in, stronger markers
constexpr float kMarkerDuration = 0.2f;
constexpr float kMarkerRadius = 15.0f;
constexpr int kMarkerSteps = 5;

// Spark pairs.
constexpr float kSparkSeparation = 150.0f;
constexpr int kSparkPicks = 51;

// The ink's colour phase at the start.
constexpr float kInkPhasePerDraw = 0.6103702f;
constexpr float kInkPhaseReach = 10000.0f;

}  // namespace

SoloMode::SoloMode(std::unique_ptr<Controller> playerController, std::uint32_t gameSeed)
    : spawnWeights_(std::make_unique<SpawnWeights>()) {
  recording = true;
  // The recorder settles the seed: the first free replay name from the clock on.
  std::unique_ptr<ReplayRecorder> recorder =
      ReplayRecorder::claim(gameSeed, std::move(playerController));
  seed = recorder->seed();
  srand(seed);
  replayName = recorder->name();
  controller = std::move(recorder);
  commonStart();
}

SoloMode::SoloMode(std::unique_ptr<ReplayPlayer> player)
    : seed(player->seed()), spawnWeights_(std::make_unique<SpawnWeights>()) {
  recording = false;
  srand(seed);
  controller = std::move(player);
  commonStart();
}

void SoloMode::commonStart() {
  firefly = std::make_unique<Firefly>();
  firefly->sign = 1;
  firefly->x = kSoloStartX;
  firefly->y = kSoloStartY;
  firefly->charge = 0.0f;
  firefly->lives = 1;
  firefly->steerX = 0.0f;
  firefly->steerY = 0.0f;
  firefly->red = 1.0f;
  firefly->green = 0.5f;
  firefly->blue = 0.0f;
  flow = std::make_unique<FlowSolver>(kFlowWidth, kFlowHeight, 0.0f, 0.0f,
                                      static_cast<float>(kFlowWidth),
                                      static_cast<float>(kFlowHeight), 0.0f, 0.0f);
  over = false;
  hitTimer = 0.0f;
  score = 0;
  scoreAtGameOver = -1;
  levelDelay = 0.0f;
  levelComplete = false;
  dead = false;
  combo = 1;
  comboTimer = 0.0f;
  keepReplay = false;
  levelNumber = 1;
  level = makeLevel(1);
  titleTimer = kTitleTime;
  effects.push_back(std::make_unique<InkRing>(kSoloStartX, kSoloStartY, kStartRingDuration,
                                              kStartRingAmount, kStartRingRadius, kStartRingSteps));
  // 0.6103702 is the float nearest 20000/32767: the phase is uniform over
  // [-10000, 10000].
  startingInkPhase = rand() * kInkPhasePerDraw - kInkPhaseReach;
}

SoloMode::~SoloMode() {
  // The result's save uses the recorder's file: it ends first.
  settleResult();
  firefly.reset();
  // A recorder writes its tick count into the file and closes it.
  controller.reset();
  // A live game that did not enter the table (left with Escape, or not good enough)
  // leaves no replay behind. A missing file (none could be created) is no error.
  if (recording && !keepReplay) std::remove(replayName.c_str());
  // Balls before the flow solver: a vortex gives its absorbed ink back to the ink
  // total as it goes.
  balls.clear();
  effects.clear();
  links.clear();
  level.reset();
  table.reset();
  flow.reset();
}

std::unique_ptr<Level> SoloMode::makeLevel(int n) { return makeLevelNumber(n, *this); }

namespace {

// The name for a new table entry: USERNAME as the game has always read it, else the
// login name (USER, LOGNAME), else "nobody" like the table's own placeholder.
std::string playerName() {
  for (const char* variable : {"USERNAME", "USER", "LOGNAME"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr) return value;
  }
  return "nobody";
}

}  // namespace

// The score at this moment is the one offered; kills after it still count on screen.
// A game being watched shows the table but never changes it.
//
// The entry is offered straight away: the table reads its file under its lock and
// applies its own rule, which for the game's scores (never negative) takes exactly the
// results that rank before entryToBeat(). Before the table that points at this game's
// replay is saved, the replay on disk is made to hold every record so far with their
// count: a game killed from then on still leaves an entry that plays back. If either
// cannot be saved, the game says so, lists the entry as not saved, and its replay goes
// with the scene. All of that but handing the records to the system runs on the
// table's own thread, so the frames go on while it waits for the lock or the disk.
void SoloMode::gameOver() {
  over = true;
  scoreAtGameOver = score;
  auto scores = std::make_unique<LocalScoreTable>();
  LocalScoreTable& offeredTo = *scores;
  table = std::move(scores);
  if (!recording) return;
  ScoreEntry entry;
  entry.score = scoreAtGameOver;
  entry.name = playerName();
  entry.time = storedTime(wallClock ? wallClock() : static_cast<std::time_t>(seed));
  entry.seed = seed;
  auto& recorder = static_cast<ReplayRecorder&>(*controller);  // a live game's controller
  const ReplayRecorder::SyncPoint records = recorder.prepareSync();
  offeredTo.offerInBackground(entry, [records] { return ReplayRecorder::completeSync(records); });
  savingTo_ = &offeredTo;
}

bool SoloMode::resultSettled() const { return savingTo_ == nullptr || savingTo_->offerSettled(); }

void SoloMode::settleResult() {
  if (savingTo_ == nullptr) return;
  keepReplay = savingTo_->waitForOffer() == LocalScoreTable::Offer::kSaved;
  savingTo_ = nullptr;
}

// One tick. The order of the steps, and within them the order of the balls, effects
// and random draws, is part of every replay.
void SoloMode::update() {
  // 1. Steering, every tick, dead or alive: a recording holds one record per tick.
  controller->poll();
  const Steering steering = controller->velocity();
  firefly->steerX = steering.x;
  firefly->steerY = steering.y;
  // 2. The flow.
  {
    const FramePartScope part(FramePart::kFlow);
    flow->stepVelocity();
    flow->stepInk();
  }
  // 3. The firefly pours, stirs and rides.
  if (!dead) firefly->update(*flow);
  // 4. Timers.
  hitTimer -= kTimeStep;
  titleTimer -= kTimeStep;
  // 5. The hit: with one life the first is fatal.
  if (!dead && hitTimer <= 0.0f && firefly->isHit(flow->ink)) {
    firefly->lives -= 1;
    if (firefly->lives <= 0) dead = true;
    hitTimer = kHitTime;
    effects.push_back(std::make_unique<Blast>(firefly->x, firefly->y, kHitInkRate, 0.0f,
                                              kHitBlastLifetime, kHitBlastReach, firefly->red,
                                              firefly->green, firefly->blue));
  }
  // 6. Game over on the 31st tick after the fatal hit.
  if (hitTimer <= kGameOverAt && dead && !isOver()) gameOver();
  // 7.
  comboTimer -= kTimeStep;
  // 8. to 10.
  updateBalls();
  enforceLinks();
  updateEffects();
  // 11. to 13. The levels.
  levelDelay -= kTimeStep;
  if (!dead && level) level->update();
  progressLevels();
  stats.endOfTick(*this);
  // 14. The sparks' crackle for the frame that shows this tick, in list order.
  crackleSparks();
}

// Step 8. Balls appended while the loop runs are visited too: the end of the list is
// read anew after each ball.
void SoloMode::updateBalls() {
  for (auto it = balls.begin(); it != balls.end();) {
    Ball* ball = it->get();
    if (ball->isDestroyed(*this)) {
      stats.countRemoval(*ball);
      scoreKill(*ball);
      links.remove_if([ball](const Link& link) { return link.a == ball || link.b == ball; });
      it = balls.erase(it);  // deletes it
      continue;
    }
    const Vector2 p = ball->position();
    for (const auto& entry : balls) {
      Ball* other = entry.get();
      if (other == ball) continue;
      const Vector2 q = other->position();
      const float distance = length(p.x - q.x, p.y - q.y);
      if (!(distance < kContact) || isLinked(ball, other)) continue;
      const Link link{ball, other, distance};
      // The other ball is not asked when this one refuses.
      if (ball->acceptLink(*other, link, *this) && other->acceptLink(*ball, link, *this)) {
        links.push_back(link);
        ++stats.linksMade;
      }
    }
    ball->update(*this);
    ++it;
  }
}

void SoloMode::scoreKill(const Ball& ball) {
  // The combo as it stood before this kill multiplies its points. A removal worth
  // nothing (sparks that met, a spark left alone) still counts in the chain.
  score += ball.points() * combo;
  combo = comboTimer > 0.0f ? combo + 1 : 1;
  comboTimer = kComboWindow;
  if (!ball.burstsOnDeath()) return;
  const Vector2 p = ball.position();
  if (combo >= kBlastRewardCombo) {
    effects.push_back(std::make_unique<Blast>(p.x, p.y, kRewardInkRate, 0.0f, kRewardLifetime,
                                              kRewardReach, 1.0f, 1.0f, 1.0f));
  } else {
    const float root = std::sqrt(static_cast<float>(combo));
    effects.push_back(std::make_unique<InkRing>(
        p.x, p.y, kRewardRingDuration * root, static_cast<float>(kRewardRingInk * combo),
        kRewardRingRadius * root, kRewardRingSteps * combo));
  }
}

bool SoloMode::isLinked(const Ball* a, const Ball* b) const {
  for (const Link& link : links) {
    if ((link.a == a && link.b == b) || (link.a == b && link.b == a)) return true;
  }
  return false;
}

// Step 9. Each link holds its balls at their rest distance about their midpoint.
// Two balls at exactly the same point have no direction between them: their unit
// vectors are (0, 0), so both stay where they are (at the midpoint, which is that
// point) rather than being pushed apart along a made-up direction.
void SoloMode::enforceLinks() {
  for (const Link& link : links) {
    const Vector2 a = link.a->position();
    const Vector2 b = link.b->position();
    const float mx = (a.x + b.x) * 0.5f;
    const float my = (a.y + b.y) * 0.5f;
    const Vector2 na = unitVector(a.x - mx, a.y - my);
    link.a->setPosition(mx + na.x * link.rest / 2, my + na.y * link.rest / 2);
    const Vector2 nb = unitVector(b.x - mx, b.y - my);
    link.b->setPosition(mx + nb.x * link.rest / 2, my + nb.y * link.rest / 2);
  }
}

// Step 10. Effects appended earlier in this tick get their first update here.
void SoloMode::updateEffects() {
  for (auto it = effects.begin(); it != effects.end();) {
    if ((*it)->isFinished()) {
      it = effects.erase(it);
    } else {
      (*it)->update(*flow);
      ++it;
    }
  }
}

// Step 13, whether the player is alive or not. A level is found finished at the end
// of the tick in which its last ball went; the next one comes half a second later
// and gets its first update on the tick after.
void SoloMode::progressLevels() {
  if (!levelComplete) {
    if (level && level->isFinished()) {
      levelComplete = true;
      levelDelay = kLevelPause;
    }
    return;
  }
  if (levelDelay <= 0.0f) {
    level.reset();
    levelNumber += 1;
    level = makeLevel(levelNumber);
    if (!level && !isOver()) gameOver();
    levelComplete = false;
  }
}

// Step 14. Every active spark draws the angles of its crackle. They only show, but
// they come from the game's generator, so they are part of the game: a shown frame and
// a tick played without a window make the same draws.
void SoloMode::crackleSparks() {
  for (const auto& ball : balls) {
    if (!ball->isActive()) continue;
    if (auto* spark = dynamic_cast<Spark*>(ball.get())) spark->crackle();
  }
}

float SoloMode::spawnScore(float x, float y) const {
  const float d = length(x - firefly->x, y - firefly->y);
  if (d < kSpawnKeepOff) return 0.0f;
  // Negative ink raises the weight without bound.
  const float v = flow->ink.valueAt(x, y);
  const float inkTerm = v < kWeightInkBelow ? 1 - 100 * v : 0.0f;
  float w = inkTerm + kWeightPerDistance * d;
  if (!balls.empty()) {
    float nearest = 0.0f;
    bool first = true;
    for (const auto& ball : balls) {
      const Vector2 p = ball->position();
      const float m = length(x - p.x, y - p.y);
      if (first || m < nearest) nearest = m;
      first = false;
    }
    w += kWeightPerBallDistance * nearest;
  }
  return w;
}

// Each candidate replaces the choice with probability w / S, S the running sum of the
// weights so far, so each ends up chosen with probability about w / S_total. A draw
// for every candidate, weight 0 or not: always 48,100 draws. In the plain order:
//     for x, for y: w = spawnScore(x, y); S += w; r = rand();
//                   if (r * S / 32767 < w) chosen = (x, y);
// which SpawnWeights computes with the same result, weights first, then the choice.
Vector2 SoloMode::pickSpawnPoint() {
  spawnWeights_->weigh(*this);
  return spawnWeights_->pick();
}

void SoloMode::addSpawnMarker(float x, float y) {
  float amount = kMarkerAmount - kMarkerPerTotal * flow->ink.total;
  if (amount > 0.0f) amount = 0.0f;  // from a total of -100 down the marker is dry
  effects.push_back(
      std::make_unique<InkRing>(x, y, kMarkerDuration, amount, kMarkerRadius, kMarkerSteps));
}

template <typename MakeBall>
void SoloMode::spawnBall(BallKind kind, MakeBall make) {
  const Vector2 p = pickSpawnPoint();
  addSpawnMarker(p.x, p.y);
  balls.push_back(make(p.x, p.y));
  stats.countSpawn(kind);
}

void SoloMode::spawnMetalBall(float strength) {
  spawnBall(BallKind::kMetal,
            [strength](float x, float y) { return std::make_unique<MetalBall>(x, y, strength); });
}

// The other kinds take no strength.
void SoloMode::spawnSpinBall(float) {
  spawnBall(BallKind::kSpin, [](float x, float y) { return std::make_unique<SpinBall>(x, y); });
}

void SoloMode::spawnRocketBall(float) {
  spawnBall(BallKind::kRocket, [](float x, float y) { return std::make_unique<RocketBall>(x, y); });
}

void SoloMode::spawnHornBall(float) {
  spawnBall(BallKind::kHorn, [](float x, float y) { return std::make_unique<HornBall>(x, y); });
}

void SoloMode::spawnVortexBall(float) {
  spawnBall(BallKind::kVortex, [](float x, float y) { return std::make_unique<VortexBall>(x, y); });
}

void SoloMode::spawnSparkPair(float x, float y) {
  // Every attempt is a full pick with its 48,100 draws; the new sparks are not yet
  // in the list, so they do not weigh in. Between the attempts only the generator
  // moves, so the weights are the same for all of them: weighed once.
  spawnWeights_->weigh(*this);
  Vector2 q{0.0f, 0.0f};
  for (int attempt = 0; attempt < kSparkPicks; ++attempt) {
    q = spawnWeights_->pick();
    if (length(x - q.x, y - q.y) >= kSparkSeparation) break;
  }
  if (length(x - q.x, y - q.y) < kSparkSeparation) return;  // no sparks, no markers
  auto [a, b] = Spark::makePair(x, y, q.x, q.y);
  balls.push_back(std::move(a));
  balls.push_back(std::move(b));
  addSpawnMarker(x, y);
  addSpawnMarker(q.x, q.y);
  stats.countSpawn(BallKind::kSpark);
  stats.countSpawn(BallKind::kSpark);
  stats.countSparkPair();
}

}  // namespace inkfly
