#!/usr/bin/env bash
# One replay on every machine: builds the game layer, its headless replay runner and its
# cross checks (tests/cross/cross_check.cpp) for arm64, i386 and s390x with Debian's
# cross compilers (presets cross-<arch>, toolchains in cmake/toolchains/), and runs
# them under Debian's qemu-user. For each architecture it checks that
#   - the build compiled every file of the game layer with -ffp-contract=off (and, on
#     i386, SSE2 arithmetic), and that the library holds no fused multiply-add, no x87
#     arithmetic and no x86 vector kernel;
#   - the shortest golden replay (with --all: every one) plays to the ticks, score and
#     state hash that tests/replays/golden.txt lists;
#   - the game's flow scenario (with --all: the menus' too, which no replay depends
#     on and which would add a fifth to the time) ends in its committed hash, on the
#     plain path, the only one there;
#   - the committed score and replay files of tests/fuzz/corpus, damaged ones and
#     copies made larger than 2 GiB included, read as they read on this machine (the
#     game-only build is the reference).
# Installs what it needs with apt-get. Leaves each runner at build/cross-<arch>/replay_runner
# and prints one line per architecture (with --all, a line per golden game too).
#
#   scripts/cross-replays.sh [--all]
set -euo pipefail
cd "$(dirname "$0")/.."

all=false
case "${1:-}" in
  "") ;;
  --all) all=true ;;
  *)
    echo "usage: scripts/cross-replays.sh [--all]" >&2
    exit 2
    ;;
esac

arches=(arm64 i386 s390x)
declare -A triplet=([arm64]=aarch64-linux-gnu [i386]=i686-linux-gnu [s390x]=s390x-linux-gnu)
declare -A emulator=([arm64]=qemu-aarch64 [i386]=qemu-i386 [s390x]=qemu-s390x)
# What would show that a file escaped the float rules: a fused multiply-add (arm64,
# s390x), arithmetic on the x87 unit, whose registers are wider than a float (i386).
declare -A forbidden=(
  [arm64]='^(fn?madd|fn?msub|fml[as])$'
  [i386]='^(fi?(add|sub|subr|mul|div|divr)(p|s|l|t|ll)?|fsqrt|v?fn?m(add|sub)[0-9a-z]*)$'
  [s390x]='^((ma|ms)(e|d)br?|[vw]fn?m[as]([sd]b)?)$'
)
declare -A forbidden_name=([arm64]="fused multiply-add" [i386]="x87 arithmetic or FMA"
  [s390x]="fused multiply-add")

# Debian's cross compilers, the target's C library and qemu-user.
scripts/install-deps.sh cross

jobs=$(nproc)
# The score table lists times in local time: the same zone everywhere.
export TZ=UTC0
corpus=tests/fuzz/corpus

# The reference: the game layer built for this machine, reading the same files.
cmake --preset game-only >/dev/null
cmake --build --preset game-only -j "$jobs" --target replay_runner inkfly_cross_check >/dev/null
reference=build/game-only/cross-files.txt
build/game-only/inkfly_cross_check files "$corpus" >"$reference"

# Whether every file of the game layer in build/cross-$1 was compiled with the flags
# that follow; prints those that were not.
check_flags() {
  local dir=build/cross-$1
  shift
  awk -v flags="$*" '
    /"command":/ { command = $0 }
    /"file":/ && /\/src\/game\// {
      n = split(flags, wanted, " ")
      for (k = 1; k <= n; ++k) {
        if (index(command, " " wanted[k] " ") == 0) { print $0 " lacks " wanted[k]; bad = 1 }
      }
    }
    END { exit bad }' "$dir/compile_commands.json"
}

# Everything about one architecture's build and runs, into build/cross-$1/checks.log;
# the summary line into build/cross-$1/summary.txt. Exit status 0 when all agree.
run_checks() {
  local arch=$1 dir=build/cross-$1
  local launcher=("${emulator[$arch]}" -L "/usr/${triplet[$arch]}")
  local log=$dir/checks.log failed=0 golden flow files code
  : >"$log"
  rm -f "$dir/summary.txt"  # a check that stops short leaves none, never an old one

  local flags=(-ffp-contract=off)
  if [ "$arch" = i386 ]; then flags+=(-msse2 -mfpmath=sse); fi
  if ! check_flags "$arch" "${flags[@]}" >>"$log"; then failed=1; fi
  code="no ${forbidden_name[$arch]}, no x86 kernels"
  "${triplet[$arch]}-objdump" -d "$dir/libinkfly_game.a" |
    awk -F'\t' 'NF >= 3 { split($3, word, " "); print word[1] }' >"$dir/instructions.txt"
  if grep -E "${forbidden[$arch]}" "$dir/instructions.txt" | sort | uniq -c >>"$log"; then
    code="${forbidden_name[$arch]} found"
    failed=1
  fi
  "${triplet[$arch]}-nm" -C "$dir/libinkfly_game.a" >"$dir/symbols.txt"
  if grep -E 'k(Sse2|Avx2)(Flow|Spawn)Kernels|avx512FlowKernels' "$dir/symbols.txt" >>"$log"; then
    code="x86 kernels compiled"
    failed=1
  fi

  # The runs at once, each game of --all too: each is one emulated process, and the
  # slowest machine's would otherwise take turns while a core waits.
  local selections=(-DSHORTEST=ON) scenarios=(Game)
  if $all; then
    mapfile -t selections < <(awk '!/^#/ && NF { print "-DGAME=" $1 }' tests/replays/golden.txt)
    scenarios=()
  fi
  local golden_runs=() n
  for n in "${!selections[@]}"; do
    cmake "-DRUNNER=$(printf '%s;' "${launcher[@]}")$dir/replay_runner" \
      -DREPLAYS=tests/replays "${selections[$n]}" -P tests/replays/PlayGolden.cmake \
      >"$dir/golden-$n.txt" 2>&1 &
    golden_runs+=($!)
  done
  "${launcher[@]}" "$dir/inkfly_cross_check" flow "${scenarios[@]}" >"$dir/flow.txt" 2>&1 &
  local flow_run=$!
  "${launcher[@]}" "$dir/inkfly_cross_check" files "$corpus" >"$dir/files.txt" 2>&1 &
  local files_run=$!

  local golden_failed=0
  for n in "${!golden_runs[@]}"; do
    if ! wait "${golden_runs[$n]}"; then golden_failed=1; fi
  done
  for n in "${!selections[@]}"; do cat "$dir/golden-$n.txt"; done >"$dir/golden.txt"
  if [ $golden_failed = 0 ]; then
    golden=$(grep -E '^replay-' "$dir/golden.txt" | paste -sd ';' - | sed 's/;/; /g')
  else
    golden="golden replays differ: $(grep -m1 -E 'expected|Error' "$dir/golden.txt" || true)"
    failed=1
  fi
  cat "$dir/golden.txt" >>"$log"

  if wait $flow_run; then
    flow="flow $(sed -n 's/^flow \([A-Za-z]*\),.*/\1/p' "$dir/flow.txt" | paste -sd ' ' -)"
    flow+=" as committed on the $(sed -n 's/^simd path \([a-z0-9]*\).*/\1/p' "$dir/flow.txt") path"
  else
    flow="flow differs"
    failed=1
  fi
  cat "$dir/flow.txt" >>"$log"

  if wait $files_run && diff -u "$reference" "$dir/files.txt" >>"$log"; then
    files="$(grep -c '^[a-z_]*\.dat' "$reference") files read as on $(uname -m)"
  else
    files="files read differently"
    failed=1
  fi

  printf '%-6s %s: %s; %s; %s; %s\n' "$arch" "$([ $failed = 0 ] && echo ok || echo FAILED)" \
    "$golden" "$flow" "$files" "$code" >"$dir/summary.txt"
  return $failed
}

# Each architecture's checks start once it is built, while the next one builds; the
# slowest to emulate first, so that no core waits at the end.
declare -A checks=()
for arch in s390x i386 arm64; do
  cmake --preset "cross-$arch" >/dev/null
  cmake --build --preset "cross-$arch" -j "$jobs" >/dev/null
  run_checks "$arch" &
  checks[$arch]=$!
done

status=0
for arch in "${arches[@]}"; do
  if ! wait "${checks[$arch]}"; then status=1; fi
done
for arch in "${arches[@]}"; do
  if [ -f "build/cross-$arch/summary.txt" ]; then
    cat "build/cross-$arch/summary.txt"
  else
    printf '%-6s FAILED: the checks stopped short\n' "$arch"
  fi
  if $all; then grep -E '^replay-' "build/cross-$arch/golden.txt" | sed 's/^/         /'; fi
done
if [ $status -ne 0 ]; then
  for arch in "${arches[@]}"; do
    if ! grep -qs -v FAILED "build/cross-$arch/summary.txt"; then
      printf '\n---- %s: build/cross-%s/checks.log ----\n' "$arch" "$arch" >&2
      cat "build/cross-$arch/checks.log" >&2
    fi
  done
  exit 1
fi
