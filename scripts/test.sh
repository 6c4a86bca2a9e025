#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test:
#   1. g++ (warnings are errors): unit and replay tests, then the end-to-end and
#      OpenGL tests under Xvfb (1024x768x24, Mesa's software renderer);
#   2. g++ with AddressSanitizer and UndefinedBehaviorSanitizer: unit and replay tests;
#   3. clang: unit and replay tests (the same golden hashes as g++) and the fuzz targets;
#   4. g++ at -O0: the replay tests (the same golden hashes again).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test

jobs=$(nproc)
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_AUDIODRIVER=dummy

build() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$jobs"
}

section() { printf '\n==== %s ====\n' "$*"; }

section "g++: unit and replay tests"
build ci
ctest --preset ci -j "$jobs" -L 'unit|replay'

section "g++: end-to-end and OpenGL tests under Xvfb"
LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1024x768x24" \
  ctest --preset ci -L e2e

section "g++: the installed game, its launcher and its Debian package, under Xvfb"
LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1024x768x24" \
  ctest --preset ci -L install

section "g++ with ASan and UBSan: unit and replay tests"
build asan-ubsan
ctest --preset asan-ubsan -j "$jobs" -L 'unit|replay'

section "clang: unit, replay and fuzz tests"
build clang
ctest --preset clang -j "$jobs" -L 'unit|replay|fuzz'

section "g++ -O0: replay tests"
build debug-o0
ctest --preset debug-o0 -j "$jobs" -L replay --no-tests=ignore

section "all test stages passed"
