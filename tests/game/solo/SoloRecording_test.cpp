// What a one-player game leaves behind: its replay file, its table entry, and nothing
// at all when it is left early or watched.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "game/replay/ReplayFile.h"
#include "game/replay/ScratchDirectory.h"
#include "game/scores/LocalScoreTable.h"
#include "game/solo/SoloMode.h"
#include "support/SoloFixture.h"

namespace inkfly {
namespace {

namespace fs = std::filesystem;
using test::newGame;
using test::paint;

// Runs a live game until the firefly is hit on its first tick (the field under it
// painted with the balls' ink) and the table appears 31 ticks later; then waits for its
// result's save, which runs on the table's thread.
int playUntilOver(SoloMode& scene) {
  paint(scene, scene.firefly->x, scene.firefly->y, 3, -1.0f);
  int ticks = 0;
  while (!scene.isOver() && ticks < 200) {
    scene.update();
    ++ticks;
  }
  scene.settleResult();
  return ticks;
}

// Sets (or with nullopt unsets) the three name variables for the length of a test.
class NameVariables {
 public:
  NameVariables(std::optional<std::string> username, std::optional<std::string> user,
                std::optional<std::string> logname) {
    set("USERNAME", username);
    set("USER", user);
    set("LOGNAME", logname);
  }
  ~NameVariables() {
    for (auto& [name, value] : saved_) set(name, value);
  }

 private:
  void set(const std::string& name, const std::optional<std::string>& value) {
    if (saved_.size() < 3) {
      const char* old = std::getenv(name.c_str());
      saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    }
    if (value) setenv(name.c_str(), value->c_str(), 1);
    else unsetenv(name.c_str());
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(SoloRecording, AGameThatEntersTheTableKeepsItsReplayOfOneRecordPerTick) {
  test::ScratchDirectory dir;
  NameVariables names("ada", std::nullopt, std::nullopt);
  std::uint32_t seed;
  int ticks;
  {
    auto scene = newGame(500);
    seed = scene->seed;
    ticks = playUntilOver(*scene);
    EXPECT_EQ(ticks, 32) << "hit on the first tick, the table on the 31st tick after it";
    for (int n = 0; n < 9; ++n) scene->update();  // the table is shown; time goes on
    ticks += 9;
    EXPECT_TRUE(scene->keepReplay);
  }
  EXPECT_EQ(seed, 500u);
  const test::Bytes bytes = test::readBytes(replayFileName(seed));
  EXPECT_EQ(bytes.size(), 8u + 8u * ticks);
  EXPECT_EQ(bytes[4], ticks) << "the tick count is patched in at the end";

  LocalScoreTable table;
  const ScoreSet entries = table.entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries.begin()->name, "ada");
  EXPECT_EQ(entries.begin()->seed, seed);
}

TEST(SoloRecording, TheEntryIsNamedByUsernameElseTheLoginNameElseNobody) {
  struct Case {
    std::optional<std::string> username, user, logname;
    std::string expected;
  };
  for (const Case& c : {Case{"ada", "bob", "cy", "ada"}, Case{std::nullopt, "bob", "cy", "bob"},
                        Case{std::nullopt, std::nullopt, "cy", "cy"},
                        Case{std::nullopt, std::nullopt, std::nullopt, "nobody"}}) {
    test::ScratchDirectory dir;
    NameVariables names(c.username, c.user, c.logname);
    {
      auto scene = newGame(600);
      playUntilOver(*scene);
    }
    LocalScoreTable table;
    ASSERT_EQ(table.entries().size(), 1u);
    EXPECT_EQ(table.entries().begin()->name, c.expected);
  }
}

TEST(SoloRecording, AGameLeftBeforeItIsOverLeavesNoReplay) {
  test::ScratchDirectory dir;
  {
    auto scene = newGame(700);
    for (int n = 0; n < 20; ++n) scene->update();
    ASSERT_TRUE(fs::exists(replayFileName(700)));
  }  // Escape: the menu deletes the scene
  EXPECT_FALSE(fs::exists(replayFileName(700)));
  EXPECT_TRUE(LocalScoreTable().entries().empty());
}

TEST(SoloRecording, AGameThatDoesNotRankLeavesNoReplayAndAFullTableUnchanged) {
  test::ScratchDirectory dir;
  {
    LocalScoreTable full;
    for (int n = 0; n < 10; ++n) full.insert(ScoreEntry{100 + n, "best", 1, 9000u + n});
  }
  {
    auto scene = newGame(800);
    playUntilOver(*scene);  // scores 0
    EXPECT_FALSE(scene->keepReplay);
  }
  EXPECT_FALSE(fs::exists(replayFileName(800)));
  EXPECT_EQ(LocalScoreTable().entries().begin()->score, 109);
}

TEST(SoloRecording, ANewGameNeverOverwritesAKeptReplayOfTheSameSecond) {
  test::ScratchDirectory dir;
  test::writeBytes(replayFileName(100), test::concat({test::le32(100), test::le32(0)}));
  {
    auto scene = newGame(100);
    EXPECT_EQ(scene->seed, 101u) << "the next free seed";
    scene->update();
  }
  EXPECT_EQ(test::readBytes(replayFileName(100)).size(), 8u) << "the older replay untouched";
}

TEST(SoloRecording, DyingAfterTheLastLevelGivesNoSecondEntry) {
  test::ScratchDirectory dir;
  {
    auto scene = newGame(900);
    scene->levelNumber = 11;
    scene->level.reset();
    scene->levelComplete = true;
    scene->levelDelay = 0.0f;
    scene->update();  // past level 11: the game is over, the player still alive
    ASSERT_TRUE(scene->isOver());
    scene->settleResult();
    ASSERT_FALSE(scene->dead);
    EXPECT_EQ(LocalScoreTable().entries().size(), 1u);
    paint(*scene, scene->firefly->x, scene->firefly->y, 3, -1.0f);
    for (int n = 0; n < 40; ++n) scene->update();
    EXPECT_TRUE(scene->dead);
  }
  EXPECT_EQ(LocalScoreTable().entries().size(), 1u);
}

TEST(SoloRecording, AWatchedGameShowsTheTableButNeverChangesIt) {
  test::ScratchDirectory dir;
  {
    auto live = newGame(1000);
    playUntilOver(*live);
  }
  const ScoreSet before = LocalScoreTable().entries();
  {
    auto watched = std::make_unique<SoloMode>(std::make_unique<ReplayPlayer>(replayFileName(1000)));
    watched->score = 5000;
    EXPECT_EQ(watched->seed, 1000u);
    for (int n = 0; n < 40; ++n) watched->update();
    watched->gameOver();  // with a better score than the table's
    EXPECT_NE(watched->table, nullptr) << "the table is shown";
    EXPECT_FALSE(watched->keepReplay);
  }
  EXPECT_EQ(LocalScoreTable().entries(), before);
  EXPECT_TRUE(fs::exists(replayFileName(1000))) << "watching removes nothing";
}

}  // namespace
}  // namespace inkfly
