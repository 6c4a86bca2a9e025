// Start-up and shutdown of the real game binary.

#include <gtest/gtest.h>

#include "support/GameProcess.h"

namespace inkfly::test {
namespace {

TEST(Startup, RefusedVideoModeEndsWithTheMessageAndStatusOne) {
  // SDL's dummy video driver has no OpenGL, so the mode is refused.
  GameWorkspace workspace;
  GameProcess game(workspace.path(), {"SDL_VIDEODRIVER=dummy"});
  ASSERT_TRUE(game.waitForExit());
  EXPECT_EQ(game.exitStatus(), 1);
  const std::string error = game.standardError();
  EXPECT_EQ(error.rfind("Failed to set video mode: ", 0), 0u) << error;
  EXPECT_GT(error.size(), std::string("Failed to set video mode: ").size()) << "SDL's reason";
  EXPECT_NE(error.back(), '\n') << "no line end follows the message";
}

TEST(Startup, StartsFullScreenAndEscapeEndsWithStatusZero) {
  GameWorkspace workspace;
  GameProcess game(workspace.path());
  ASSERT_TRUE(game.waitForWindow()) << game.standardError();
  Screenshot shot = game.screenshot();
  EXPECT_EQ(shot.width, 1024);
  EXPECT_EQ(shot.height, 768);
  game.key("Escape");
  ASSERT_TRUE(game.waitForExit());
  EXPECT_EQ(game.exitStatus(), 0) << game.standardError();
}

}  // namespace
}  // namespace inkfly::test
