#include "game/scores/LocalScoreTable.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <new>
#include <optional>
#include <set>
#include <string>

#include "game/replay/ReplayRecorder.h"
#include "game/replay/SteeringListController.h"
#include "game/scores/ScoreFile.h"
#include "game/scores/ScoreFixtures.h"
#include "support/ChildProcess.h"

namespace inkfly {
namespace {

using test::Bytes;
using test::concat;
using test::le32;
using test::listOf;
using test::readBytes;
using test::scoreRecord;
using test::ScratchDirectory;
namespace fs = std::filesystem;

const char* const kFile = "scores/scores.dat";

// `count` entries, best first, with scores 100, 90, ... and seeds 1, 2, ...
std::vector<ScoreEntry> rankedEntries(int count) {
  std::vector<ScoreEntry> entries;
  for (int i = 0; i < count; ++i) {
    entries.push_back(
        {100 - 10 * i, "p" + std::to_string(i), 1700000000 + i, static_cast<std::uint32_t>(i + 1)});
  }
  return entries;
}

// A score file with the entries' records in reverse order (the table sorts them).
void writeTableFile(const std::vector<ScoreEntry>& entries) {
  Bytes file = le32(static_cast<std::uint32_t>(entries.size()));
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    file = concat({file, scoreRecord(it->score, it->name, it->time, it->seed)});
  }
  test::writeBytes(kFile, file);
}

// The record count at the head of the table's file.
std::uint32_t recordCount() {
  Bytes file = readBytes(kFile);
  return file.size() < 4 ? 0
                         : file[0] | file[1] << 8 | file[2] << 16 | std::uint32_t{file[3]} << 24;
}

void writeReplays(const std::vector<ScoreEntry>& entries) {
  for (const ScoreEntry& entry : entries) test::writeBytes(entry.replayPath(), Bytes(8, 0));
}

TEST(LocalScoreTable, TablesOfOneTenAndTwelveEntriesSaveAndLoadInOrder) {
  for (int count : {1, 10, 12}) {
    SCOPED_TRACE(count);
    ScratchDirectory dir;
    std::vector<ScoreEntry> entries = rankedEntries(count);
    writeTableFile(entries);
    ScoreEntry best{500, "new", 1800000000, 77};
    {
      LocalScoreTable table;
      ASSERT_EQ(listOf(table.entries()), entries);
      table.insert(best);  // saves the table, pushing out the worst when it is full
    }
    std::vector<ScoreEntry> expected = entries;
    if (expected.size() >= LocalScoreTable::kCapacity) expected.pop_back();
    expected.insert(expected.begin(), best);
    EXPECT_EQ(listOf(LocalScoreTable().entries()), expected);
    EXPECT_EQ(recordCount(), static_cast<std::uint32_t>(expected.size()));
  }
}

TEST(LocalScoreTable, SavesTheHandBuiltBytesOfItsEntries) {
  ScratchDirectory dir;
  LocalScoreTable table;
  table.insert({100, "Ann", 1000, 7});
  table.insert({250, "Bo", 500, 8});
  EXPECT_EQ(readBytes(kFile),
            concat({le32(2), scoreRecord(250, "Bo", 500, 8), scoreRecord(100, "Ann", 1000, 7)}));
}

TEST(LocalScoreTable, ReadsTheFileAtFirstUseNotAtConstruction) {
  ScratchDirectory dir;
  LocalScoreTable table;
  writeTableFile(rankedEntries(2));
  EXPECT_EQ(listOf(table.entries()), rankedEntries(2));
}

TEST(LocalScoreTable, TheEntryToBeatIsThePlaceholderUntilTheTableIsFull) {
  ScratchDirectory dir;
  EXPECT_EQ(LocalScoreTable().entryToBeat(), (ScoreEntry{-1, "nobody", 0, 0}));
  writeTableFile(rankedEntries(9));
  EXPECT_EQ(LocalScoreTable().entryToBeat(), (ScoreEntry{-1, "nobody", 0, 0}));
  writeTableFile(rankedEntries(10));
  EXPECT_EQ(LocalScoreTable().entryToBeat(), rankedEntries(10).back());
}

TEST(LocalScoreTable, AFullTableRefusesTheWorstScoreAndTakesOneAboveIt) {
  ScratchDirectory dir;
  const std::vector<ScoreEntry> entries = rankedEntries(10);  // the worst: score 10, seed 10
  writeTableFile(entries);
  writeReplays(entries);
  const Bytes before = readBytes(kFile);

  LocalScoreTable table;
  ScoreEntry tie{10, "late", 1800000000, 50};
  EXPECT_FALSE(ranksBefore(tie, table.entryToBeat()));
  table.insert(tie);  // refused even when offered
  EXPECT_EQ(listOf(table.entries()), entries);
  EXPECT_EQ(readBytes(kFile), before);
  EXPECT_TRUE(fs::exists("scores/replay-10.dat"));

  ScoreEntry above{11, "late", 1800000000, 50};
  EXPECT_TRUE(ranksBefore(above, table.entryToBeat()));
  table.insert(above);
  EXPECT_FALSE(fs::exists("scores/replay-10.dat"));
  for (int seed = 1; seed <= 9; ++seed) {
    EXPECT_TRUE(fs::exists("scores/replay-" + std::to_string(seed) + ".dat")) << seed;
  }
  std::vector<ScoreEntry> expected(entries.begin(), entries.end() - 1);
  expected.push_back(above);
  EXPECT_EQ(listOf(LocalScoreTable().entries()), expected);
  EXPECT_EQ(recordCount(), 10u);
}

TEST(LocalScoreTable, KeepsAReplayFileThatAStayingEntryShares) {
  ScratchDirectory dir;
  std::vector<ScoreEntry> entries = rankedEntries(10);
  entries.back().seed = entries.front().seed;  // a damaged table repeating a seed
  writeTableFile(entries);
  writeReplays(entries);
  LocalScoreTable table;
  table.insert({500, "new", 1800000000, 60});
  EXPECT_TRUE(fs::exists(entries.front().replayPath()));
  EXPECT_EQ(table.entries().size(), 10u);
}

TEST(LocalScoreTable, AGameDyingBeforeTheRenameLeavesTheOldTableWhole) {
  ScratchDirectory dir;
  writeTableFile(rankedEntries(3));
  const Bytes before = readBytes(kFile);
  const std::string temporary = std::string(kFile) + ".tmp-" + std::to_string(getpid());

  struct Died {};
  {
    LocalScoreTable table;
    table.setBeforeRenameHook([] { throw Died{}; });
    EXPECT_THROW(table.insert({500, "new", 1800000000, 60}), Died);
  }
  EXPECT_EQ(readBytes(kFile), before);
  EXPECT_EQ(listOf(LocalScoreTable().entries()), rankedEntries(3));
  // The new table had been written in full before the moment of death.
  Bytes written = readBytes(temporary);
  EXPECT_EQ(parseScoreFile(written.data(), written.size()).size(), 4u);

  // The next save of that process replaces the stale temporary file and the table.
  LocalScoreTable table;
  table.insert({400, "next", 1800000000, 61});
  EXPECT_FALSE(fs::exists(temporary));
  EXPECT_EQ(LocalScoreTable().entries().size(), 4u);
}

TEST(LocalScoreTable, WithoutAScoresDirectoryInsertsInMemoryOnly) {
  ScratchDirectory dir(/*withScores=*/false);
  LocalScoreTable table;
  EXPECT_TRUE(table.entries().empty());
  table.insert({5, "solo", 1700000000, 3});
  EXPECT_EQ(listOf(table.entries()), (std::vector<ScoreEntry>{{5, "solo", 1700000000, 3}}));
  EXPECT_FALSE(fs::exists("scores"));
  EXPECT_TRUE(LocalScoreTable().entries().empty());
}

std::string slurp(const char* file) {
  const Bytes bytes = readBytes(file);
  return std::string(bytes.begin(), bytes.end());
}

TEST(LocalScoreTable, AFailedSaveIsSaidAndLeavesTheOldTableAndTheLeavingEntrysReplay) {
  struct Case {
    const char* what;
    std::function<void()> make;  // damages the directory after the full table is written
    bool withoutWriteAccess;
    std::optional<rlim_t> fileSizeLimit;  // for a disk that fills up
    const char* reason;
    std::size_t listed;  // the entries the game lists: the new one and what was read
  };
  const Case cases[] = {
      {"the table is a directory",
       [] {
         fs::remove(kFile);
         fs::create_directory(kFile);
       },
       false, std::nullopt, "not a regular file", 1},
      {"the table is a FIFO",
       [] {
         fs::remove(kFile);
         ::mkfifo(kFile, 0666);
       },
       false, std::nullopt, "not a regular file", 1},
      // Room for the message, not for the table.
      {"a full disk", [] {}, false, 100, "File too large", 11},
      {"scores/ cannot be written", [] {}, true, std::nullopt, "Permission denied", 11},
  };
  const std::vector<ScoreEntry> entries = rankedEntries(10);  // the worst: seed 10
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDirectory dir;
    writeTableFile(entries);
    writeReplays(entries);
    test::writeBytes("scores/scores.lock", {});  // as every game since the first leaves it
    c.make();
    const auto before = fs::is_regular_file(kFile) ? readBytes(kFile) : Bytes{};

    const int offered = test::runInChild(
        [&c] {
          ::alarm(30);  // a FIFO that blocked would end the child here
          if (c.fileSizeLimit) {
            ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG
            const rlimit limit{*c.fileSizeLimit, *c.fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
          }
          LocalScoreTable table;
          const ScoreEntry best{500, "new", 1800000000, 77};
          const auto offer = table.offer(best);
          const bool listedUnsaved = !table.isSaved(best) && table.entries().count(best) == 1 &&
                                     table.entries().size() == c.listed;
          return static_cast<int>(offer) * 10 + (listedUnsaved ? 1 : 0);
        },
        "child.err", c.withoutWriteAccess);

    EXPECT_EQ(offered, static_cast<int>(LocalScoreTable::Offer::kNotSaved) * 10 + 1)
        << "not saved, and listed as such with the entries that stay";
    EXPECT_EQ(slurp("child.err"),
              std::string("Couldn't save scores/scores.dat: ") + c.reason + "\n");
    if (fs::is_regular_file(kFile)) {
      EXPECT_EQ(readBytes(kFile), before);
    }
    EXPECT_TRUE(fs::exists(entries.back().replayPath())) << "its entry is still in the table";
    for (auto& entry : fs::directory_iterator("scores")) {
      EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos);
    }
  }
}

// 175,000 records of score 0 and then the ten best (4,200,244 bytes): more than the
// 4 MiB the game reads, which end inside a record of score 0 named "low...". The game
// lists only whole records, and never saves over the file: the ten best, beyond what it
// read, would be lost.
TEST(LocalScoreTable, ATableLargerThanTheGameReadsIsListedAsReadAndNeverSavedOver) {
  ScratchDirectory dir;
  Bytes file = le32(175000 + 10);
  for (int i = 0; i < 175000; ++i) {
    char name[9];
    std::snprintf(name, sizeof name, "low%05d", i % 100000);
    const Bytes record = scoreRecord(0, name, 1700000000 + i, i);
    file.insert(file.end(), record.begin(), record.end());
  }
  for (int i = 0; i < 10; ++i) {
    const Bytes record = scoreRecord(99991 + i, "the best", 1600000000, 900000 + i);
    file.insert(file.end(), record.begin(), record.end());
  }
  ASSERT_EQ(file.size(), 4200244u);
  test::writeBytes(kFile, file);

  LocalScoreTable table;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(table.offer({5, "new", 1800000000, 77}), LocalScoreTable::Offer::kNotSaved);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said,
            "Couldn't save scores/scores.dat: it holds more than the 4 MiB the game reads; the "
            "table is left as it is\n");
  EXPECT_EQ(readBytes(kFile), file) << "the file is left exactly as it was";
  EXPECT_FALSE(table.isSaved({5, "new", 1800000000, 77}));
  // Every entry read is a whole record of the file: score 0, a "low" name, its seed.
  for (const ScoreEntry& entry : table.entries()) {
    if (entry.name == "new") continue;
    EXPECT_EQ(entry.score, 0);
    EXPECT_EQ(entry.name.rfind("low", 0), 0u) << entry.name;
    EXPECT_EQ(entry.time, 1700000000 + static_cast<std::int32_t>(entry.seed));
  }
  const std::vector<ListingLine> lines = table.listing(-1);
  ASSERT_FALSE(lines.empty());
}

TEST(LocalScoreTable, TwoGamesThatLoadedTheTableBeforeEitherSavedKeepBothResults) {
  ScratchDirectory dir;
  writeTableFile(rankedEntries(9));
  LocalScoreTable first, second;
  ASSERT_EQ(first.entries().size(), 9u);
  ASSERT_EQ(second.entries().size(), 9u);
  const ScoreEntry a{300, "a", 1800000000, 71}, b{200, "b", 1800000000, 72};
  EXPECT_EQ(first.offer(a), LocalScoreTable::Offer::kSaved);
  EXPECT_EQ(second.offer(b), LocalScoreTable::Offer::kSaved) << "the table read again has room";
  std::vector<ScoreEntry> expected = rankedEntries(9);
  expected.insert(expected.begin(), {a, b});
  expected.pop_back();  // pushed out by the second result, the table being full again
  EXPECT_EQ(listOf(LocalScoreTable().entries()), expected);

  // A result that ranked in the table as first loaded may not, read again.
  LocalScoreTable stale;
  stale.entries();
  LocalScoreTable().insert({1000, "c", 1800000000, 73});
  EXPECT_EQ(stale.offer({rankedEntries(9)[7].score, "d", 1800000000, 74}),
            LocalScoreTable::Offer::kNotRanked);
}

TEST(LocalScoreTable, TheReplayOfALeavingEntryStaysWhileAGameRecordsIt) {
  ScratchDirectory dir;
  const std::vector<ScoreEntry> entries = rankedEntries(10);
  writeTableFile(entries);
  // A game took the worst entry's seed, its replay having gone missing, and records.
  auto recording = std::make_unique<ReplayRecorder>(
      entries.back().seed, entries.back().replayPath(),
      std::make_unique<test::SteeringListController>(std::vector<Steering>{{1, 2}}));
  recording->poll();
  EXPECT_EQ(LocalScoreTable().offer({500, "new", 1800000000, 77}), LocalScoreTable::Offer::kSaved);
  EXPECT_TRUE(fs::exists(entries.back().replayPath()));
  recording.reset();
  EXPECT_EQ(readBytes(entries.back().replayPath()).size(), 16u) << "the whole recording";
}

// The save of a finished game waits for the table's lock on a thread of its own; until
// it has its outcome the listing shows the entry and says it is being saved.
TEST(LocalScoreTable, AnOfferInTheBackgroundIsListedAsBeingSavedUntilItsOutcome) {
  ScratchDirectory dir;
  writeTableFile(rankedEntries(2));
  auto held = std::make_unique<ScoreFileLock>("scores/scores.lock");  // another game saving
  ASSERT_TRUE(held->held());
  LocalScoreTable table;
  const ScoreEntry entry{95, "new", 1800000000, 77};
  table.offerInBackground(entry);
  ::usleep(100000);
  EXPECT_FALSE(table.offerSettled()) << "it waits for the lock";
  std::vector<ListingLine> lines = table.listing(-1);
  ASSERT_EQ(lines.size(), 5u);  // title, three rows, the note
  EXPECT_EQ(lines[2].text, scoreRowText(entry));
  EXPECT_EQ(lines[4], (ListingLine{rowRasterY(3, 3), kSavingNote, ListingLine::Colour::kWhite}));
  EXPECT_EQ(recordCount(), 2u);
  held.reset();
  EXPECT_EQ(table.waitForOffer(), LocalScoreTable::Offer::kSaved);
  EXPECT_TRUE(table.offerSettled());
  lines = table.listing(-1);
  ASSERT_EQ(lines.size(), 4u) << "no note once saved";
  EXPECT_EQ(recordCount(), 3u);
}

// Running out of memory while the result is saved on its own thread lists the result as
// not saved and leaves the file as it was, rather than ending the game.
TEST(LocalScoreTable, AFailureOnTheSavesThreadListsTheResultAsNotSaved) {
  ScratchDirectory dir;
  writeTableFile(rankedEntries(2));
  const auto before = readBytes("scores/scores.dat");
  LocalScoreTable table;
  const ScoreEntry entry{95, "new", 1800000000, 77};
  table.offerInBackground(entry, []() -> bool { throw std::bad_alloc(); });
  EXPECT_EQ(table.waitForOffer(), LocalScoreTable::Offer::kNotSaved);
  EXPECT_FALSE(table.isSaved(entry));
  EXPECT_EQ(readBytes("scores/scores.dat"), before);
}

// A game that ended abnormally (killed, out of power) leaves its replay though no entry
// names it. At start-up and after every save the table removes such files, but never a
// replay an entry names, one a running game records, nor a file the game did not name.
TEST(LocalScoreTable, RemovesReplaysNoEntryNamesAndNoGameRecords) {
  struct Case {
    const char* when;
    std::function<void()> act;
  };
  const Case cases[] = {
      {"at start-up", [] { LocalScoreTable().removeOrphanReplays(); }},
      {"after a save",
       [] {
         EXPECT_EQ(LocalScoreTable().offer({500, "new", 1800000000, 77}),
                   LocalScoreTable::Offer::kSaved);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    ScratchDirectory dir;
    writeTableFile(rankedEntries(2));  // seeds 1 and 2
    // replay-77.dat is the game whose entry the save offers.
    for (const char* name : {"replay-1.dat", "replay-2.dat", "replay-3.dat", "replay-5.dat",
                             "replay-77.dat", "replay-007.dat", "replay-x.dat", "notes.txt"}) {
      test::writeBytes(fs::path("scores") / name, Bytes(8, 0));
    }
    auto recording = std::make_unique<ReplayRecorder>(
        4, "scores/replay-4.dat",
        std::make_unique<test::SteeringListController>(std::vector<Steering>{}));
    c.act();
    std::set<std::string> left;
    for (const auto& file : fs::directory_iterator("scores")) {
      const std::string name = file.path().filename().string();
      if (name.rfind("scores.", 0) != 0) left.insert(name);
    }
    std::set<std::string> expected = {"replay-1.dat",   "replay-2.dat", "replay-4.dat",
                                      "replay-007.dat", "replay-x.dat", "notes.txt"};
    if (std::string(c.when) == "after a save") expected.insert("replay-77.dat");
    EXPECT_EQ(left, expected);
  }
}

}  // namespace
}  // namespace inkfly
