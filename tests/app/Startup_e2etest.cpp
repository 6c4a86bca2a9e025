// Start-up and shutdown of the real game binary.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "png/PngFile.h"
#include "support/BuildKind.h"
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

// A remembered mode the display refuses costs only the setting: the game says so and
// tries its own 1024 x 768 (which SDL's dummy driver, having no OpenGL, refuses too).
TEST(Startup, ARememberedModeTheDisplayRefusesGivesWayToTheGamesOwn) {
  GameWorkspace workspace;
  std::ofstream(workspace.path() / "settings") << "video_mode = 800x600\nfull_screen = yes\n";
  GameProcess game(workspace.path(), {"SDL_VIDEODRIVER=dummy"});
  ASSERT_TRUE(game.waitForExit());
  EXPECT_EQ(game.exitStatus(), 1);
  const std::string error = game.standardError();
  EXPECT_EQ(error.rfind("Couldn't set the remembered video mode 800x600: ", 0), 0u) << error;
  EXPECT_NE(error.find("; starting at 1024x768\nFailed to set video mode: "), std::string::npos)
      << error;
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

// A broken installation is found at start-up, before the main menu: the game ends there
// with the message and status 1 that the sprite's first use in a game would give. A FIFO
// in media/ (whose open would wait for a writer for ever) is refused like any file that
// is not an image, and so is one in place of the menu font.
TEST(Startup, ABrokenSpriteEndsTheGameBeforeTheMenuWithTheMessageAndStatusOne) {
  const auto fifo = [](const std::filesystem::path& file) {
    std::filesystem::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
  };
  struct Case {
    const char* sprite;
    std::function<void(const std::filesystem::path&)> damage;
    std::string message;  // the start of standard error (of standard output for the font)
    bool onStandardOutput = false;
  };
  const Case cases[] = {
      {"redfirefly.png", [](const std::filesystem::path& file) { std::filesystem::remove(file); },
       "Couldn't load media/redfirefly.png: "},
      {"hornball.png",
       [](const std::filesystem::path& file) { std::ofstream(file) << "not an image"; },
       "Couldn't load media/hornball.png: "},
      {"vortexball.png",
       [](const std::filesystem::path& file) {
         const std::vector<std::uint8_t> pixels(3 * 3 * 4, 255);
         ASSERT_TRUE(writePng(file.string(), 3, 3, 4, pixels.data()));
       },
       "Image media/vortexball.png does not have height and width powers of 2\n"},
      {"metalball.png", fifo, "Couldn't load media/metalball.png: not a regular file\n"},
      {"tellorim.ttf", fifo, "Couldn't open font: media/tellorim.ttf: not a regular file\n",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sprite);
    GameWorkspace workspace;
    c.damage(workspace.media() / c.sprite);
    GameProcess game(workspace.path());
    ASSERT_TRUE(game.waitForExit(60000)) << "the game waited at its menu, or in open()";
    EXPECT_EQ(game.exitStatus(), 1);
    const std::string said = c.onStandardOutput ? game.standardOutput() : game.standardError();
    EXPECT_EQ(said.rfind(c.message, 0), 0u) << said;
  }
}

// The X connections the game opens, as strace saw its connect() calls so far.
int xConnections(const std::filesystem::path& trace) {
  std::ifstream in(trace);
  std::string line;
  int count = 0;
  while (std::getline(in, line)) count += line.find(".X11-unix/X") != std::string::npos;
  return count;
}

// GLUT, whose bitmap font the games' score and table use, opens an X connection of its
// own. It does so at start-up: on a display that takes no more clients the game then
// ends before its menu with GLUT's message and status 1, not in the middle of a menu
// on entering a game.
TEST(Startup, EveryXConnectionIsOpenedBeforeTheMenu) {
  GameWorkspace workspace;
  const std::filesystem::path trace = workspace.path() / "connect.trace";
  GameProcess game(workspace.path(), {}, "/usr/bin/strace",
                   {"-f", "-qq", "-e", "trace=connect", "-o", trace.string(), gameBinary()});
  ASSERT_TRUE(game.waitForWindow()) << game.standardError();
  const int atTheMenu = xConnections(trace);
  EXPECT_GE(atTheMenu, 2) << "SDL's and GLUT's";
  game.key("Return");  // One Player, whose score is bitmap text
  ASSERT_TRUE(game.waitForOutput("FPS: "));
  EXPECT_EQ(xConnections(trace), atTheMenu) << "a connection opened on entering a game";
  game.key("Escape");
  game.key("Escape");
  ASSERT_TRUE(game.waitForExit());
  EXPECT_EQ(game.exitStatus(), 0);
}

// Out of memory at start-up ends the game with one message and status 1, not with an
// abort. Which allocation fails first under a limit of address space depends on the
// machine's GL stack (below some limit the GL context itself is refused, and the X
// library may abort of its own), so the limit rises step by step until the menu opens:
// at one step at least the game must say so, and at none may the game's own allocation
// failure go uncaught.
TEST(Startup, OutOfMemoryAtStartUpIsOneMessageAndStatusOne) {
  if (kSanitizedBuild) GTEST_SKIP() << "the sanitizers reserve more address space than any limit";
  const std::string message = "Not enough memory to run the game";
  int said = 0;
  bool menuOpened = false;
  for (int megabytes = 200; megabytes <= 600; megabytes += 20) {
    SCOPED_TRACE(std::to_string(megabytes) + " MiB of address space");
    GameWorkspace workspace;
    GameProcess game(workspace.path(), {}, "/usr/bin/prlimit",
                     {"--as=" + std::to_string(megabytes << 20), gameBinary()});
    // The window opens before the game's own start-up allocates: the menu is open when
    // its ink letters show.
    Screenshot shot;
    if (game.waitForWindow() &&
        game.waitForScreen([](const Screenshot& s) { return litPixels(s, 20, 280) > 2000; },
                           shot, 60000)) {
      menuOpened = true;
      break;
    }
    ASSERT_TRUE(game.waitForExit(60000)) << "neither the menu nor the end of the game";
    const std::string error = game.standardError();
    EXPECT_EQ(error.find("std::bad_alloc"), std::string::npos) << error;
    if (error.find(message) != std::string::npos) {
      ++said;
      EXPECT_EQ(game.exitStatus(), 1);
      EXPECT_EQ(error, message + "\n");
    }
  }
  EXPECT_TRUE(menuOpened) << "the menu never opened, even with 600 MiB";
  EXPECT_GT(said, 0) << "no limit ran out in the game's own allocations";
}

}  // namespace
}  // namespace inkfly::test
