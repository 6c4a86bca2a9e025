// Motes: their drift down the slope of |ink|, collection, loss at the edges, and the
// spawning that wears the ink away.

#include "game/duel/Mote.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/base/Random.h"
#include "game/duel/Firefly.h"
#include "game/flow/FlowSolver.h"

namespace inkfly {
namespace {

std::unique_ptr<FlowSolver> duelFlow() {
  return std::make_unique<FlowSolver>(300, 225, 0.0f, 0.0f, 300.0f, 225.0f, 0.0f, 0.0f);
}

enum class Slope { kRisingRight, kRisingUp, kFallingRight };

// Fills every cell with ink whose magnitude changes steadily in one direction.
void fill(FlowSolver& flow, Slope slope) {
  for (int i = 0; i < 300; ++i) {
    for (int j = 0; j < 225; ++j) {
      switch (slope) {
        case Slope::kRisingRight:
          flow.ink.value[i][j] = -0.01f * (i + 1);
          break;  // |ink| rises
        case Slope::kRisingUp:
          flow.ink.value[i][j] = 0.01f * (j + 1);
          break;
        case Slope::kFallingRight:
          flow.ink.value[i][j] = 0.01f * (300 - i);
          break;
      }
    }
  }
}

// Fireflies far away from everything the tests look at.
struct Fireflies {
  Firefly red = at(+1, 250.0f, 30.0f);
  Firefly blue = at(-1, 250.0f, 190.0f);
  static Firefly at(int sign, float x, float y) {
    Firefly firefly;
    firefly.sign = sign;
    firefly.x = x;
    firefly.y = y;
    return firefly;
  }
};

TEST(Mote, DriftsAThirdOfAUnitTowardsWeakerInkWhateverItsSign) {
  struct Case {
    std::string name;
    Slope slope;
    float dx, dy;
  };
  const std::vector<Case> cases = {
      {"|ink| rising to the right (negative ink)", Slope::kRisingRight, -0.33333334f, 0.0f},
      {"ink rising upwards (positive ink)", Slope::kRisingUp, 0.0f, -0.33333334f},
      {"ink falling to the right", Slope::kFallingRight, 0.33333334f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto flow = duelFlow();
    fill(*flow, c.slope);
    Mote mote{100.5f, 60.5f};
    for (int step = 1; step <= 3; ++step) {
      const Mote before = mote;
      ASSERT_TRUE(mote.drift(*flow));
      EXPECT_EQ(mote.x, before.x + c.dx);
      EXPECT_EQ(mote.y, before.y + c.dy);
    }
  }
}

TEST(Mote, WithoutSlopeItStaysPutAndTheDuelRemovesIt) {
  auto flow = duelFlow();
  Mote mote{100.5f, 60.5f};
  EXPECT_FALSE(mote.drift(*flow));
  EXPECT_EQ(mote.x, 100.5f);
  EXPECT_EQ(mote.y, 60.5f);

  // On a field with no ink nothing ever has a slope: every mote goes in the step after
  // it appeared, so the list never holds more than one step's spawns.
  srand(7);
  Fireflies f;
  MoteList motes;
  float budget = 0.0f;
  std::vector<std::size_t> sizes;
  for (int step = 0; step < 600; ++step) {
    updateMotes(motes, budget, f.red, f.blue, *flow);
    sizes.push_back(motes.size());
  }
  // One, two, two, then again: five every three steps.
  const std::vector<std::size_t> firstSix(sizes.begin(), sizes.begin() + 6);
  EXPECT_EQ(firstSix, (std::vector<std::size_t>{1, 2, 2, 1, 2, 2}));
  for (std::size_t step = 0; step < sizes.size(); ++step) {
    ASSERT_EQ(sizes[step], step % 3 == 0 ? 1u : 2u) << "step " << step + 1;
  }
  EXPECT_EQ(f.red.charge, 0.0f);
  EXPECT_EQ(f.blue.charge, 0.0f);
}

TEST(Mote, ChargesAFireflyWithinNineUnitsAndIsTaken) {
  struct Case {
    float distance;  // from the firefly after the mote's drift
    bool taken;
  };
  for (const Case& c : {Case{8.9f, true}, Case{9.0f, false}, Case{0.0f, true}}) {
    for (int sign : {+1, -1}) {
      SCOPED_TRACE("distance " + std::to_string(c.distance) + ", sign " + std::to_string(sign));
      auto flow = duelFlow();
      fill(*flow, Slope::kRisingRight);  // the mote drifts left along y = 100.5
      Fireflies f;
      Firefly& near = sign > 0 ? f.red : f.blue;
      const Firefly& far = sign > 0 ? f.blue : f.red;
      near.x = 99.5f - 0.33333334f;
      near.y = 100.5f + c.distance;
      near.charge = 1.0f;
      MoteList motes{{99.5f, 100.5f}};
      float budget = 0.0f;
      srand(3);
      updateMotes(motes, budget, f.red, f.blue, *flow);
      const bool stillThere = !motes.empty() && motes.front().y == 100.5f;
      EXPECT_EQ(!stillThere, c.taken);
      EXPECT_EQ(near.charge, c.taken ? 1.12f : 1.0f);
      EXPECT_EQ(far.charge, 0.0f);
    }
  }
}

TEST(Mote, AMoteWithinReachOfBothChargesBoth) {
  auto flow = duelFlow();
  fill(*flow, Slope::kRisingUp);  // drifts down
  Fireflies f;
  f.red.x = 95.0f;
  f.red.y = 100.0f;
  f.blue.x = 105.0f;
  f.blue.y = 100.0f;
  MoteList motes{{100.0f, 100.4f}};
  float budget = 0.0f;
  updateMotes(motes, budget, f.red, f.blue, *flow);
  EXPECT_EQ(f.red.charge, 0.12f);
  EXPECT_EQ(f.blue.charge, 0.12f);
  for (const Mote& m : motes) EXPECT_FALSE(m.x == 100.0f && m.y < 100.4f);
}

TEST(Mote, IsLostOutsideTheLiveArea) {
  struct Case {
    std::string name;
    float x, y;
    Slope slope;  // moves along the other axis, so the tested coordinate stays
    bool kept;
  };
  const std::vector<Case> cases = {
      {"x = 280", 280.0f, 100.5f, Slope::kRisingUp, true},
      {"x = 280.01", 280.01f, 100.5f, Slope::kRisingUp, false},
      {"x = 20", 20.0f, 100.5f, Slope::kRisingUp, true},
      {"x = 19.99", 19.99f, 100.5f, Slope::kRisingUp, false},
      {"y = 205", 100.5f, 205.0f, Slope::kRisingRight, true},
      {"y = 205.01", 100.5f, 205.01f, Slope::kRisingRight, false},
      {"y = 20", 100.5f, 20.0f, Slope::kRisingRight, true},
      {"y = 19.99", 100.5f, 19.99f, Slope::kRisingRight, false},
      {"spawned at (5, 100)", 5.0f, 100.0f, Slope::kRisingUp, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto flow = duelFlow();
    fill(*flow, c.slope);
    Fireflies f;
    MoteList motes{{c.x, c.y}};
    float budget = 0.0f;  // spawns one mote, appended after the tested one
    updateMotes(motes, budget, f.red, f.blue, *flow);
    ASSERT_EQ(motes.size(), c.kept ? 2u : 1u);
    if (c.kept) {
      EXPECT_TRUE(motes.front().x == c.x || motes.front().y == c.y);
    }
  }
}

// What a worn cell keeps: its value times the double nearest 5/6, the product taken in
// double and rounded once to float.
float wornValue(float v) { return static_cast<float>(static_cast<double>(v) * 0.8333333333333334); }

TEST(Mote, EachSpawnWearsOneRandomCellToFiveSixthsWithFourDrawsInOrder) {
  auto flow = duelFlow();
  // Ink everywhere, different in every cell.
  for (int i = 0; i < 300; ++i) {
    for (int j = 0; j < 225; ++j) flow->ink.value[i][j] = 0.001f * i - 0.0007f * j + 0.01f;
  }
  flow->ink.total = 12.5f;
  Fireflies f;
  MoteList motes;
  float budget = 0.0f;
  const std::uint32_t seed = 12345;

  // The second step spawns two motes: eight draws, worn cell then mote, twice.
  srand(seed);
  updateMotes(motes, budget, f.red, f.blue, *flow);
  ASSERT_EQ(motes.size(), 1u);
  const std::uint32_t afterFirst = randState();

  struct Spawn {
    int wornI, wornJ;
    float moteX, moteY;
  };
  std::vector<Spawn> expected;
  srand(afterFirst);
  for (int k = 0; k < 2; ++k) {
    Spawn s;
    s.wornI = flow->ink.cellX(rand() * 0.00900296f + 2);
    s.wornJ = flow->ink.cellY(rand() * 0.006714072f + 2);
    s.moteX = rand() * 0.00900296f + 2;
    s.moteY = rand() * 0.006714072f + 2;
    expected.push_back(s);
  }
  ASSERT_FALSE(expected[0].wornI == expected[1].wornI && expected[0].wornJ == expected[1].wornJ);

  std::vector<float> before(flow->ink.value.data(), flow->ink.value.data() + 300 * 225);
  const float totalBefore = flow->ink.total;
  motes.clear();  // the first step's mote is not part of this check
  srand(afterFirst);
  updateMotes(motes, budget, f.red, f.blue, *flow);

  ASSERT_EQ(motes.size(), 2u);
  float expectedTotal = totalBefore;
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE("spawn " + std::to_string(k + 1));
    EXPECT_EQ(motes[k].x, expected[k].moteX);
    EXPECT_EQ(motes[k].y, expected[k].moteY);
    const float old = before[expected[k].wornI * 225 + expected[k].wornJ];
    const float worn = flow->ink.value[expected[k].wornI][expected[k].wornJ];
    EXPECT_EQ(worn, wornValue(old));
    expectedTotal += worn - old;
  }
  EXPECT_EQ(flow->ink.total, expectedTotal);
  // No other cell changed.
  int changed = 0;
  for (int n = 0; n < 300 * 225; ++n) changed += flow->ink.value.data()[n] != before[n];
  EXPECT_EQ(changed, 2);
}

// The wear of one cell holding v, for values where a float product with 5/6 as a float
// would round to a different float and values where both agree.
TEST(Mote, AWornCellKeepsTheDoubleProductWithFiveSixthsRoundedOnce) {
  const struct Case {
    float v;
    float kept;                // the cell afterwards
    bool floatProductDiffers;  // v * (5/6 as a float) would give another float
  } cases[] = {
      {0.9f, 0.75f, true},  // 0.74999994 with the float
      {-0.9f, -0.75f, true},
      {0.45f, 0.375f, true},  // 0.37499997 with the float
      {1.2f, 1.0f, false},
      {-0.02f, wornValue(-0.02f), false},
      {0.6f, 0.5f, false},
      {0.0f, 0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.v));
    ASSERT_EQ(c.kept, wornValue(c.v));
    ASSERT_EQ(c.v * (5.0f / 6.0f) != c.kept, c.floatProductDiffers);
    auto flow = duelFlow();
    for (int i = 0; i < 300; ++i) {
      for (int j = 0; j < 225; ++j) flow->ink.value[i][j] = c.v;
    }
    Fireflies f;
    MoteList motes;
    float budget = 0.0f;  // one spawn: one worn cell
    srand(77);
    const int i = flow->ink.cellX(rand() * 0.00900296f + 2);
    const int j = flow->ink.cellY(rand() * 0.006714072f + 2);
    srand(77);
    updateMotes(motes, budget, f.red, f.blue, *flow);
    EXPECT_EQ(flow->ink.value[i][j], c.kept);
    EXPECT_EQ(flow->ink.total, c.kept - c.v);
  }
}

}  // namespace
}  // namespace inkfly
