// The game draws every random number from its own generator; a call to the C
// library's (whose range is 0..2^31-1 on glibc) would silently break every formula
// that divides a draw by 32767, and with it every replay.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

TEST(OneGenerator, NoGameSourceCallsAnotherRandomSource) {
  // The C library's generator called by a qualified name (unqualified calls inside the
  // game's namespace find the game's own), or any other source of randomness.
  const std::regex foreign(
      R"((std|^|[^:\w])::s?rand\s*\(|\brandom_device\b|\bmt19937|\bdrand48\b|#include\s*<random>)");
  int filesRead = 0;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(std::filesystem::path(INKFLY_SOURCE_DIR) / "src")) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      EXPECT_FALSE(std::regex_search(line, foreign)) << entry.path() << ":" << number << ": " << line;
    }
    ++filesRead;
  }
  EXPECT_GT(filesRead, 10);
}

}  // namespace
