#pragma once

// Runs parameterised tests on every instruction-set path this processor can execute,
// so that the paths the machine does not pick by itself (the portable ones on an AVX2
// machine) are checked against the plain reference too.

#include <ostream>
#include <string>
#include <vector>

#include "game/base/SimdPath.h"

namespace inkfly {

inline void PrintTo(SimdPath path, std::ostream* out) { *out << simdPathName(path); }

namespace test {

inline std::vector<SimdPath> everyRunnablePath() { return runnableSimdPaths(); }

}  // namespace test
}  // namespace inkfly
