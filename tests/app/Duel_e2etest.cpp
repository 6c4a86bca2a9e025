// The two-player duel played through the real game binary: chosen from the main menu,
// steered with held keys by both players, left with Escape.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/GameProcess.h"

namespace inkfly::test {
namespace {

// The lives squares of the duel's status display, in the side colours (1, 0.5, 0) and
// (0, 0.5, 1); nothing else on any screen of the game has these colours there.
bool isOrange(Screenshot::Pixel p) { return p.r > 200 && p.g > 90 && p.g < 170 && p.b < 60; }
bool isAzure(Screenshot::Pixel p) { return p.b > 200 && p.g > 90 && p.g < 170 && p.r < 60; }
bool showsDuelStatus(const Screenshot& shot) {
  return isOrange(shot.atWorld(4.0f, 223.0f)) && isAzure(shot.atWorld(295.0f, 223.0f));
}

// Mean difference per channel over a box of world units, between two screenshots.
float boxDifference(const Screenshot& a, const Screenshot& b, float x0, float y0, float x1,
                    float y1) {
  float sum = 0;
  int count = 0;
  for (float x = x0; x <= x1; x += 0.25f) {
    for (float y = y0; y <= y1; y += 0.25f) {
      const Screenshot::Pixel p = a.atWorld(x, y), q = b.atWorld(x, y);
      sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
      count += 3;
    }
  }
  return sum / count;
}

// How many points of the play area (one per world unit) show something lit, on red's
// side of the diagonal from the top-right to the bottom-left corner, or on blue's.
int litPoints(const Screenshot& shot, bool redSide) {
  int lit = 0;
  for (float x = 21; x < 279; x += 1.0f) {
    for (float y = 21; y < 204; y += 1.0f) {
      const bool nearerRed = (x - 20) / 259 + (204 - y) / 184 < 1;
      if (nearerRed == redSide) lit += shot.atWorld(x, y).brightest() >= 12;
    }
  }
  return lit;
}

void keep(const Screenshot& shot, const std::string& name) {
  const char* dir = std::getenv("INKFLY_SCREENSHOT_DIR");
  if (dir == nullptr) return;
  std::filesystem::create_directories(dir);
  shot.save(std::filesystem::path(dir) / (name + ".ppm"));
}

TEST(Duel, TwoPlayersSteerFromTheMenuAndEscapeLeadsBackToIt) {
  GameWorkspace workspace;
  GameProcess game(workspace.path());
  ASSERT_TRUE(game.waitForWindow()) << game.standardError();

  // "Two Players" is the entry below the first one.
  game.key("Down");
  game.key("Return");
  Screenshot start;
  ASSERT_TRUE(game.waitForScreen(showsDuelStatus, start)) << "the duel did not start";
  keep(start, "e2e-duel-start");

  // Red (letters, top-left corner) steers down and right, blue (arrows, bottom-right
  // corner) up and left, until both have left their corners and inked the field. (A
  // loaded machine runs fewer frames a second, so this waits on the picture, not on
  // the clock.)
  //
  // The sprites have left their corners when the boxes they covered look different;
  // each leaves ink along its road: red's in the upper-left half of the field, blue's
  // in the lower-right one. (Their colours are not compared: the two ink colours cycle
  // from wherever the menu left them and may, for a moment, look alike.)
  const auto redMoved = [&](const Screenshot& s) {
    return boxDifference(start, s, 17, 201, 23, 207) > 20.0f;
  };
  const auto blueMoved = [&](const Screenshot& s) {
    return boxDifference(start, s, 276, 17, 282, 23) > 20.0f;
  };
  const auto played = [&](const Screenshot& s) {
    return showsDuelStatus(s) && redMoved(s) && blueMoved(s) && litPoints(s, true) > 500 &&
           litPoints(s, false) > 500;
  };
  for (const char* key : {"d", "s", "Left", "Up"}) game.keyDown(key);
  Screenshot shot;
  const bool bothPlayed = game.waitForScreen(played, shot, 60000);
  for (const char* key : {"d", "s", "Left", "Up"}) game.keyUp(key);
  keep(shot, "e2e-duel-played");
  ASSERT_TRUE(game.running()) << game.standardError();
  EXPECT_TRUE(bothPlayed);
  EXPECT_TRUE(showsDuelStatus(shot));
  EXPECT_TRUE(redMoved(shot)) << "red stayed";
  EXPECT_TRUE(blueMoved(shot)) << "blue stayed";
  EXPECT_GT(litPoints(shot, true), 500) << "no red ink";
  EXPECT_GT(litPoints(shot, false), 500) << "no blue ink";
  EXPECT_LT(litPoints(start, true) + litPoints(start, false), 100) << "ink before steering";

  // Escape ends the duel, not the game: the menu is back.
  game.key("Escape");
  Screenshot menu;
  EXPECT_TRUE(game.waitForScreen([](const Screenshot& s) { return !showsDuelStatus(s); }, menu));
  ASSERT_TRUE(game.running()) << "Escape in the duel ended the game";
  keep(menu, "e2e-menu-after-duel");

  // Escape at the menu ends the game normally.
  game.key("Escape");
  ASSERT_TRUE(game.waitForExit());
  EXPECT_EQ(game.exitStatus(), 0) << game.standardError();
}

// The fireflies' sprites at their start corners: the red one's warm orange glow at
// (20, 204) and the blue one's azure glow at (279, 20). A sprite whose texture was
// lost would come out as a plain white square.
bool showsSprite(const Screenshot& shot, float x, float y, bool red) {
  for (float dx = -2; dx <= 2; dx += 0.5f) {
    for (float dy = -2; dy <= 2; dy += 0.5f) {
      const Screenshot::Pixel p = shot.atWorld(x + dx, y + dy);
      const bool warm = p.r > 230 && p.g > 100 && p.g < 210 && p.b < 140;
      const bool cool = p.b > 230 && p.g > 100 && p.g < 210 && p.r < 150;
      if (red ? warm : cool) return true;
    }
  }
  return false;
}

TEST(Duel, SpritesStillDrawAfterASmallerModeIsApplied) {
  GameWorkspace workspace;
  GameProcess game(workspace.path());
  ASSERT_TRUE(game.waitForWindow()) << game.standardError();

  game.key("Down");
  game.key("Return");
  Screenshot shot;
  ASSERT_TRUE(game.waitForScreen(showsDuelStatus, shot)) << "the duel did not start";
  EXPECT_TRUE(showsSprite(shot, 20, 204, true));
  EXPECT_TRUE(showsSprite(shot, 279, 20, false));
  game.key("Escape");
  sleepMs(1000);

  // Options, two modes smaller (800x600 on the test display, 4:3 like the screen, so
  // world points keep their place on it), applied; back to the main menu.
  game.key("Down");
  game.key("Return");
  sleepMs(500);
  game.key("Left");
  game.key("Left");
  game.key("Return");
  sleepMs(1500);
  game.key("Escape");
  sleepMs(1000);

  // "Two Players" is just above "Options".
  game.key("Up");
  game.key("Return");
  ASSERT_TRUE(game.waitForScreen(showsDuelStatus, shot)) << "the duel did not start again";
  keep(shot, "e2e-duel-after-mode-change");
  EXPECT_TRUE(showsSprite(shot, 20, 204, true)) << "red's sprite lost its image";
  EXPECT_TRUE(showsSprite(shot, 279, 20, false)) << "blue's sprite lost its image";

  game.key("Escape");
  sleepMs(1000);
  game.key("Escape");
  ASSERT_TRUE(game.waitForExit());
  EXPECT_EQ(game.exitStatus(), 0) << game.standardError();
}

}  // namespace
}  // namespace inkfly::test
