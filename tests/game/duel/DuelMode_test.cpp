// The duel, stepped without a window: the opening pause, hits and the pause after
// them, the end of the duel, round restarts, and the order of the controllers.

#include "game/duel/DuelMode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/base/TimeStep.h"
#include "support/ScriptedController.h"

namespace inkfly {
namespace {

using test::ScriptedController;

class Duel : public ::testing::Test {
 protected:
  static std::unique_ptr<DuelMode> makeDuel(ScriptedController::Script red = {},
                                            ScriptedController::Script blue = {},
                                            std::vector<std::string>* log = nullptr) {
    return std::make_unique<DuelMode>(
        std::make_unique<ScriptedController>(std::move(red), "red", log),
        std::make_unique<ScriptedController>(std::move(blue), "blue", log));
  }

  // Opponent ink under a firefly, written as the game writes ink (the total follows).
  static void inkUnder(DuelMode& duel, const Firefly& firefly, float amount) {
    duel.flow->ink.setAt(firefly.x, firefly.y, -firefly.sign * amount);
  }

  // Ends the pause: the next step tests hits (the opening pause itself is played out
  // in the first test).
  static void endPause(DuelMode& duel) { duel.hitTimer = 0.0f; }
};

TEST_F(Duel, StartsWithBothFirefliesInTheirCornersAndTheFirstHitTestInStep91) {
  auto duel = makeDuel();
  EXPECT_EQ(duel->redFirefly.x, 20.0f);
  EXPECT_EQ(duel->redFirefly.y, 204.0f);
  EXPECT_EQ(duel->blueFirefly.x, 279.0f);
  EXPECT_EQ(duel->blueFirefly.y, 20.0f);
  EXPECT_EQ(duel->redFirefly.lives, 5);
  EXPECT_EQ(duel->blueFirefly.lives, 5);
  EXPECT_EQ(duel->redFirefly.sign, 1);
  EXPECT_EQ(duel->blueFirefly.sign, -1);

  // Red stands in blue ink from the very first step; it is hit only in step 91.
  int hitInStep = 0;
  for (int step = 1; step <= 100 && hitInStep == 0; ++step) {
    inkUnder(*duel, duel->redFirefly, 0.5f);
    duel->update();
    if (duel->redFirefly.lives < 5) hitInStep = step;
  }
  EXPECT_EQ(hitInStep, 91);
  EXPECT_EQ(duel->redFirefly.lives, 4);
  EXPECT_EQ(duel->blueFirefly.lives, 5);
  ASSERT_NE(duel->blast, nullptr);
  EXPECT_EQ(duel->blast->inkRate, 1.0f);
  EXPECT_EQ(duel->blast->red, 1.0f);
  EXPECT_EQ(duel->blast->green, 0.5f);
  EXPECT_EQ(duel->blast->blue, 0.0f);
  EXPECT_EQ(duel->blast->x, 20.0f);  // where red stood when hit
  EXPECT_EQ(duel->blast->y, 204.0f);
  EXPECT_EQ(duel->blast->age, kTimeStep);  // already updated once in the step of the hit
  EXPECT_EQ(duel->hitTimer, 3.0f);
}

TEST_F(Duel, AHitStartsAPauseAfterWhichTheBlastGoesAndHitsAreTestedAgain) {
  auto duel = makeDuel();
  endPause(*duel);
  inkUnder(*duel, duel->blueFirefly, 0.5f);
  duel->update();
  ASSERT_EQ(duel->blueFirefly.lives, 4);
  ASSERT_NE(duel->blast, nullptr);

  // Blue stays in red ink all through the pause; the next hit comes on the 91st step
  // after the first, in the step that ends the pause and deletes the old blast.
  int steps = 0;
  while (duel->blueFirefly.lives == 4 && steps < 200) {
    EXPECT_NE(duel->blast, nullptr) << "step " << steps;
    inkUnder(*duel, duel->blueFirefly, 0.5f);
    duel->update();
    ++steps;
  }
  EXPECT_EQ(steps, 91);
  EXPECT_EQ(duel->blueFirefly.lives, 3);
  EXPECT_EQ(duel->redFirefly.lives, 5);
  ASSERT_NE(duel->blast, nullptr);
  EXPECT_EQ(duel->blast->inkRate, -1.0f);
  EXPECT_EQ(duel->blast->age, kTimeStep);  // a new blast
}

TEST_F(Duel, BothHitInOneStepLoseALifeEachAndOnlyTheBlueBlastIsShown) {
  auto duel = makeDuel();
  endPause(*duel);
  inkUnder(*duel, duel->redFirefly, 0.5f);
  inkUnder(*duel, duel->blueFirefly, 0.5f);
  const float blueX = duel->blueFirefly.x;
  const float blueY = duel->blueFirefly.y;
  duel->update();
  EXPECT_EQ(duel->redFirefly.lives, 4);
  EXPECT_EQ(duel->blueFirefly.lives, 4);
  ASSERT_NE(duel->blast, nullptr);
  EXPECT_EQ(duel->blast->inkRate, -1.0f);
  EXPECT_EQ(duel->blast->x, blueX);
  EXPECT_EQ(duel->blast->y, blueY);
  EXPECT_EQ(duel->blast->red, 0.0f);
  EXPECT_EQ(duel->blast->green, 0.5f);
  EXPECT_EQ(duel->blast->blue, 1.0f);
}

TEST_F(Duel, TheLastLifeEndsTheDuel31StepsLaterWithoutFurtherHits) {
  auto duel = makeDuel();
  endPause(*duel);
  duel->redFirefly.lives = 1;
  inkUnder(*duel, duel->redFirefly, 0.5f);
  duel->update();
  ASSERT_EQ(duel->redFirefly.lives, 0);
  ASSERT_FALSE(duel->finished);

  int steps = 0;
  while (!duel->finished && steps < 200) {
    inkUnder(*duel, duel->redFirefly, 0.5f);  // would hit, if hits were tested
    inkUnder(*duel, duel->blueFirefly, 0.5f);
    duel->update();
    ++steps;
  }
  EXPECT_EQ(steps, 31);
  EXPECT_EQ(duel->redFirefly.lives, 0);
  EXPECT_EQ(duel->blueFirefly.lives, 5);
  // The game went on moving to the last step: the blast kept growing.
  ASSERT_NE(duel->blast, nullptr);
  EXPECT_NEAR(duel->blast->age, 32 / 30.0f, 1e-5f);
}

TEST_F(Duel, InkOfMagnitudeTenInTheCentreRestartsTheRoundBeforeAnythingElse) {
  struct Case {
    float centre;
    bool restarts;
  };
  for (const Case& c : {Case{10.0f, true}, Case{-10.0f, true}, Case{9.99f, false},
                        Case{-9.99f, false}, Case{25.0f, true}}) {
    SCOPED_TRACE("centre ink " + std::to_string(c.centre));
    // Red steers right; the step after a restart must show red's push from its corner.
    auto duel = makeDuel([](int) { return Steering{53.333336f, 0.0f}; });
    endPause(*duel);
    inkUnder(*duel, duel->blueFirefly, 0.5f);
    duel->update();  // blue is hit: a blast and a pause
    ASSERT_NE(duel->blast, nullptr);
    duel->update();
    duel->redFirefly.charge = 2.0f;
    const FlowSolver* oldFlow = duel->flow.get();
    const float oldTimer = duel->hitTimer;
    const Firefly red = duel->redFirefly;
    duel->flow->ink.setAt(150.5f, 112.5f, c.centre);

    duel->update();

    EXPECT_EQ(duel->redFirefly.lives, 5);
    EXPECT_EQ(duel->blueFirefly.lives, 4);
    if (c.restarts) {
      EXPECT_NE(duel->flow.get(), oldFlow);
      EXPECT_EQ(duel->blast, nullptr);
      EXPECT_EQ(duel->hitTimer, 3.0f - kTimeStep);
      EXPECT_EQ(duel->redFirefly.charge, 0.0f);
      // This step ran on the fresh flow: each firefly poured one step of ink into an
      // empty cell at its corner, and the centre holds nothing.
      EXPECT_EQ(duel->flow->ink.value[20][204], kTimeStep);
      EXPECT_EQ(duel->flow->ink.value[279][20], -kTimeStep);
      EXPECT_EQ(duel->flow->ink.value[150][112], 0.0f);
      // Red's stir this step moved it from its corner.
      EXPECT_GT(duel->redFirefly.x, 20.0f);
      EXPECT_EQ(duel->blueFirefly.x, 279.0f);
    } else {
      EXPECT_EQ(duel->flow.get(), oldFlow);
      EXPECT_NE(duel->blast, nullptr);
      EXPECT_EQ(duel->hitTimer, oldTimer - kTimeStep);
      EXPECT_LT(duel->redFirefly.charge, red.charge);
      EXPECT_GT(duel->redFirefly.charge, 1.8f);
    }
  }
}

TEST_F(Duel, ARestartDuringAPauseStartsAFullPauseAgain) {
  auto duel = makeDuel();
  endPause(*duel);
  inkUnder(*duel, duel->redFirefly, 0.5f);
  duel->update();
  ASSERT_EQ(duel->redFirefly.lives, 4);
  for (int step = 0; step < 60; ++step) duel->update();
  duel->flow->ink.setAt(150.5f, 112.5f, -10.0f);
  duel->update();  // restart
  ASSERT_EQ(duel->blast, nullptr);
  // Red stands in blue ink from now on; the hit comes 90 steps after the restart step.
  int steps = 0;
  while (duel->redFirefly.lives == 4 && steps < 200) {
    inkUnder(*duel, duel->redFirefly, 0.5f);
    duel->update();
    ++steps;
  }
  EXPECT_EQ(steps, 90);
}

TEST_F(Duel, PollsBothControllersBeforeReadingEitherAndSteersEachFirefly) {
  std::vector<std::string> log;
  auto duel = makeDuel(
      [](int) {
        return Steering{1.0f, 2.0f};
      },
      [](int) {
        return Steering{-3.0f, -4.0f};
      },
      &log);
  duel->update();
  EXPECT_EQ(log,
            (std::vector<std::string>{"red poll", "blue poll", "red velocity", "blue velocity"}));
  EXPECT_EQ(duel->redFirefly.steerX, 1.0f);
  EXPECT_EQ(duel->redFirefly.steerY, 2.0f);
  EXPECT_EQ(duel->blueFirefly.steerX, -3.0f);
  EXPECT_EQ(duel->blueFirefly.steerY, -4.0f);
  log.clear();
  duel.reset();
  EXPECT_EQ(log, (std::vector<std::string>{"red delete", "blue delete"}));
}

}  // namespace
}  // namespace inkfly
