/*
 * Drives the high-score screen with made-up key events and no window, against a small table and
 * replay files written for each test. Keys move the highlighted row or start a replay, and while a
 * replay runs they go to its game instead. Leaving works through the global quitRequested: the
 * screen declines Escape, the tests raise the flag as the frame loop would, and the next update
 * either ends the replay and lowers the flag or, at the list, leaves it raised. The table has to
 * be written before the screen is built.
 */
#include "app/scenes/HighScoreScreen.h"

#include <gtest/gtest.h>

#include <string>

#include "app/Globals.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ScratchDirectory.h"
#include "game/scores/LocalScoreTable.h"
#include "game/scores/ScoreFixtures.h"
#include "game/solo/SoloMode.h"

namespace inkfly {
namespace {

using test::Bytes;
using test::concat;
using test::le32;

// Returns a complete key press; handleEvent is called with it directly, so no event queue or SDL
// start-up is needed.
SDL_Event keyDown(SDLKey key) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = key;
  return event;
}

// A table with one entry per seed, best first in the given order, each with a replay
// file of no records.
void writeTable(std::initializer_list<std::uint32_t> seeds) {
  // Scores fall by 10 from 1000, so seeds 11, 22 and 33 get 1000, 990 and 980 and land in rows 0,
  // 1 and 2. A test can therefore tell from a game's seed which row was played.
  LocalScoreTable table;
  int score = 1000;
  for (std::uint32_t seed : seeds) {
    table.insert(ScoreEntry{score, "player", 100, seed});
    score -= 10;
    // The file holds the seed and then a record count of zero, both as 32-bit little-endian
    // numbers.
    test::writeBytes(replayFileName(seed), concat({le32(seed), le32(0)}));
  }
}

class HighScoreScreenTest : public ::testing::Test {
 protected:
  // The flag is global and the Escape test ends with it raised, so it is lowered before each test.
  void SetUp() override { quitRequested = false; }
  test::ScratchDirectory dir_;
};

TEST_F(HighScoreScreenTest, UpAndDownWrapRoundTheTable) {
  writeTable({11, 22, 33});
  HighScoreScreen screen;
  struct Case {
    SDLKey key;
    int selectionAfter;
  };
  // With three rows, Up from row 0 goes to 2 and Down from 2 goes to 0. Each step starts from the
  // selection the previous one left.
  for (Case c : {Case{SDLK_UP, 2}, Case{SDLK_DOWN, 0}, Case{SDLK_DOWN, 1}, Case{SDLK_DOWN, 2},
                 Case{SDLK_DOWN, 0}, Case{SDLK_UP, 2}, Case{SDLK_UP, 1}}) {
    EXPECT_TRUE(screen.handleEvent(keyDown(c.key)));
    EXPECT_EQ(screen.selection, c.selectionAfter);
  }
}

TEST_F(HighScoreScreenTest, WithOneEntryTheSelectionStaysOnIt) {
  writeTable({11});
  HighScoreScreen screen;
  // Wrapping round a table of one leads back to row 0 in both directions.
  for (SDLKey key : {SDLK_UP, SDLK_DOWN, SDLK_DOWN, SDLK_UP}) {
    screen.handleEvent(keyDown(key));
    EXPECT_EQ(screen.selection, 0);
  }
}

TEST_F(HighScoreScreenTest, AnEmptyTableTakesTheKeysDoesNothingAndLetsEscapeThrough) {
  HighScoreScreen screen;
  // Moving through an empty table must not take the selection to -1 or 1, and there is no row to
  // play. The keys still count as handled.
  for (SDLKey key : {SDLK_UP, SDLK_DOWN, SDLK_RETURN, SDLK_SPACE}) {
    EXPECT_TRUE(screen.handleEvent(keyDown(key)));
    EXPECT_EQ(screen.selection, 0);
    EXPECT_EQ(screen.playback, nullptr);
  }
  EXPECT_FALSE(screen.handleEvent(keyDown(SDLK_ESCAPE))) << "the frame loop must see Escape";
  screen.update();
  EXPECT_EQ(screen.playback, nullptr);
}

TEST_F(HighScoreScreenTest, ReturnOrSpacePlaysTheHighlightedEntrysReplay) {
  writeTable({11, 22, 33});
  for (SDLKey play : {SDLK_RETURN, SDLK_SPACE}) {
    // A new screen for each key, so the selection starts at row 0 again and no replay from the
    // previous pass is running. One Down then picks row 1, which is seed 22.
    HighScoreScreen screen;
    screen.handleEvent(keyDown(SDLK_DOWN));
    EXPECT_TRUE(screen.handleEvent(keyDown(play)));
    ASSERT_NE(screen.playback, nullptr);
    const SoloMode* game = screen.playback->game.get();
    EXPECT_EQ(game->seed, 22u) << "the second-best entry's game";
    EXPECT_FALSE(game->recording) << "watching a game never records or enters the table";
  }
}

TEST_F(HighScoreScreenTest, EscapeDuringAReplayReturnsToTheListThenToTheMenu) {
  writeTable({11, 22});
  HighScoreScreen screen;
  screen.handleEvent(keyDown(SDLK_DOWN));
  screen.handleEvent(keyDown(SDLK_RETURN));
  ASSERT_NE(screen.playback, nullptr);
  screen.update();  // the replay runs a tick
  // At the list the same key would be handled and return true. Here it must also leave the
  // selection alone, or the highlight would have moved by the time the replay ends.
  EXPECT_FALSE(screen.handleEvent(keyDown(SDLK_UP))) << "list keys go to the game now";
  EXPECT_EQ(screen.selection, 1);

  // The frame loop raises the flag on the unconsumed Escape; the screen's next update
  // ends the replay and lowers it again, so the loop goes on showing the list.
  EXPECT_FALSE(screen.handleEvent(keyDown(SDLK_ESCAPE)));
  quitRequested = true;
  screen.update();
  EXPECT_EQ(screen.playback, nullptr);
  EXPECT_FALSE(quitRequested);
  EXPECT_EQ(screen.selection, 1) << "the same row stays highlighted";

  // The same three steps as before, now with no replay to end, so update must leave the flag up.
  EXPECT_FALSE(screen.handleEvent(keyDown(SDLK_ESCAPE)));
  quitRequested = true;
  screen.update();
  EXPECT_TRUE(quitRequested) << "at the list Escape ends the screen";
}

TEST_F(HighScoreScreenTest, AReplayWhoseFileHasGoneStillPlays) {
  writeTable({11});
  // Only the replay file goes; the table still lists the entry, so Return has a row to play. The
  // game then has seed 0 and not the entry's 11, as the seed is taken from the file.
  std::filesystem::remove(replayFileName(11));
  HighScoreScreen screen;
  screen.handleEvent(keyDown(SDLK_RETURN));
  ASSERT_NE(screen.playback, nullptr);
  const SoloMode* game = screen.playback->game.get();
  EXPECT_EQ(game->seed, 0u) << "an unsteered game of seed 0";
}

}  // namespace
}  // namespace inkfly
