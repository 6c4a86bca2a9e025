/*
 * Checks the score file at two levels: the byte format, by encoding and parsing buffers in memory,
 * and the handling of the real file, by saving and reading inside a scratch directory. The format
 * tests pin the exact layout and what a damaged file still yields. The file tests set up an
 * awkward state first, such as a symbolic link, a leftover temporary file or a FIFO, then make one
 * save or read and inspect what is left on disk. A save has to either replace the table completely
 * or leave the directory as it found it.
 */
#include "game/scores/ScoreFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>

#include "game/scores/ScoreFixtures.h"

namespace inkfly {
namespace {

using test::Bytes;
using test::concat;
using test::le32;
using test::listOf;
using test::scoreRecord;
namespace fs = std::filesystem;

ScoreSet parse(const Bytes& bytes) { return parseScoreFile(bytes.data(), bytes.size()); }

TEST(ScoreFile, EncodesBestFirstInLittleEndianWithoutGaps) {
  // The set orders its entries by rank, so they are listed out of order here on purpose. The seed
  // 4294967295 and the time -1 share the bytes FF FF FF FF and differ only in how they are read
  // back.
  ScoreSet table = {{100, "Ann", 1000, 7}, {-1, "", -1, 0}, {250, "Bo", 500, 4294967295u}};
  Bytes expected = {
      0x03, 0x00, 0x00, 0x00,                                         // count
      0xFA, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 'B', 'o',       // 250, "Bo"
      0xF4, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,                 // 500, seed
      0x64, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 'A', 'n', 'n',  // 100, "Ann"
      0xE8, 0x03, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00,                 // 1000, 7
      0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00,                 // -1, ""
      0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00,                 // -1, 0
  };
  EXPECT_EQ(encodeScoreFile(table), expected);
  EXPECT_EQ(parse(expected), table);
}

TEST(ScoreFile, RecordsInAnyOrderLoadBestFirstAndIdenticalOnesAsOne) {
  // Five records give four entries: the two Bobs differ only in their seed, which does not count
  // for ranking, so the first one read, with seed 1, stays. The two Anns differ in time and both
  // remain, the earlier one first.
  Bytes file = concat({le32(5), scoreRecord(7, "Bob", 100, 1), scoreRecord(7, "Ann", 100, 2),
                       scoreRecord(9, "Cy", 300, 3), scoreRecord(7, "Ann", 50, 4),
                       scoreRecord(7, "Bob", 100, 5)});
  std::vector<ScoreEntry> expected = {
      {9, "Cy", 300, 3}, {7, "Ann", 50, 4}, {7, "Ann", 100, 2}, {7, "Bob", 100, 1}};
  EXPECT_EQ(listOf(parse(file)), expected);
}

TEST(ScoreFile, DamagedFilesKeepWhatCanBeReadAndNeverReadPastTheEnd) {
  const Bytes al = scoreRecord(50, "Al", 1000, 9);
  const ScoreEntry alEntry{50, "Al", 1000, 9};
  // What a record reads as when the file ends before it. A count of 1000 with one record yields
  // this only once, since equal entries collapse in the set.
  const ScoreEntry missing{0, "", 0, 0};
  struct Case {
    const char* what;
    Bytes file;
    std::vector<ScoreEntry> expected;
  };
  // Count and name length are signed: 0xFFFFFFFF is a count of -1 and gives no entries, 0xFFFFFFFD
  // a length of -3 and gives an empty name, with time and seed still read after it. A name that
  // claims too much takes the bytes that remain. A number cut short reads as 0, not as its partial
  // bytes: E8 03 alone does not become a time of 1000.
  const Case cases[] = {
      {"empty file", {}, {}},
      {"count cut short", {0x01, 0x00}, {}},
      {"count 0", concat({le32(0), al}), {}},
      {"negative count", concat({le32(0xFFFFFFFF), al}), {}},
      {"count 1000 with one record", concat({le32(1000), al}), {alEntry, missing}},
      {"count 2^31 - 1 with one record", concat({le32(0x7FFFFFFF), al}), {alEntry, missing}},
      {"negative name length",
       concat({le32(1), le32(50), le32(0xFFFFFFFD), le32(1000), le32(9)}),
       {{50, "", 1000, 9}}},
      {"name length past the end",
       concat({le32(1), le32(50), le32(100), Bytes{'A', 'l', 'i'}}),
       {{50, "Ali", 0, 0}}},
      {"name length 2^31 - 1",
       concat({le32(1), le32(50), le32(0x7FFFFFFF), Bytes{'A'}}),
       {{50, "A", 0, 0}}},
      {"name length missing", concat({le32(1), le32(50)}), {{50, "", 0, 0}}},
      {"cut inside time, records missing after it",
       concat({le32(3), le32(50), le32(2), Bytes{'A', 'l', 0xE8, 0x03}}),
       {{50, "Al", 0, 0}, missing}},
      {"cut inside seed",
       concat({le32(1), le32(50), le32(2), Bytes{'A', 'l'}, le32(1000), Bytes{9}}),
       {{50, "Al", 1000, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A copy of exactly the file's size, so ASan sees any read past its end.
    auto exact = std::make_unique<std::uint8_t[]>(c.file.size());
    std::copy(c.file.begin(), c.file.end(), exact.get());
    EXPECT_EQ(listOf(parseScoreFile(exact.get(), c.file.size())), c.expected);
  }
}

TEST(ScoreFile, TablesOfOneTenAndTwelveEntriesSurviveEncodingWhole) {
  for (int count : {1, 10, 12}) {
    ScoreSet table;
    for (int i = 0; i < count; ++i) {
      // Scores fall by 37 per entry, from 1000 to 593 for the twelfth, so no two entries merge.
      // The seeds start above 2^31 - 1 to show that they survive as unsigned.
      table.insert({1000 - 37 * i, "player " + std::to_string(i), 1700000000 + i,
                    static_cast<std::uint32_t>(3000000000u + i)});
    }
    EXPECT_EQ(parse(encodeScoreFile(table)), table) << count;
  }
}

TEST(ScoreFile, ReadsAHugeFileOnlyUpToTheBound) {
  test::ScratchDirectory dir;
  // A name claiming 2^31 - 1 bytes runs past the bound; the file is parsed as if it
  // ended at the bound, so the name takes what lies before it.
  Bytes file = concat({le32(2), le32(50), le32(0x7FFFFFFF)});
  file.resize(kMaxScoreFileBytes + 4096, 'x');
  test::writeBytes("scores/scores.dat", file);
  Bytes read = readScoreFile("scores/scores.dat").bytes;
  ASSERT_EQ(read.size(), kMaxScoreFileBytes);
  std::vector<ScoreEntry> loaded = listOf(parse(read));
  ASSERT_EQ(loaded.size(), 2u);
  // The count, the score and the name length take 4 bytes each, so the name starts at offset 12
  // and fills the rest up to the bound. Nothing is left for the second record, which reads as
  // empty.
  EXPECT_EQ(loaded[0].name.size(), kMaxScoreFileBytes - 12);
  EXPECT_EQ(loaded[1], (ScoreEntry{0, "", 0, 0}));
}

TEST(ScoreFile, AFailedReplaceLeavesTheOldFileAndNoTemporaryOne) {
  test::ScratchDirectory dir;
  // A directory in the table's place cannot be renamed over.
  fs::create_directories("scores/scores.dat/kept");
  EXPECT_FALSE(writeScoreFile("scores/scores.dat", Bytes{1, 2, 3, 4}));
  EXPECT_TRUE(fs::exists("scores/scores.dat/kept"));
  std::vector<fs::path> left;
  for (auto& entry : fs::directory_iterator("scores")) left.push_back(entry.path().filename());
  // Comparing the whole listing also catches a leftover file under an unexpected name.
  EXPECT_EQ(left, std::vector<fs::path>{"scores.dat"});
}

TEST(ScoreFile, WithoutItsDirectoryNothingIsWritten) {
  test::ScratchDirectory dir(/*withScores=*/false);
  EXPECT_FALSE(writeScoreFile("scores/scores.dat", Bytes{0, 0, 0, 0}));
  EXPECT_FALSE(fs::exists("scores"));
}

// The names in `directory` that a save leaves behind it.
std::vector<std::string> temporaries(const fs::path& directory) {
  std::vector<std::string> names;
  for (auto& entry : fs::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".tmp-") != std::string::npos) names.push_back(name);
  }
  // Directory iteration has no defined order, so sorting keeps the result stable.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ScoreFile, ALinkedTableIsReplacedWhereTheLinkLeadsAndTheLinkStays) {
  struct Case {
    const char* what;
    // A relative target is resolved from the directory of the link itself, not from the working
    // directory: "../shared/table.dat" held by scores/scores.dat leads to shared/table.dat.
    std::vector<std::pair<const char*, const char*>> links;  // link, what it holds
    const char* table;  // the file the links lead to; null for a loop
    bool tableExists;
  };
  // Lies outside the scratch directory, so each round has to remove it by hand. The string must
  // also outlive the cases, which keep pointers into it.
  const std::string absolute = (fs::temp_directory_path() / "inkfly-linked-table.dat").string();
  const Case cases[] = {
      {"a relative link into another directory",
       {{"scores/scores.dat", "../shared/table.dat"}},
       "shared/table.dat",
       true},
      {"an absolute link", {{"scores/scores.dat", absolute.c_str()}}, absolute.c_str(), true},
      {"a chain of two links",
       {{"scores/scores.dat", "middle.dat"}, {"scores/middle.dat", "../shared/table.dat"}},
       "shared/table.dat",
       true},
      {"a dangling link",
       {{"scores/scores.dat", "../shared/table.dat"}},
       "shared/table.dat",
       false},
      {"a loop of links",
       {{"scores/scores.dat", "other.dat"}, {"scores/other.dat", "scores.dat"}},
       nullptr,
       false},
  };
  const Bytes table = concat({le32(1), scoreRecord(5, "new", 7, 9)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::ScratchDirectory dir;
    fs::create_directory("shared");
    if (c.tableExists) test::writeBytes(c.table, concat({le32(1), scoreRecord(1, "old", 1, 1)}));
    for (const auto& [link, target] : c.links) fs::create_symlink(target, link);

    const SaveOutcome saved = writeScoreFile("scores/scores.dat", table);
    // Only the loop has no file to lead to, so it is the one case in which the save must fail; a
    // dangling link gets its table created.
    EXPECT_EQ(static_cast<bool>(saved), c.table != nullptr) << saved.error;
    for (const auto& [link, target] : c.links) {
      EXPECT_TRUE(fs::is_symlink(link)) << link;
      EXPECT_EQ(fs::read_symlink(link), target) << link;
    }
    if (c.table != nullptr) {
      EXPECT_EQ(readScoreFile("scores/scores.dat").bytes, table);
      EXPECT_EQ(test::readBytes(c.table), table);
      // A temporary file could be left beside the real table or beside the link, so both
      // directories are searched.
      EXPECT_TRUE(temporaries(fs::path(c.table).parent_path()).empty());
    } else {
      EXPECT_EQ(saved.error, "Too many levels of symbolic links");
    }
    EXPECT_TRUE(temporaries("scores").empty());
    fs::remove(absolute);
  }
}

TEST(ScoreFile, AGamesLeftoverTemporaryFileGoesAtTheNextSaveOnceThatGameIsGone) {
  test::ScratchDirectory dir;
  const pid_t gone = ::fork();  // a process that has ended: its id is free
  // _exit ends the child at once, without running the test program's exit handlers or flushing its
  // copied output buffers. The parent must then wait for it, since an unreaped child still holds
  // its process id.
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  struct Case {
    std::string name;
    bool stays;
  };
  const Case cases[] = {
      {"scores.dat.tmp-" + std::to_string(gone), false},
      {"scores.dat.tmp-" + std::to_string(::getppid()), true},  // a process that runs
      {"scores.dat.tmp-notes", true},                           // not a name the game makes
      {"other.dat.tmp-" + std::to_string(gone), true},          // another file's
  };
  for (const Case& c : cases) test::writeBytes("scores/" + c.name, {1, 2, 3});
  // One save has to clean up as well as write: it removes only the file that has both this table's
  // name and the id of a process that is gone.
  ASSERT_TRUE(writeScoreFile("scores/scores.dat", Bytes{0, 0, 0, 0}));
  for (const Case& c : cases) EXPECT_EQ(fs::exists("scores/" + c.name), c.stays) << c.name;
  EXPECT_EQ(test::readBytes("scores/scores.dat"), (Bytes{0, 0, 0, 0}));
}

TEST(ScoreFile, TheNewTableKeepsThePermissionsOfTheOld) {
  test::ScratchDirectory dir;
  test::writeBytes("scores/scores.dat", Bytes{0, 0, 0, 0});
  // Replacing a file by another one brings in the new file's mode, so the old mode has to be
  // carried over explicitly. 0640 differs from the 0644 that a new file commonly gets, which makes
  // a loss visible.
  fs::permissions("scores/scores.dat", fs::perms(0640));
  ASSERT_TRUE(writeScoreFile("scores/scores.dat", concat({le32(1), scoreRecord(5, "a", 1, 2)})));
  EXPECT_EQ(fs::status("scores/scores.dat").permissions(), fs::perms(0640));
}

TEST(ScoreFile, ReadingSaysWhyAFileThatIsThereCannotBeRead) {
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* problem;
  };
  // A missing file is the normal state before the first save, so it reports no problem. Opening a
  // FIFO for reading normally blocks until a writer appears, so the reader has to refuse it
  // without waiting.
  const Case cases[] = {
      {"no file", [] {}, ""},
      {"a FIFO", [] { ::mkfifo("scores/scores.dat", 0666); }, "not a regular file"},
      {"a directory", [] { fs::create_directory("scores/scores.dat"); }, "not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::ScratchDirectory dir;
    c.make();
    ::alarm(30);  // a blocked open ends the test instead of hanging it
    const ScoreFileRead read = readScoreFile("scores/scores.dat");
    ::alarm(0);
    EXPECT_EQ(read.problem, c.problem);
    EXPECT_TRUE(read.bytes.empty());
  }
}

}  // namespace
}  // namespace inkfly
