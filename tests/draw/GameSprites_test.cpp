// The sprites start-up loads are every sprite the game can draw.

#include "draw/GameSprites.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace inkfly {
namespace {

namespace fs = std::filesystem;

// Every sprite goes through the table that start-up loads: a drawer asking the texture
// cache for a file of its own would end a game half-way if that file were broken.
TEST(GameSprites, NoSourceAsksForASpriteOutsideTheTableStartUpLoads) {
  const std::regex sprite("TextureCache::get\\(\"(media/[^\"]+)\"\\)");
  std::set<std::string> named;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(INKFLY_SOURCE_DIR) / "src")) {
    if (!entry.is_regular_file() || entry.path().filename() == "GameSprites.cpp") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string source = text.str();
    for (std::sregex_iterator it(source.begin(), source.end(), sprite), end; it != end; ++it) {
      named.insert((*it)[1]);
    }
  }
  EXPECT_TRUE(named.empty()) << *named.begin();
  const std::set<std::string> loaded(gameSprites().begin(), gameSprites().end());
  EXPECT_EQ(loaded.size(), 7u) << "one file per Sprite";
  for (const std::string& file : loaded) {
    EXPECT_TRUE(fs::exists(fs::path(INKFLY_SOURCE_DIR) / file)) << file;
  }
}

}  // namespace
}  // namespace inkfly
