// The system ending the real game binary: SIGINT (Ctrl-C), SIGTERM (a logout, a
// shutdown) and SIGHUP (the terminal closed) end it in its normal order, with status 0,
// wherever the player is, and leave the table and its replays as they were.

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game/replay/ScratchDirectory.h"
#include "game/scores/ScoreFile.h"
#include "support/GameProcess.h"
#include "support/GoldenReplays.h"

namespace inkfly::test {
namespace {

namespace fs = std::filesystem;

// Every file in `directory` with its bytes.
std::map<std::string, Bytes> filesIn(const fs::path& directory) {
  std::map<std::string, Bytes> files;
  for (const auto& entry : fs::directory_iterator(directory)) {
    files[entry.path().filename().string()] = readBytes(entry.path());
  }
  return files;
}

TEST(Signals, EndTheGameInOrderWhereverThePlayerIs) {
  struct Case {
    const char* where;
    int signal;
    std::vector<std::string> keys;  // from the main menu to there
    bool inAScene;                  // the frame loop runs there: it prints its rate
  };
  const Case cases[] = {
      {"at the main menu", SIGTERM, {}, false},
      {"in the Options submenu", SIGINT, {"Down", "Down", "Return"}, false},
      {"watching a replay from the table",
       SIGHUP,
       {"Down", "Down", "Down", "Return", "Return"},
       true},
      {"in the middle of a one-player game", SIGTERM, {"Return"}, true},
  };
  const std::vector<GoldenReplay> golden = readGoldenManifest();
  ASSERT_FALSE(golden.empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    GameWorkspace workspace;
    // A table of one entry, whose replay is a golden game.
    fs::copy(goldenReplayDirectory() / golden.front().file, workspace.scores());
    const ScoreSet table = {
        {golden.front().scoreAtGameOver, "ada", 1700000000, golden.front().seed}};
    writeBytes(workspace.scores() / "scores.dat", encodeScoreFile(table));
    const std::map<std::string, Bytes> before = filesIn(workspace.scores());

    GameProcess game(workspace.path());
    ASSERT_TRUE(game.waitForWindow()) << game.standardError();
    for (const std::string& key : c.keys) game.key(key);
    if (c.inAScene) {
      ASSERT_TRUE(game.waitForOutput("FPS: ")) << "the scene did not start";
    } else {
      sleepMs(2000);  // the menu takes the keys within a frame or two
    }
    ASSERT_TRUE(game.running());
    game.sendSignal(c.signal);
    ASSERT_TRUE(game.waitForExit(30000)) << "the game went on";
    EXPECT_EQ(game.exitStatus(), 0) << game.standardError();
    EXPECT_EQ(filesIn(workspace.scores()), before)
        << "the table and its replay as they were, and no replay of a game left unfinished";
  }
}

}  // namespace
}  // namespace inkfly::test
