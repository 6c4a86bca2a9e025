/*
 * Checks a score table that lives in a file: how it loads and orders records, when it saves, which
 * entry it drops once full and what becomes of that entry's replay file. Paths are relative, so
 * each test makes its ScratchDirectory before touching a table or file. Most starting files are
 * built from byte helpers, not by the table, so its reader is checked independently of its writer.
 * A newly constructed LocalScoreTable shows what reached the disk, not what another table holds in
 * memory.
 */
#include "highscores/LocalScoreTable.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "highscores/ScoreFile.h"
#include "highscores/ScoreFixtures.h"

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
  // A file of under four bytes counts as 0 records. The top byte is widened before its shift,
  // since as an int a value of 128 or more would overflow when moved up 24 bits.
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
    // An insert into a full table drops one entry, not all above the capacity: a file of 12 loads
    // whole and is 12 long again afterwards, 10 stays 10, and 1 grows to 2.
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

// With nine entries the placeholder's -1 still stands, so even a score of 0 beats it; the tenth
// makes the real last entry, here with score 10, the one to beat.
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
  // Equal score but a later time: it does not rank before the last entry, so neither the file nor
  // the replay of seed 10 may change.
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
  // The seed names the replay file, so the first and last entries now share scores/replay-1.dat.
  // The insert drops the last one, and deleting its replay would take the best entry's too.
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
    // Throwing here stops the save with the temporary file complete and the rename not yet made.
    // Died is local to the test, so no other exception can satisfy EXPECT_THROW.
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
  // This table loads the old three, so the total becomes four, not five: the entry of score 500
  // was lost with the interrupted save.
  table.insert({400, "next", 1800000000, 61});
  EXPECT_FALSE(fs::exists(temporary));
  EXPECT_EQ(LocalScoreTable().entries().size(), 4u);
}

// A missing directory is neither an error nor created: the entry lives only in that table, and a
// second one finds nothing.
TEST(LocalScoreTable, WithoutAScoresDirectoryInsertsInMemoryOnly) {
  ScratchDirectory dir(/*withScores=*/false);
  LocalScoreTable table;
  EXPECT_TRUE(table.entries().empty());
  table.insert({5, "solo", 1700000000, 3});
  EXPECT_EQ(listOf(table.entries()), (std::vector<ScoreEntry>{{5, "solo", 1700000000, 3}}));
  EXPECT_FALSE(fs::exists("scores"));
  EXPECT_TRUE(LocalScoreTable().entries().empty());
}

}  // namespace
}  // namespace inkfly
