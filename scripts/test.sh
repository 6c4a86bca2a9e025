#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test:
#   1. g++ (warnings are errors): unit and replay tests, the replay tests again with
#      the C library's plain (non-FMA) maths, the golden replays once more through
#      Debian 13's C library, then the end-to-end and OpenGL tests,
#      each on an Xvfb of its own (1024x768x24, Mesa's software renderer);
#      then the game installed as players get it: a staged install run through its
#      launcher, and the Debian package checked with dpkg-deb, lintian and validators;
#   2. g++ with AddressSanitizer and UndefinedBehaviorSanitizer: unit, replay and
#      end-to-end tests;
#   3. clang: unit and replay tests (the same golden hashes as g++), then the fuzz
#      targets (the file readers instrumented for libFuzzer, ASan and UBSan);
#   4. g++ at -O0: the replay tests (the same golden hashes again);
#   5. the game layer alone, configured without looking for SDL or OpenGL: its
#      headless runner links neither and plays every golden replay to its ticks, score
#      and state hash;
#   6. the game layer on arm64, i386 and s390x (scripts/cross-replays.sh): cross-built
#      with Debian's cross compilers and run under qemu-user, it plays the shortest
#      golden replay to the same ticks, score and state hash, ends the flow's golden
#      scenarios in the same hashes and reads the committed score and replay files as
#      this machine does.
# Ends with how long each stage took.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test

jobs=$(nproc)
# Windowed tests mostly wait on the game's 15 frames a second, so more of them run at
# once than there are cores.
windowed_jobs=$((jobs * 2))
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_AUDIODRIVER=dummy

timings=()
stage_name=
stage_start=$SECONDS
stage() {
  finish_stage
  stage_name="$*"
  stage_start=$SECONDS
  printf '\n==== %s ====\n' "$stage_name"
}
finish_stage() {
  if [ -n "$stage_name" ]; then
    timings+=("$(printf '%5d s  %s' $((SECONDS - stage_start)) "$stage_name")")
  fi
}

build() {
  local preset=$1
  shift
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs" "$@"
}

stage "g++: build"
build ci
stage "g++: unit and replay tests"
ctest --preset ci -j "$jobs" -L 'unit|replay'
# The C library picks its sines and cosines by processor (with or without FMA). The
# rules use the game's own (src/game/base/Trig.h), so the golden replays must play
# alike with the plain ones, as on an older processor: a check that nothing in the rules
# reaches the C library's.
stage "g++: replay tests with the C library's plain (non-FMA) sines and cosines"
GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA,-FMA4,-AVX ctest --preset ci -j "$jobs" -L replay
# A player who upgrades to Debian 13 must see the same games: the golden replays again,
# with the runner started through Debian 13's C library (fetched, never installed).
stage "g++: golden replays through Debian 13's C library"
debian13=$PWD/build/debian13-libc
loader=$(scripts/debian13-libc.sh "$debian13")
libraries="$debian13/lib:/usr/lib/$(gcc -print-multiarch)"
linked=$("$loader" --library-path "$libraries" --list build/ci/replay_runner)
if ! grep -q "libm.so.6 => $debian13/" <<<"$linked"; then
  echo "the runner does not take its libm from Debian 13's C library" >&2
  exit 1
fi
cmake -DRUNNER="$loader;--library-path;$libraries;$PWD/build/ci/replay_runner" \
  -DREPLAYS="$PWD/tests/replays" -P tests/replays/PlayGolden.cmake
stage "g++: end-to-end and OpenGL tests"
ctest --preset ci -j "$windowed_jobs" -L e2e
stage "g++: the installed game, its launcher and its Debian package"
ctest --preset ci -j "$windowed_jobs" -L install

stage "g++ with ASan and UBSan: build"
build asan-ubsan
stage "g++ with ASan and UBSan: unit and replay tests"
ctest --preset asan-ubsan -j "$jobs" -L 'unit|replay'
stage "g++ with ASan and UBSan: end-to-end and OpenGL tests"
# Mesa, LLVM and the X libraries keep allocations until exit that LeakSanitizer
# would report as the game's; leaks are checked by the unit tests above.
ASAN_OPTIONS=detect_leaks=0 ctest --preset asan-ubsan -j "$windowed_jobs" -L e2e

stage "clang: build"
build clang
stage "clang: unit and replay tests, fuzz targets"
ctest --preset clang -j "$jobs" -L 'unit|replay|fuzz'

stage "g++ -O0: build"
build debug-o0 --target inkfly_replay_tests replay_runner
stage "g++ -O0: replay tests"
ctest --preset debug-o0 -j "$jobs" -L replay --no-tests=ignore

stage "the game layer alone: build without SDL or OpenGL, play the golden replays"
cmake --preset game-only >/dev/null
if grep -Eq '^(SDL|GLSTACK)_' build/game-only/CMakeCache.txt; then
  echo "the game-only configure looked for SDL or OpenGL" >&2
  exit 1
fi
cmake --build --preset game-only -j "$jobs" --target replay_runner
if ldd build/game-only/replay_runner | grep -Ei 'sdl|libgl|glu|glut'; then
  echo "the headless runner links SDL or OpenGL" >&2
  exit 1
fi
cmake -DRUNNER="$PWD/build/game-only/replay_runner" -DREPLAYS="$PWD/tests/replays" \
  -P tests/replays/PlayGolden.cmake

stage "the game layer on arm64, i386 and s390x under qemu-user"
scripts/cross-replays.sh

finish_stage
printf '\n==== all test stages passed ====\n'
printf '%s\n' "${timings[@]}"
printf '%5d s  in all, installation included\n' "$SECONDS"
