// The colour cycle of the ink drawing, which runs without GL.

#include "draw/InkRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/base/Random.h"

namespace inkfly {
namespace {

double squaredDistance(const float a[3], const float b[3]) {
  double s = 0;
  for (int n = 0; n < 3; ++n) s += (double(a[n]) - b[n]) * (double(a[n]) - b[n]);
  return s;
}

TEST(InkColours, AtPhaseZeroBothColoursAreGreyAndThePhaseJumpsByATenth) {
  inkPhase = 0.0f;
  advanceInkColours();
  const float root3 = std::sqrt(3.0f);
  for (int n = 0; n < 3; ++n) {
    EXPECT_FLOAT_EQ(negativeInkColour[n], root3);
    EXPECT_FLOAT_EQ(positiveInkColour[n], root3);
  }
  EXPECT_FLOAT_EQ(inkPhase, 0.1f);
}

TEST(InkColours, FollowTheSinesAndRunFasterWhileTheyLookAlike) {
  // Phases spread over the whole range the game uses, in both branches of the step.
  int near = 0, far = 0;
  for (int n = -200; n <= 200; ++n) {
    const float phase = static_cast<float>(n) * 49.75f;
    inkPhase = phase;
    advanceInkColours();

    // The colours are the sines written out in double, each vector scaled to length 3.
    const double t = phase;
    const double negative[3] = {std::sin(t / (M_PI + 1)) + 1, std::sin(t / (2 * M_PI)) + 1,
                                std::sin(t / std::exp(2.0)) + 1};
    const double positive[3] = {std::sin(t / 8) + 1, std::sin(t / std::sqrt(10.0)) + 1,
                                std::sin(t / std::sqrt(11.0)) + 1};
    const double negativeLength = std::sqrt(negative[0] * negative[0] + negative[1] * negative[1] +
                                            negative[2] * negative[2]);
    const double positiveLength = std::sqrt(positive[0] * positive[0] + positive[1] * positive[1] +
                                            positive[2] * positive[2]);
    for (int c = 0; c < 3; ++c) {
      ASSERT_NEAR(negativeInkColour[c], 3 * negative[c] / negativeLength, 1e-4) << phase;
      ASSERT_NEAR(positiveInkColour[c], 3 * positive[c] / positiveLength, 1e-4) << phase;
    }

    // 1/120 a call while the colours are far apart; up to twelve times that as they
    // meet, the two rules agreeing where they join (s = 0.75).
    const double s = squaredDistance(negativeInkColour, positiveInkColour);
    const double step = double(inkPhase) - phase;
    const double slack = std::fabs(phase) * 1.2e-7 + 1e-7;  // the phase is a float
    if (s >= 0.75) {
      ++far;
      EXPECT_NEAR(step, 1.0 / 120, slack) << phase;
    } else {
      ++near;
      EXPECT_NEAR(step, (1.0 / 30) / (44.0 / 9 * s + 1.0 / 3), slack + 1e-6) << phase;
    }
  }
  EXPECT_GT(near, 0);
  EXPECT_GT(far, 0);
}

}  // namespace
}  // namespace inkfly
