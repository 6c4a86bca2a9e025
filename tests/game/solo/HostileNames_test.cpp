// Whatever lies under the names of the game's files, the game goes on: a FIFO, whose
// open() would wait for a writer forever, is refused with a message, as is anything
// else that is not a regular file.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "game/replay/ReplayPlayer.h"
#include "game/replay/ReplayRecorder.h"
#include "game/replay/ScratchDirectory.h"
#include "game/replay/SteeringListController.h"
#include "game/scores/LocalScoreTable.h"
#include "game/solo/HeadlessPlayback.h"
#include "support/SoloFixture.h"

namespace inkfly {
namespace {

const ScoreEntry kEntry{50, "ada", 1800000000, 5};

TEST(HostileNames, AFifoUnderAnyOfTheGamesNamesNeverBlocksIt) {
  struct Case {
    const char* what;
    const char* fifo;
    std::function<bool()> act;  // true when the game went on as it should
    const char* message;        // on standard error
  };
  const Case cases[] = {
      {"the table, listed", "scores/scores.dat", [] { return LocalScoreTable().entries().empty(); },
       "Couldn't read scores/scores.dat: not a regular file\n"},
      {"the table, at a game's end", "scores/scores.dat",
       [] { return LocalScoreTable().offer(kEntry) == LocalScoreTable::Offer::kNotSaved; },
       "Couldn't save scores/scores.dat: not a regular file\n"},
      {"the table's lock", "scores/scores.lock",
       [] { return LocalScoreTable().offer(kEntry) == LocalScoreTable::Offer::kNotSaved; },
       "Couldn't save scores/scores.dat: cannot lock scores/scores.lock (not a regular file)\n"},
      {"an entry's replay, watched", "scores/replay-5.dat",
       [] {
         ReplayPlayer player("scores/replay-5.dat");
         player.poll();
         return player.seed() == 0 && !player.isOpen();
       },
       "Couldn't read scores/replay-5.dat: not a regular file\n"},
      {"a replay, played headless", "scores/replay-5.dat",
       [] {
         const PlaybackOutcome outcome = playBackHeadless("scores/replay-5.dat", 10);
         return !outcome.result && outcome.error.find("not a regular file") != std::string::npos;
       },
       ""},
      {"the replay a new game would take", "scores/replay-5.dat",
       [] { return test::newGame(5)->seed == 6; }, ""},
      {"a replay given to the recorder", "scores/replay-5.dat",
       [] {
         ReplayRecorder recorder(
             5, "scores/replay-5.dat",
             std::make_unique<test::SteeringListController>(std::vector<Steering>{{1, 2}}));
         recorder.poll();
         return !recorder.sync() && recorder.velocity().x == 1;
       },
       "Couldn't save scores/replay-5.dat: not a regular file\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::ScratchDirectory dir;
    ASSERT_EQ(::mkfifo(c.fifo, 0666), 0);
    ::alarm(30);  // a blocked open ends the test here instead of hanging it
    testing::internal::CaptureStderr();
    EXPECT_TRUE(c.act());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
    ::alarm(0);
    struct stat status {};
    EXPECT_TRUE(::lstat(c.fifo, &status) == 0 && S_ISFIFO(status.st_mode)) << "left alone";
  }
}

}  // namespace
}  // namespace inkfly
