#include "game/duel/Mote.h"

#include <cmath>

#include "game/base/Random.h"
#include "game/base/Vector2.h"
#include "game/duel/Firefly.h"
#include "game/flow/FlowSolver.h"

namespace inkfly {

namespace {

constexpr float kDriftStep = 0.33333334f;       // a third of a unit per step
constexpr float kCollectRadiusSquared = 81.0f;  // taken within 9 units
constexpr float kChargePerMote = 0.12f;
constexpr float kSpawnsPerStep = 1.6666667f;  // five motes every three steps
// The spawn and wear rectangle [2, 297] x [2, 222]: the factors are the floats nearest
// 295/32767 and 220/32767, so a draw of 32767 lands on the far edge.
constexpr float kSpawnScaleX = 0.00900296f;
constexpr float kSpawnScaleY = 0.006714072f;
constexpr float kSpawnMargin = 2.0f;
// The share of its ink a worn cell keeps: the double nearest 5/6. No float equals it
// (the nearest is 0.83333331), so the product with it is taken in double and rounded
// once to float as the cell stores it; a float product is one unit in the last place
// off for about a quarter of all values (0.9 keeps 0.75, not 0.74999994).
constexpr double kWornInkKept = 0.8333333333333334;
// Where a mote lives; outside it a mote is lost.
constexpr float kLiveLeft = 20.0f;
constexpr float kLiveRight = 280.0f;
constexpr float kLiveBottom = 20.0f;
constexpr float kLiveTop = 205.0f;

bool within(const Mote& mote, const Firefly& firefly) {
  const float dx = mote.x - firefly.x;
  const float dy = mote.y - firefly.y;
  return dx * dx + dy * dy < kCollectRadiusSquared;
}

bool outsideLiveArea(const Mote& mote) {
  return mote.x < kLiveLeft || mote.x > kLiveRight || mote.y < kLiveBottom || mote.y > kLiveTop;
}

float randomX() { return rand() * kSpawnScaleX + kSpawnMargin; }
float randomY() { return rand() * kSpawnScaleY + kSpawnMargin; }

}  // namespace

bool Mote::drift(const FlowSolver& flow) {
  const ScalarGrid& ink = flow.ink;
  const float above = std::fabs(ink.valueAt(x, y + 1));
  const float below = std::fabs(ink.valueAt(x, y - 1));
  const float right = std::fabs(ink.valueAt(x + 1, y));
  const float left = std::fabs(ink.valueAt(x - 1, y));
  const float gx = (right - left) * 0.5f;
  const float gy = (above - below) * 0.5f;
  // Flat ink (and the untouched field, most of it at the start of a round) gives no
  // direction; the game's rule is that such a mote is removed rather than left still.
  if (gx == 0.0f && gy == 0.0f) return false;
  const Vector2 n = unitVector(gx, gy);
  x -= n.x * kDriftStep;
  y -= n.y * kDriftStep;
  return true;
}

void updateMotes(MoteList& motes, float& moteBudget, Firefly& red, Firefly& blue,
                 FlowSolver& flow) {
  // Compacts in place, so the survivors keep their order.
  auto kept = motes.begin();
  for (Mote& mote : motes) {
    if (!mote.drift(flow)) continue;
    bool taken = false;
    // A mote within reach of both fireflies charges both.
    if (within(mote, red)) {
      red.charge += kChargePerMote;
      taken = true;
    }
    if (within(mote, blue)) {
      blue.charge += kChargePerMote;
      taken = true;
    }
    if (taken || outsideLiveArea(mote)) continue;
    *kept++ = mote;
  }
  motes.erase(kept, motes.end());

  // A budget of exactly 1 spawns nothing until the next step.
  moteBudget += kSpawnsPerStep;
  while (moteBudget > 1) {
    moteBudget -= 1;
    // The worn cell and the new mote take two draws each, in this order, so the
    // mote's place does not depend on the worn cell.
    const float wornX = randomX();
    const float wornY = randomY();
    const double kept = static_cast<double>(flow.ink.valueAt(wornX, wornY)) * kWornInkKept;
    flow.ink.setAt(wornX, wornY, static_cast<float>(kept));
    const float moteX = randomX();
    const float moteY = randomY();
    motes.push_back({moteX, moteY});
  }
}

}  // namespace inkfly
