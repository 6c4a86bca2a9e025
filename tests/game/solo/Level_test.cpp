// The eleven levels: what each releases and when, the random choices, and the
// progression from one level to the next.

#include "game/solo/Level.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/base/Random.h"
#include "support/BallKinds.h"
#include "support/SoloFixture.h"

namespace inkfly {
namespace {

using test::bareField;
using test::kindsOf;
using Kinds = std::vector<std::string>;

// The numbers tried lie just outside the range (0 and 12) and well beyond it (-1 and 100).
// makeLevel answers with null there rather than the nearest level, so a caller has to check the
// result.
TEST(Level, OnlyNumbersOneToElevenMakeALevelAndNoneHasATitle) {
  auto scene = bareField();
  for (int n : {-1, 0, 12, 100}) EXPECT_EQ(scene->makeLevel(n), nullptr) << n;
  for (int n = 1; n <= 11; ++n) {
    auto level = scene->makeLevel(n);
    ASSERT_NE(level, nullptr) << n;
    EXPECT_EQ(level->title(), "") << n;
  }
}

// Just the level is updated, not the scene, so nothing moves or dies between the two updates. The
// fixed seed matters for level 6: a spark pair can come to nothing, and with this seed both sparks
// appear.
TEST(Level, EachOnceLevelReleasesItsWaveOnItsFirstUpdateOnly) {
  const struct {
    int number;
    Kinds wave;
  } cases[] = {
      {1, {"metal"}},
      {3, {"spin"}},
      {4, {"rocket"}},
      {6, {"metal", "spark", "spark"}},
      {7, {"horn", "rocket"}},
      {8, {"vortex"}},
      {9, {"metal", "metal", "metal", "metal", "metal"}},
      {10, {"rocket", "rocket", "rocket", "spin"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    auto scene = bareField(3);
    auto level = scene->makeLevel(c.number);
    EXPECT_TRUE(level->isFinished()) << "an empty field counts as cleared";
    level->update();
    EXPECT_EQ(kindsOf(*scene), c.wave);
    EXPECT_FALSE(level->isFinished());
    level->update();
    EXPECT_EQ(kindsOf(*scene), c.wave) << "a second wave";
    // With the wave released, an empty field means finished again. The answer is also true before
    // the first update, so whoever asks too early takes a new level for a finished one.
    scene->balls.clear();
    EXPECT_TRUE(level->isFinished());
  }
}

// The count starts after the update that released the first wave. That ball stays on the field, so
// the second wave is due to the updates gone by and not to a cleared field.
TEST(Level, LevelTwosNextWaveComes106UpdatesAfterTheFirst) {
  auto scene = bareField();
  auto level = scene->makeLevel(2);
  level->update();
  ASSERT_EQ(scene->balls.size(), 1u);
  int updates = 0;
  while (scene->balls.size() == 1 && updates < 200) {
    level->update();
    ++updates;
  }
  EXPECT_EQ(updates, 106);
  EXPECT_EQ(scene->balls.size(), 2u);
}

TEST(Level, LevelFivesChoiceIsOneDrawBeforeTheSpawn) {
  const char* kinds[] = {"metal", "rocket", "spin"};
  bool seen[3] = {};
  for (std::uint32_t seed = 1; seed <= 12; ++seed) {
    auto scene = bareField(seed);
    auto level = scene->makeLevel(5);
    const std::uint32_t before = randState();
    // Foretells the choice by making the draw here and then putting the generator back. The
    // level's own first draw then gives the same number: a remainder of 1 must release a rocket.
    const int choice = inkfly::rand() % 3;
    srand(before);
    level->update();
    ASSERT_EQ(kindsOf(*scene), Kinds{kinds[choice]}) << seed;
    seen[choice] = true;
    // One draw for the choice and one pick's worth for the spawn.
    srand(before);
    for (int k = 0; k < 1 + 48100; ++k) inkfly::rand();
    const std::uint32_t expected = randState();
    srand(before);
    scene->balls.clear();
    scene->effects.clear();
    // The state was put back before this call, so a draw made while building the level would also
    // upset the count of 48101.
    auto again = scene->makeLevel(5);
    again->update();
    EXPECT_EQ(randState(), expected) << seed;
  }
  EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST(Level, LevelElevenReleasesExactlyFiveVorticesAsWaves1_21_41_61And81) {
  auto scene = bareField(2);
  auto level = scene->makeLevel(11);
  const char* choices[] = {"metal", "rocket", "spin", "spark", "horn"};
  std::vector<int> vortexWaves;
  bool chosen[5] = {};
  for (int wave = 1; wave <= 100; ++wave) {
    const std::uint32_t before = randState();
    level->update();  // the field is emptied after each wave, so each update releases one
    const std::uint32_t after = randState();
    const Kinds kinds = kindsOf(*scene);
    srand(before);
    if (kinds.size() == 1 && kinds.front() == "vortex") {
      vortexWaves.push_back(wave);
      for (int k = 0; k < 48100; ++k) inkfly::rand();  // the pick alone, no choice
      EXPECT_EQ(randState(), after) << wave;
    } else {
      const int choice = inkfly::rand() % 5;
      // Marked even if the wave came to nothing, as the draw was made all the same.
      chosen[choice] = true;
      // A spark pair can come to nothing; every other choice releases its ball.
      if (!kinds.empty()) {
        EXPECT_EQ(kinds.front(), choices[choice]) << wave;
      }
    }
    // Returns to the state the level left; the draws made by hand above would otherwise shift the
    // choices of later waves.
    srand(after);
    scene->balls.clear();
    scene->effects.clear();
  }
  EXPECT_EQ(vortexWaves, (std::vector<int>{1, 21, 41, 61, 81}));
  EXPECT_TRUE(level->isFinished());
  for (bool seen : chosen) EXPECT_TRUE(seen);
}

TEST(Level, ARepeatingLevelIsFinishedOnlyWhenAllWavesAreOutAndTheFieldIsClear) {
  auto scene = bareField();
  auto level = scene->makeLevel(2);
  for (int wave = 1; wave <= 6; ++wave) {
    // An emptied field brings the next wave at once, without the wait of 106 updates. After wave 6
    // nothing is left to release, yet its ball keeps the level unfinished.
    scene->balls.clear();
    level->update();
    EXPECT_FALSE(level->isFinished()) << wave;
  }
  scene->balls.clear();
  EXPECT_TRUE(level->isFinished());
  level->update();
  EXPECT_TRUE(scene->balls.empty()) << "a seventh wave";
}

}  // namespace
}  // namespace inkfly
