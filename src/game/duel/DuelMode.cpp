#include "game/duel/DuelMode.h"

#include "game/base/FramePart.h"
#include "game/base/TimeStep.h"

namespace inkfly {

namespace {

constexpr int kStartLives = 5;
constexpr float kHitPause = 3.0f;
// Once a side has no lives left the duel goes on until the pause has fallen below 2,
// 31 steps after the final hit, so the last blast is seen bursting.
constexpr float kEndingPause = 2.0f;
// The centre cell of the field; ink of magnitude 10 there restarts the round.
constexpr int kCentreI = 150;
constexpr int kCentreJ = 112;
constexpr float kCentreLimit = 10.0f;
// The duel's blasts: a ring growing to 300 units over the 3 s pause.
constexpr float kBlastInkRate = 1.0f;
constexpr float kBlastLifetime = 3.0f;
constexpr float kBlastReach = 300.0f;

// No diffusion of ink and no viscosity: the ink stays sharp and the flow lively.
std::unique_ptr<FlowSolver> makeFlow() {
  return std::make_unique<FlowSolver>(300, 225, 0.0f, 0.0f, 300.0f, 225.0f, 0.0f, 0.0f);
}

std::unique_ptr<Blast> makeBlast(const Firefly& hit) {
  return std::make_unique<Blast>(hit.x, hit.y, hit.sign * kBlastInkRate, 0.0f, kBlastLifetime,
                                 kBlastReach, hit.red, hit.green, hit.blue);
}

}  // namespace

Firefly makeRedFirefly(int lives) {
  Firefly red;
  red.sign = 1;
  red.x = 20.0f;  // top-left corner of the play area
  red.y = 204.0f;
  red.lives = lives;
  red.red = 1.0f;
  red.green = 0.5f;
  red.blue = 0.0f;
  return red;
}

Firefly makeBlueFirefly(int lives) {
  Firefly blue;
  blue.sign = -1;
  blue.x = 279.0f;  // bottom-right corner of the play area
  blue.y = 20.0f;
  blue.lives = lives;
  blue.red = 0.0f;
  blue.green = 0.5f;
  blue.blue = 1.0f;
  return blue;
}

DuelMode::DuelMode(std::unique_ptr<Controller> red, std::unique_ptr<Controller> blue)
    : redFirefly(makeRedFirefly(kStartLives)),
      blueFirefly(makeBlueFirefly(kStartLives)),
      hitTimer(kHitPause),
      flow(makeFlow()),
      redController(std::move(red)),
      blueController(std::move(blue)) {}

DuelMode::~DuelMode() {
  redController.reset();
  blueController.reset();
  flow.reset();
  blast.reset();
}

void DuelMode::update() {
  // Before anything else, so that a restarted round is what this step plays.
  const float centre = flow->ink.value[kCentreI][kCentreJ];
  if (!(centre > -kCentreLimit && centre < kCentreLimit)) restartRound();

  // Both controllers are polled before either is read.
  redController->poll();
  blueController->poll();
  const Steering red = redController->velocity();
  redFirefly.steerX = red.x;
  redFirefly.steerY = red.y;
  const Steering blue = blueController->velocity();
  blueFirefly.steerX = blue.x;
  blueFirefly.steerY = blue.y;

  hitTimer -= kTimeStep;
  if ((redFirefly.lives <= 0 || blueFirefly.lives <= 0) && hitTimer < kEndingPause) {
    finished = true;  // this step still runs and is shown to the end
  }
  if (hitTimer < 0) {
    blast.reset();
    hitTimer = 0;
  }
  if (hitTimer == 0) testHits();

  if (blast) blast->update(*flow);
  {
    const FramePartScope part(FramePart::kFlow);
    flow->stepVelocity();
    flow->stepInk();
  }
  redFirefly.update(*flow);
  blueFirefly.update(*flow);
  updateMotes(motes, moteBudget, redFirefly, blueFirefly, *flow);
}

void DuelMode::testHits() {
  // Both may be hit in one step: both lose a life, and blue's blast replaces red's.
  if (redFirefly.isHit(flow->ink)) {
    redFirefly.lives -= 1;
    blast = makeBlast(redFirefly);
    hitTimer = kHitPause;
  }
  if (blueFirefly.isHit(flow->ink)) {
    blueFirefly.lives -= 1;
    blast = makeBlast(blueFirefly);
    hitTimer = kHitPause;
  }
}

void DuelMode::restartRound() {
  flow = makeFlow();
  redFirefly = makeRedFirefly(redFirefly.lives);
  blueFirefly = makeBlueFirefly(blueFirefly.lives);
  hitTimer = kHitPause;
  blast.reset();
}

}  // namespace inkfly
