// The game layer takes every sine, cosine and arctangent from its own correctly
// rounded functions (game/base/Trig.h). The C library's sinf, cosf and atan2f differ
// between its versions and between processors, so one call to them in the rules would
// let a replay play a different game on another machine. The C library's other
// transcendental functions (exp, log, pow, hypot, ...) are just as approximate and the
// rules need none of them: no call to one is allowed at all.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

TEST(OwnTrigonometry, NoGameSourceCallsTheCLibrarysTrigonometry) {
  // A trigonometric function called by any name but trig:: (std::sin, ::sinf, sin,
  // sincosf, ...), or any other transcendental function of the C library, outside
  // comments. Trig.h and Trig.cpp define the game's own trigonometry.
  const std::regex call(
      R"(([\w:]*)\b(a?sin|a?cos|a?tan|atan2|sincos|a?sinh|a?cosh|a?tanh|exp|exp2|expm1|log|)"
      R"(log2|log10|log1p|pow|hypot|cbrt|erfc?|tgamma|lgamma)[fl]?\s*\()");
  const std::regex own(R"((^|[^\w])trig::$)");
  const std::filesystem::path game = std::filesystem::path(INKFLY_SOURCE_DIR) / "src" / "game";
  int filesRead = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(game)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().filename().string();
    if (name == "Trig.h" || name == "Trig.cpp") continue;
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      const std::string code = line.substr(0, line.find("//"));
      for (std::sregex_iterator m(code.begin(), code.end(), call), end; m != end; ++m) {
        EXPECT_TRUE(std::regex_search((*m)[1].str(), own))
            << entry.path() << ":" << number << ": " << line;
      }
    }
    ++filesRead;
  }
  EXPECT_GT(filesRead, 10);
}

}  // namespace
