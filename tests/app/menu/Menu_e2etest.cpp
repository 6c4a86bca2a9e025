// The game's menus as a player meets them: the real binary under Xvfb, driven with
// keys and watched through screenshots.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "support/GameProcess.h"
#include "support/MenuLines.h"

namespace inkfly::test {
namespace {

// The full-screen modes SDL lists on this display (Xvfb's 1024x768 screen lists a
// few smaller ones), largest first; the game's options show the same list.
std::vector<std::pair<int, int>> listedModes() {
  std::vector<std::pair<int, int>> listed;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return listed;
  SDL_Rect** modes = SDL_ListModes(nullptr, SDL_OPENGL | SDL_FULLSCREEN);
  if (modes != nullptr && modes != reinterpret_cast<SDL_Rect**>(-1)) {
    for (int n = 0; modes[n] != nullptr; ++n) listed.push_back({modes[n]->w, modes[n]->h});
  }
  SDL_Quit();
  return listed;
}

std::string modeName(std::pair<int, int> mode) {
  return std::to_string(mode.first) + "x" + std::to_string(mode.second);
}

TEST(MenuEndToEnd, StartsAtTheMainMenuWithOnePlayerInInkInsideTheBandAndArrowMarkers) {
  GameWorkspace workspace;
  GameProcess game(workspace.path());
  ASSERT_TRUE(game.waitForWindow()) << game.standardOutput() << game.standardError();
  bool shown = false;
  const Screenshot shot = waitForLine(game, "One Player !", "Two Players #", shown);
  EXPECT_TRUE(shown) << "One Player " << resemblance(shot, "One Player !") << ", Two Players "
                     << resemblance(shot, "Two Players #");
  EXPECT_GT(litPixels(shot, 20, 280), 20000) << "ink letters in the band";
  EXPECT_EQ(litPixels(shot, 285, 300), 0) << "nothing right of the band, in the border";
  EXPECT_EQ(litPixels(shot, 0, 15), 0) << "nothing left of the band, in the border";
  // The marker is an arrow pointing down, to the entries below, in the letters' ink.
  const ArrowMatch down = waitForArrow(game, "One Player !", "One Player @");
  EXPECT_GT(down.shown, 0.5) << "a down arrow";
  EXPECT_GT(down.shown, down.opposite + 0.2) << "not an up arrow";

  // At the last entry it points up.
  game.key("Down Down Down Down");
  waitForLine(game, "Quit @", "High Scores #", shown);
  EXPECT_TRUE(shown) << "Quit";
  const ArrowMatch up = waitForArrow(game, "Quit @", "Quit !");
  EXPECT_GT(up.shown, 0.5) << "an up arrow";
  EXPECT_GT(up.shown, up.opposite + 0.2) << "not a down arrow";

  game.key("Escape");
  ASSERT_TRUE(game.waitForExit());
  EXPECT_EQ(game.exitStatus(), 0) << game.standardError();
}

TEST(MenuEndToEnd, OptionsShowTheCurrentModeAndLeftASmallerOneThenEscapeTwiceEnds) {
  const auto modes = listedModes();
  GameWorkspace workspace;
  GameProcess game(workspace.path());
  ASSERT_TRUE(game.waitForWindow()) << game.standardOutput() << game.standardError();
  bool shown = false;
  game.key("Down Down");
  waitForLine(game, "Options #", "One Player !", shown);
  EXPECT_TRUE(shown) << "Options";

  game.key("Return");
  waitForLine(game, "1024x768 !", "Options #", shown);
  EXPECT_TRUE(shown) << "the options show the current mode, 1024x768";
  if (modes.size() >= 2) {
    const std::string smaller = modeName(modes[1]) + " !";
    game.key("Left");
    waitForLine(game, smaller, "1024x768 !", shown);
    EXPECT_TRUE(shown) << "Left shows the next smaller mode, " << smaller;
  }

  game.key("Escape");
  waitForLine(game, "Options #", modes.size() >= 2 ? modeName(modes[1]) + " !" : "1024x768 !",
              shown);
  EXPECT_TRUE(shown) << "back at the main menu on Options";
  game.key("Escape");
  ASSERT_TRUE(game.waitForExit());
  EXPECT_EQ(game.exitStatus(), 0) << game.standardError();
}

TEST(MenuEndToEnd, AppliedSmallerModeStillShowsTheLetters) {
  // A 4:3 mode fills the 4:3 screen, so world points keep their place on it.
  const auto modes = listedModes();
  int lefts = 0;
  while (lefts + 1 < static_cast<int>(modes.size()) &&
         !(modes[lefts].first * 3 == modes[lefts].second * 4 && modes[lefts].first < 1024)) {
    ++lefts;
  }
  if (modes.empty() || modes[lefts].first >= 1024 ||
      modes[lefts].first * 3 != modes[lefts].second * 4) {
    GTEST_SKIP() << "the display lists no smaller 4:3 mode";
  }
  const std::string mode = modeName(modes[lefts]) + " !";

  GameWorkspace workspace;
  GameProcess game(workspace.path());
  ASSERT_TRUE(game.waitForWindow()) << game.standardOutput() << game.standardError();
  game.key("Down Down Return");
  for (int n = 0; n < lefts; ++n) game.key("Left");
  game.key("Return");
  bool shown = false;
  const Screenshot shot = waitForLine(game, mode, "Options #", shown);
  EXPECT_TRUE(shown) << mode << "in ink after switching to it";
  EXPECT_GT(litPixels(shot, 20, 280), 20000);
  EXPECT_EQ(litPixels(shot, 285, 300), 0);

  // One Escape at a time: a submenu takes every event of the batch it is handling,
  // a second Escape in the same batch included.
  game.key("Escape");
  waitForLine(game, "Options #", mode, shown);
  EXPECT_TRUE(shown) << "back at the main menu";
  game.key("Escape");
  ASSERT_TRUE(game.waitForExit());
  EXPECT_EQ(game.exitStatus(), 0) << game.standardError();
}

TEST(MenuEndToEnd, QuitEndsTheGameWithStatusZero) {
  GameWorkspace workspace;
  GameProcess game(workspace.path());
  ASSERT_TRUE(game.waitForWindow()) << game.standardOutput() << game.standardError();
  game.key("Down Down Down Down Return");
  ASSERT_TRUE(game.waitForExit());
  EXPECT_EQ(game.exitStatus(), 0) << game.standardError();
  EXPECT_EQ(game.standardError(), "");
}

TEST(MenuEndToEnd, MissingMenuFontEndsStartUpWithStatusOne) {
  GameWorkspace workspace;
  std::filesystem::remove(workspace.media() / "tellorim.ttf");
  GameProcess game(workspace.path());
  ASSERT_TRUE(game.waitForExit());
  EXPECT_EQ(game.exitStatus(), 1);
  const std::string output = game.standardOutput();
  EXPECT_EQ(output.rfind("Couldn't open font: ", 0), 0u) << output;
  EXPECT_GT(output.size(), std::string("Couldn't open font: \n").size()) << "SDL's reason";
  EXPECT_EQ(output.back(), '\n');
}

}  // namespace
}  // namespace inkfly::test
