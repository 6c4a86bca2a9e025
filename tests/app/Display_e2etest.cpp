// Where and how the game shows itself: full screen on screens of other shapes with no
// window manager, in a window, in a 16:9 mode, and with the settings kept from one
// start to the next. The real binary under Xvfb, driven with keys.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/GameProcess.h"
#include "support/MenuLines.h"

namespace inkfly::test {
namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Keeps a screenshot for a person to look at, when INKFLY_SCREENSHOT_DIR names a
// directory.
void keep(const Screenshot& shot, const std::string& name) {
  const char* dir = std::getenv("INKFLY_SCREENSHOT_DIR");
  if (dir == nullptr) return;
  fs::create_directories(dir);
  shot.save(fs::path(dir) / (name + ".ppm"));
}

// The picture of the game's window as the X server has it ("864x486+80+141"): the
// 4:3 part of the window.
Picture pictureOfWindow(const std::string& geometry) {
  int w = 0, h = 0, x = 0, y = 0;
  std::sscanf(geometry.c_str(), "%dx%d+%d+%d", &w, &h, &x, &y);
  return centred4To3(x, y, w, h);
}

// Waits until the game's window has `geometry`; false when the time is up.
bool waitForGeometry(GameProcess& game, const std::string& geometry, int timeoutMs = 30000) {
  for (int waited = 0; waited <= timeoutMs && game.running(); waited += 250) {
    if (game.windowGeometry() == geometry) return true;
    sleepMs(250);
  }
  return false;
}

// Waits until `file` holds `text` (the game writes its settings just after the mode is
// applied); returns what the file holds then.
std::string waitForText(const fs::path& file, const std::string& text, int timeoutMs = 10000) {
  std::string held = readText(file);
  for (int waited = 0; held != text && waited < timeoutMs; waited += 100) {
    sleepMs(100);
    held = readText(file);
  }
  return held;
}

TEST(Display, WithoutAWindowManagerTheGameFillsTheScreenAndItsMenuLiesWholeInTheCentred4To3Area) {
  struct Screen {
    int width, height;
  };
  for (const Screen& screen : {Screen{1920, 1080}, Screen{1280, 1024}, Screen{800, 600}}) {
    const std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height);
    SCOPED_TRACE(size);
    XServer server(screen.width, screen.height);
    ASSERT_TRUE(server.started());
    GameWorkspace workspace;
    GameProcess game(workspace.path(), {"DISPLAY=" + server.display()});
    ASSERT_TRUE(game.waitForWindow()) << game.standardError();
    EXPECT_TRUE(waitForGeometry(game, size + "+0+0", 10000))
        << "the window covers the screen: " << game.windowGeometry();

    const Picture picture = centred4To3(0, 0, screen.width, screen.height);
    bool shown = false;
    const Screenshot shot =
        waitForLine(game, "One Player !", "Two Players #", shown, 45000, picture);
    keep(shot, "no-window-manager-" + size);
    EXPECT_TRUE(shown) << "the menu's letters, at their places in the 4:3 area: "
                       << resemblance(shot, "One Player !");
    EXPECT_EQ(litOutsidePicture(shot), 0) << "black bars around it";
    // Whole: the letters reach both ends of the band, the border beyond stays dark.
    EXPECT_GT(litPixels(shot, 20, 40), 0) << "the first letter";
    EXPECT_GT(litPixels(shot, 260, 280), 0) << "the arrow";
    EXPECT_EQ(litPixels(shot, 285, 300) + litPixels(shot, 0, 15), 0);

    game.key("Escape");
    ASSERT_TRUE(game.waitForExit());
    EXPECT_EQ(game.exitStatus(), 0) << game.standardError();
  }
}

// The ink ring a one-player game starts with, around the firefly at (150, 112), as it
// shows on the screen: its radius in pixels in 16 directions (off the axes, where the
// ring's pattern has dark lines), out to where the ink ends.
std::vector<int> startRingRadii(const Screenshot& shot) {
  const Picture& p = shot.picture;
  const double cx = p.x + 150.0 * p.width / 300, cy = p.y + (225.0 - 112) * p.height / 225;
  std::vector<int> radii;
  for (int k = 0; k < 16; ++k) {
    const double angle = (11.25 + 22.5 * k) * M_PI / 180;
    int r = 0, dark = 0;
    for (; r < p.height / 2 && dark < 3; ++r) {
      const int x = static_cast<int>(cx + r * std::cos(angle));
      const int y = static_cast<int>(cy - r * std::sin(angle));
      dark = shot.at(x, y).brightest() > 25 ? 0 : dark + 1;
    }
    radii.push_back(r - 3);
  }
  return radii;
}

// The ring's width over its height: the median radius of the four directions nearest
// the horizontal over that of the four nearest the vertical (a ball's ink touching the
// ring in one direction does not move a median).
double startRingShape(const Screenshot& shot) {
  const std::vector<int> r = startRingRadii(shot);
  const auto median = [](std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return (v[1] + v[2]) / 2.0;
  };
  const double across = median({r[0], r[7], r[8], r[15]});
  const double upDown = median({r[3], r[4], r[11], r[12]});
  return upDown > 0 ? across / upDown : 0;
}

// One player's first ten minutes with the display: --window, a 16:9 window chosen
// under Options, in which the field keeps its shape, that choice found again at the
// next start, and a damaged settings file that costs only the settings.
TEST(Display, AWindowAndA16To9ModeKeepTheFieldsShapeAndTheChoiceIsKeptForTheNextStart) {
  GameWorkspace workspace;
  const fs::path settings = workspace.path() / "settings";  // a run from the repository
  // The test display is 1024x768 and lists 864x486, 16:9, just below it.
  const std::string wide = "864x486+80+141";
  {
    GameProcess game(workspace.path(), {}, gameBinary(), {"--window"});
    ASSERT_TRUE(game.waitForWindow()) << game.standardError();
    EXPECT_TRUE(waitForGeometry(game, "1024x768+0+0", 10000)) << game.windowGeometry();
    const std::string properties = game.windowProperties("WM_NAME _NET_WM_ICON");
    EXPECT_NE(properties.find("WM_NAME(STRING) = \"Inkfly\""), std::string::npos) << properties;
    EXPECT_NE(properties.find("Icon (64 x 64)"), std::string::npos) << "the game's icon";
    EXPECT_FALSE(fs::exists(settings)) << "a flag is for one run";

    game.key("Down Down Return");  // Options: the video mode first
    bool shown = false;
    waitForLine(game, "1024x768 !", "Options #", shown);
    ASSERT_TRUE(shown) << "the options";
    game.key("Left");
    waitForLine(game, "864x486 !", "1024x768 !", shown);
    ASSERT_TRUE(shown) << "the 16:9 mode";
    game.key("Return");
    ASSERT_TRUE(waitForGeometry(game, wide)) << game.windowGeometry();
    const std::string written =
        "# Inkfly's settings, written by its Options menu.\n"
        "video_mode = 864x486\nfull_screen = no\n";
    EXPECT_EQ(waitForText(settings, written), written);

    // The options line in the window's 4:3 part, black bars beside it.
    const Picture picture = pictureOfWindow(wide);
    const Screenshot options = waitForLine(game, "864x486 !", "1024x768 !", shown, 45000, picture);
    keep(options, "window-16-9-options");
    EXPECT_TRUE(shown) << "the options line inside the picture";
    EXPECT_EQ(litOutsidePicture(options), 0);

    // A one-player game: its starting ink ring is as wide as it is tall.
    game.key("Escape");
    game.key("Up Up Return");
    ASSERT_TRUE(game.waitForOutput("FPS: ")) << game.standardError();
    Screenshot field = game.screenshot();
    field.picture = picture;
    keep(field, "window-16-9-one-player");
    const double shape = startRingShape(field);
    EXPECT_NEAR(shape, 1.0, 0.1) << "a circle, not an oval (a stretched field gives about 1.25)";
    EXPECT_EQ(litOutsidePicture(field), 0);
    game.key("Escape");
    game.key("Escape");
    ASSERT_TRUE(game.waitForExit());
    EXPECT_EQ(game.exitStatus(), 0) << game.standardError();
  }
  {
    // The next start, without flags, is in the same window.
    GameProcess game(workspace.path());
    ASSERT_TRUE(game.waitForWindow()) << game.standardError();
    EXPECT_TRUE(waitForGeometry(game, wide)) << game.windowGeometry();
    game.key("Escape");
    ASSERT_TRUE(game.waitForExit());
    EXPECT_EQ(game.exitStatus(), 0) << game.standardError();
    EXPECT_EQ(game.standardError(), "");
  }
  {
    // A damaged file: the defaults (full screen at 1024x768), one line saying why, and
    // the file left for the player to mend.
    const std::string damaged = "video_mode = 864x486\nfull_screen = perhaps\n";
    std::ofstream(settings) << damaged;
    GameProcess game(workspace.path());
    ASSERT_TRUE(game.waitForWindow()) << game.standardError();
    EXPECT_TRUE(waitForGeometry(game, "1024x768+0+0", 10000)) << game.windowGeometry();
    game.key("Escape");
    ASSERT_TRUE(game.waitForExit());
    EXPECT_EQ(game.exitStatus(), 0);
    EXPECT_EQ(game.standardError(),
              "Couldn't read settings: line 2: full_screen is \"perhaps\", not yes or no; "
              "starting with the default settings\n");
    EXPECT_EQ(readText(settings), damaged);
  }
}

}  // namespace
}  // namespace inkfly::test
