// The menus' pace, on a clock of the test's own: how long the pacer sleeps after frames
// that took this long or that.

#include "app/FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace inkfly {
namespace {

Uint32 now = 0;
std::vector<Uint32> sleeps;

Uint32 testClock() { return now; }
void testSleep(Uint32 ms) {
  sleeps.push_back(ms);
  now += ms;
}

TEST(FramePacer, SleepsOutTheRestOfASixtiethOfASecondAndNeverCatchesUp) {
  now = 100000;
  sleeps.clear();
  FramePacer pacer(60, testClock, testSleep);
  pacer.rest();  // the first frame starts the count
  // Frames whose work takes 5 ms: slept out to 16 or 17 ms a frame, 60 frames in a second.
  const Uint32 start = now;
  for (int n = 0; n < 60; ++n) {
    now += 5;
    pacer.rest();
  }
  EXPECT_NEAR(static_cast<double>(now - start), 1000.0, 1.0);
  for (Uint32 ms : sleeps) {
    EXPECT_GE(ms, 11u);
    EXPECT_LE(ms, 12u);
  }

  // A frame that took longer than a frame: no sleep after it, and none made up later.
  sleeps.clear();
  now += 40;
  pacer.rest();
  EXPECT_TRUE(sleeps.empty());
  now += 5;
  pacer.rest();
  ASSERT_EQ(sleeps.size(), 1u);
  EXPECT_GE(sleeps[0], 11u) << "the next frame is paced from the late one, not squeezed";

  // Seconds away (a game run from the menu): the pace starts afresh, no burst of frames.
  sleeps.clear();
  now += 30000;
  pacer.rest();
  EXPECT_TRUE(sleeps.empty());
  now += 1;
  pacer.rest();
  ASSERT_EQ(sleeps.size(), 1u);
  EXPECT_GE(sleeps[0], 15u);
}

}  // namespace
}  // namespace inkfly
