#!/usr/bin/env bash
# How much processor time the main menu takes: the real game binary idling at its
# menu under Xvfb with Mesa's software renderer at 1024 x 768 (the slowest OpenGL the
# game meets, and one that never waits for a display), its user and system clock ticks
# read from /proc/<pid>/stat over a stretch of seconds. Not a test: it prints what it
# saw, for a person to read.
#
#   bench/menu-cpu.sh [game binary] [seconds]
#
# Defaults: build/ci/inkfly, 10 seconds. Prints the ticks the game used, the ticks one
# core could give in that time, and their ratio. Say what else was running: the
# machine's load average is printed before and after.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy

game=$(realpath "${1:-build/ci/inkfly}")
seconds=${2:-10}
[ -x "$game" ] || { echo "no game binary at $game"; exit 1; }

work=$(mktemp -d)
game_pid=
cleanup() {
  [ -z "$game_pid" ] || kill "$game_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cp -r media "$work/"
mkdir "$work/scores"

# utime + stime (fields 14 and 15 of /proc/<pid>/stat; the name in field 2 has no
# spaces here).
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
(cd "$work" && exec "$game" >"$work/out" 2>&1) &
game_pid=$!
xdotool search --sync --onlyvisible --pid "$game_pid" >/dev/null
sleep 3  # start-up done, the letters forming

hz=$(getconf CLK_TCK)
kill -0 "$game_pid" 2>/dev/null || { echo "the game ended:"; cat "$work/out"; exit 1; }
from=$(ticks "$game_pid")
sleep "$seconds"
to=$(ticks "$game_pid")
used=$((to - from))
possible=$((seconds * hz))

xdotool key Escape
wait "$game_pid" || true
game_pid=

echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "menu, ${seconds} s: ${used} of ${possible} clock ticks of one core" \
  "($(awk -v u="$used" -v p="$possible" 'BEGIN { printf "%.0f", 100 * u / p }') %)"
