// The menus' pace, on clocks of the test's own: how long the pacer sleeps after frames
// that took this long, or this much processor time.

#include "app/FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace inkfly {
namespace {

Uint32 now = 0;
double worked = 0;
std::vector<Uint32> sleeps;

Uint32 testClock() { return now; }
void testSleep(Uint32 ms) {
  sleeps.push_back(ms);
  now += ms;
}
double testWork() { return worked; }

// A frame whose work takes `ms` of real time and `cpu` of processor time.
void frame(FramePacer& pacer, Uint32 ms, double cpu) {
  now += ms;
  worked += cpu;
  pacer.rest();
}

class FramePacerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    now = 100000;
    worked = 5000;
    sleeps.clear();
  }
};

TEST_F(FramePacerTest, SleepsOutTheRestOfASixtiethOfASecondAndNeverCatchesUp) {
  FramePacer pacer(60, 0.0, testClock, testSleep, testWork);
  pacer.rest();  // the first frame starts the count
  // Frames whose work takes 5 ms: slept out to 16 or 17 ms a frame, 60 frames in a second.
  const Uint32 start = now;
  for (int n = 0; n < 60; ++n) frame(pacer, 5, 5);
  EXPECT_NEAR(static_cast<double>(now - start), 1000.0, 1.0);
  for (Uint32 ms : sleeps) {
    EXPECT_GE(ms, 11u);
    EXPECT_LE(ms, 12u);
  }

  // A frame that took longer than a frame: no sleep after it, and none made up later.
  sleeps.clear();
  frame(pacer, 40, 40);
  EXPECT_TRUE(sleeps.empty());
  frame(pacer, 5, 5);
  ASSERT_EQ(sleeps.size(), 1u);
  EXPECT_GE(sleeps[0], 11u) << "the next frame is paced from the late one, not squeezed";

  // Seconds away (a game run from the menu): the pace starts afresh, no burst of frames.
  sleeps.clear();
  frame(pacer, 30000, 30000);
  EXPECT_TRUE(sleeps.empty());
  frame(pacer, 1, 1);
  ASSERT_EQ(sleeps.size(), 1u);
  EXPECT_GE(sleeps[0], 15u);
}

TEST_F(FramePacerTest, FramesWhoseWorkTakesMoreThanTheShareOfACoreAreStretched) {
  FramePacer pacer(60, 0.5, testClock, testSleep, testWork);
  pacer.rest();
  // 11 ms of processor time in 16 ms of real time (a software renderer's threads):
  // each frame lasts 22 ms, so the loop takes half a core.
  const Uint32 start = now;
  const double startWork = worked;
  for (int n = 0; n < 100; ++n) frame(pacer, 16, 11);
  EXPECT_NEAR((worked - startWork) / (now - start), 0.5, 0.01);
  // Frames within the share keep 60 a second.
  const Uint32 light = now;
  for (int n = 0; n < 60; ++n) frame(pacer, 4, 4);
  EXPECT_NEAR(static_cast<double>(now - light), 1000.0, 25.0);
}

}  // namespace
}  // namespace inkfly
