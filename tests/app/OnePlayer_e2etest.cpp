// The one-player game through the real game binary: started from the menu, steered
// with the keys, played until the firefly is hit, its result in the table and its
// replay watched from the High Scores screen.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/replay/ReplayPlayer.h"
#include "game/replay/ScratchDirectory.h"
#include "game/scores/LocalScoreTable.h"
#include "game/solo/SoloMode.h"
#include "support/GameProcess.h"

namespace inkfly::test {
namespace {

namespace fs = std::filesystem;

// The table's highlighted row is drawn in yellow bitmap text, a long row of glyphs;
// the ink, whose colours cycle, may pass through yellow too, but not in that amount
// when it shows a game's first seconds.
int yellowPixels(const Screenshot& shot) {
  int count = 0;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const Screenshot::Pixel p = shot.at(x, y);
      count += p.r > 200 && p.g > 200 && p.b < 60;
    }
  }
  return count;
}

std::vector<fs::path> replayFiles(const fs::path& scores) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(scores)) {
    if (entry.path().filename().string().rfind("replay-", 0) == 0) files.push_back(entry.path());
  }
  return files;
}

// "Paused" in white over the darkened band across the middle of the field: nothing
// else there is that bright (the band darkens the ink under it to a third).
bool showsPaused(const Screenshot& shot) {
  int white = 0;
  for (float x = 100; x < 200; x += 0.25f) {
    for (float y = 112; y < 122; y += 0.25f) {
      const Screenshot::Pixel p = shot.atWorld(x, y);
      white += p.r > 200 && p.g > 200 && p.b > 200;
    }
  }
  return white > 40;
}

int occurrences(const std::string& text, const std::string& word) {
  int count = 0;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    ++count;
  }
  return count;
}

// Whether a game still records the replay: it holds a lock on the file while it does.
bool stillRecorded(const fs::path& replay) {
  const int fd = ::open(replay.c_str(), O_RDONLY);
  if (fd < 0) return false;
  const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return locked;
}

// The game stands still: two screenshots a second apart are the same.
bool standsStill(GameProcess& game) {
  const Screenshot before = game.screenshot();
  sleepMs(1000);
  return game.screenshot().rgb == before.rgb;
}

TEST(OnePlayer, PausedByPAndByTheFocusGoingAwayAndEscapeInTheMiddleLeavesNoReplay) {
  GameWorkspace workspace;
  GameProcess game(workspace.path());
  ASSERT_TRUE(game.waitForWindow()) << game.standardError();
  game.key("Return");  // "One Player" is the first entry
  ASSERT_TRUE(game.waitForOutput("FPS: ")) << "the game's frame loop did not start";
  EXPECT_EQ(replayFiles(workspace.scores()).size(), 1u) << "a live game records from its start";

  // P pauses: "Paused" over a field that stands still while the frames go on; any key
  // plays on.
  Screenshot shot;
  game.key("p");
  ASSERT_TRUE(game.waitForScreen(showsPaused, shot)) << "Paused";
  const int rateLines = occurrences(game.standardOutput(), "FPS: ");
  EXPECT_TRUE(standsStill(game));
  EXPECT_TRUE(game.waitForOutput("FPS: ", rateLines + 1)) << "the frames go on";
  game.key("space");
  EXPECT_TRUE(game.waitForScreen([](const Screenshot& s) { return !showsPaused(s); }, shot));
  EXPECT_FALSE(standsStill(game)) << "the game plays on";

  // The keyboard focus going elsewhere pauses it too; back in the game a key plays on.
  game.focusAway();
  EXPECT_TRUE(game.waitForScreen(showsPaused, shot)) << "Paused when the focus went away";
  EXPECT_TRUE(standsStill(game));
  game.focusGame();
  game.key("d");
  EXPECT_TRUE(game.waitForScreen([](const Screenshot& s) { return !showsPaused(s); }, shot));

  game.key("Escape");
  // The scene ends, and its replay goes, on the next frame the game gets to.
  bool replayGone = false;
  for (int waited = 0; waited <= 20000 && !replayGone; waited += 200) {
    replayGone = replayFiles(workspace.scores()).empty();
    if (!replayGone) sleepMs(200);
  }
  ASSERT_TRUE(game.running());
  EXPECT_TRUE(replayGone);
  game.key("Escape");  // at the main menu: the game ends
  ASSERT_TRUE(game.waitForExit());
  EXPECT_EQ(game.exitStatus(), 0);
}

TEST(OnePlayer, AGameUntilTheHitEntersTheTableAndItsReplayPlaysBack) {
  GameWorkspace workspace;
  GameProcess game(workspace.path(), {"USERNAME=tester"});
  ASSERT_TRUE(game.waitForWindow()) << game.standardError();
  game.key("Return");
  ASSERT_TRUE(game.waitForOutput("FPS: "));
  // Steer right for a while, then wait for the balls: an idle firefly is caught within
  // a few hundred ticks (at most 15 a second).
  game.keyDown("d");
  sleepMs(1500);
  game.keyUp("d");
  const fs::path table = workspace.scores() / "scores.dat";
  ASSERT_TRUE(waitForFile(table, 180000)) << "the firefly was never hit";
  // A key ends the finished game once a frame has shown its result: after a whole line
  // of the frame rate's frames drawn since the table was saved.
  const int rateLines = occurrences(game.standardOutput(), "FPS: ");
  ASSERT_TRUE(game.waitForOutput("FPS: ", rateLines + 2, 60000));
  game.key("space");
  const std::vector<fs::path> replays = replayFiles(workspace.scores());
  ASSERT_EQ(replays.size(), 1u) << "the game entered the table, so its replay stays";
  // The scene ends, and with it the recording.
  for (int waited = 0; waited <= 30000 && stillRecorded(replays[0]); waited += 200) sleepMs(200);
  ASSERT_FALSE(stillRecorded(replays[0])) << "the key did not end the finished game";
  const Bytes replay = readBytes(replays[0]);
  ASSERT_GE(replay.size(), 8u);
  const std::uint32_t ticks = replay[4] | replay[5] << 8 | replay[6] << 16 | replay[7] << 24;
  EXPECT_GT(ticks, 30u);
  EXPECT_EQ(replay.size(), 8u + 8u * ticks);

  // High Scores lists it; Return watches it; Escape back to the list, to the menu.
  const auto listShown = [](const Screenshot& s) { return yellowPixels(s) > 300; };
  Screenshot shot;
  for (const char* key : {"Down", "Down", "Down", "Return"}) game.key(key);
  EXPECT_TRUE(game.waitForScreen(listShown, shot)) << "the list with its first row highlighted";
  const int listed = yellowPixels(shot);
  game.key("Return");
  EXPECT_TRUE(
      game.waitForScreen([&](const Screenshot& s) { return yellowPixels(s) < listed / 4; }, shot))
      << "the replay plays in place of the list";
  game.key("Escape");
  EXPECT_TRUE(game.waitForScreen(listShown, shot)) << "Escape returns to the list";
  game.key("Escape");
  EXPECT_TRUE(
      game.waitForScreen([&](const Screenshot& s) { return yellowPixels(s) < listed / 4; }, shot))
      << "Escape returns to the menu";
  ASSERT_TRUE(game.running());
  game.key("Escape");
  ASSERT_TRUE(game.waitForExit());
  EXPECT_EQ(game.exitStatus(), 0);

  // The table holds the game, and the same game played back headless from its replay
  // moved right under the held key and ends with the table's score.
  ScoreEntry entry;
  {
    ScratchDirectory inWorkspace(false);
    fs::current_path(workspace.path());
    LocalScoreTable scores;
    ASSERT_EQ(scores.entries().size(), 1u);
    entry = *scores.entries().begin();
  }
  EXPECT_EQ(entry.name, "tester");
  EXPECT_EQ(fs::path(entry.replayPath()).filename(), replays[0].filename());

  SoloMode watched(std::make_unique<ReplayPlayer>(replays[0].string()));
  EXPECT_EQ(watched.seed, entry.seed);
  float furthestRight = watched.firefly->x;
  int scoreAtGameOver = -1;
  for (std::uint32_t tick = 0; tick < ticks + 100 && scoreAtGameOver < 0; ++tick) {
    watched.update();
    if (!watched.dead) furthestRight = std::max(furthestRight, watched.firefly->x);
    // The score offered to the table: kills later in the same tick still raise `score`.
    if (watched.isOver()) scoreAtGameOver = watched.scoreAtGameOver;
  }
  EXPECT_GT(furthestRight, 160.0f) << "the held key steered the firefly right";
  EXPECT_EQ(scoreAtGameOver, entry.score);
}

}  // namespace
}  // namespace inkfly::test
