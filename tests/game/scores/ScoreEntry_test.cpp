#include "game/scores/ScoreEntry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>

#include "game/scores/ScoreFixtures.h"
#include "game/scores/ScoreTable.h"

namespace inkfly {
namespace {

TEST(ScoreEntry, RanksByScoreThenEarlierTimeThenNameBytewise) {
  struct Case {
    ScoreEntry better, worse;
  };
  const Case cases[] = {
      {{10, "Zed", 900, 0}, {5, "Ann", 100, 0}},    // the score decides first
      {{7, "Zed", 100, 0}, {7, "Ann", 200, 0}},     // then the earlier time
      {{7, "Ann", 100, 0}, {7, "Bob", 100, 0}},     // then the name
      {{7, "Zed", 100, 0}, {7, "ann", 100, 0}},     // 'Z' (0x5A) before 'a' (0x61)
      {{7, "z", 100, 0}, {7, "\xc3\xa9", 100, 0}},  // bytes above 127 sort last
      {{7, "ab", 100, 0}, {7, "abc", 100, 0}},      // a prefix first
      {{0, "", 0, 0}, {-1, "nobody", 0, 0}},        // any result beats the placeholder
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.better.name + " / " + c.worse.name);
    EXPECT_TRUE(ranksBefore(c.better, c.worse));
    EXPECT_FALSE(ranksBefore(c.worse, c.better));
  }
}

TEST(ScoreEntry, EntriesDifferingOnlyInTheirSeedAreOneEntry) {
  ScoreEntry first{7, "Ann", 100, 1}, second{7, "Ann", 100, 2};
  EXPECT_FALSE(ranksBefore(first, second));
  EXPECT_FALSE(ranksBefore(second, first));
  ScoreSet set = {first, second};
  ASSERT_EQ(set.size(), 1u);
  EXPECT_EQ(set.begin()->seed, 1u);  // the first one in stays
}

TEST(ScoreEntry, ReplayPathIsTheRecordersName) {
  EXPECT_EQ((ScoreEntry{1, "a", 2, 4000000000u}.replayPath()), "scores/replay-4000000000.dat");
}

TEST(ScoreEntry, StoredTimeSaturatesOutsideThirtyTwoBits) {
  if (sizeof(std::time_t) < 8) GTEST_SKIP() << "time_t is 32-bit here";
  const std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  const std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  struct Case {
    std::time_t clock;
    std::int32_t stored;
  };
  for (const Case& c : {Case{1700000000, 1700000000}, Case{-5, -5}, Case{kMax, kMax},
                        Case{std::time_t{kMax} + 1, kMax}, Case{std::time_t{1} << 40, kMax},
                        Case{std::time_t{kMin} - 1, kMin}}) {
    EXPECT_EQ(storedTime(c.clock), c.stored) << c.clock;
  }
}

class ScoreRowText : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    if (tz) oldTz_ = tz;
    hadTz_ = tz != nullptr;
    setenv("TZ", "UTC", 1);
    tzset();
  }
  void TearDown() override {
    if (hadTz_) {
      setenv("TZ", oldTz_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  bool hadTz_ = false;
  std::string oldTz_;
};

TEST_F(ScoreRowText, PadsNameScoreAndDateToTheirColumnsAndCutsALongName) {
  struct Case {
    ScoreEntry entry;
    std::string row;
  };
  const Case cases[] = {
      {{1234, "ada", 0, 7},
       "ada" + std::string(21, ' ') + " " + "      1234" + "     " + "Thu Jan  1 00:00:00 1970" +
           std::string(6, ' ')},
      // A negative score, and the last and first second a 32-bit time holds.
      {{-5, "bo", std::numeric_limits<std::int32_t>::max(), 0},
       "bo" + std::string(22, ' ') + " " + "        -5" + "     " + "Tue Jan 19 03:14:07 2038" +
           std::string(6, ' ')},
      {{0, "", std::numeric_limits<std::int32_t>::min(), 0},
       std::string(24, ' ') + " " + "         0" + "     " + "Fri Dec 13 20:45:52 1901" +
           std::string(6, ' ')},
      // A name of exactly its column's width is shown whole; a longer one is cut to its
      // column with "~", so the score and the date stay in place; a wider score pushes.
      {{7, "twenty-four bytes exactl", 1000000000, 0},
       "twenty-four bytes exactl          7     Sun Sep  9 01:46:40 2001      "},
      {{-2147483647 - 1, "a name of exactly thirty bytes", 1000000000, 0},
       "a name of exactly thirt~ -2147483648     Sun Sep  9 01:46:40 2001      "},
      {{3, std::string(400000, 'x'), 1000000000, 0},
       std::string(23, 'x') + "~" + " " + "         3" + "     " + "Sun Sep  9 01:46:40 2001" +
           std::string(6, ' ')},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scoreRowText(c.entry), c.row);
  }
}

}  // namespace
}  // namespace inkfly
