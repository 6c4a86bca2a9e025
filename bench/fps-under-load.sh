#!/usr/bin/env bash
# The game's own "FPS:" lines (one every 30 frames) in a duel and in a one-player game
# while two other processes keep both cores busy: the real game binary under Xvfb with
# Mesa's software renderer at 1024 x 768, driven with xdotool as the end-to-end tests
# drive it. Not a test: it prints what it saw, for a person to read.
#
#   bench/fps-under-load.sh [game binary] [seconds per scene] [screenshot directory]
#
# Defaults: build/ci/inkfly, 20 seconds, no screenshots. With a screenshot directory
# it keeps menu.png, duel.png and one-player.png. Say what else was running: the
# machine's load average is printed before and after.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy

game=$(realpath "${1:-build/ci/inkfly}")
seconds=${2:-20}
shots=${3:-}
[ -x "$game" ] || { echo "no game binary at $game"; exit 1; }
[ -z "$shots" ] || mkdir -p "$shots"

work=$(mktemp -d)
busy=()
game_pid=
cleanup() {
  for pid in "${busy[@]}" $game_pid; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
cp -r media "$work/"
mkdir "$work/scores"

screenshot() { [ -z "$shots" ] || import -window root "png24:$shots/$1.png"; }
lines() { wc -l <"$work/out"; }
# Holds the keys of each list in turn, two seconds each, for $seconds in all.
steer() {
  for ((t = 0; t < seconds; t += 2)); do
    local turn=$((t / 2 % 4 + 1)) keys=()
    for list in "$@"; do keys+=("$(echo $list | cut -d' ' -f$turn)"); done
    for key in "${keys[@]}"; do xdotool keydown "$key"; done
    sleep 2
    for key in "${keys[@]}"; do xdotool keyup "$key"; done
  done
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for n in 1 2; do
  (while :; do :; done) &
  busy+=($!)
done

(cd "$work" && exec "$game" >"$work/out" 2>&1) &
game_pid=$!
xdotool search --sync --onlyvisible --pid "$game_pid" >/dev/null
sleep 4  # the menu's letters form
screenshot menu

# The duel: both fireflies steered round in turns of two seconds, red with W A S D,
# blue with the arrow keys, so that both pour across the field.
xdotool key --delay 100 Down Return
duel_from=$(lines)
steer "d s a w" "Left Up Right Down"
screenshot duel
duel_to=$(lines)
xdotool key --delay 100 Escape
sleep 2

# A one-player game, the firefly steered round likewise.
xdotool key --delay 100 Up Return
solo_from=$(lines)
steer "w d s a"
screenshot one-player
solo_to=$(lines)
xdotool key --delay 100 Escape
sleep 2
xdotool key Escape
wait "$game_pid" || true
game_pid=

echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg) (two busy loops of this script included)"
echo "duel, first ${seconds} s:"
sed -n "$((duel_from + 1)),${duel_to}p" "$work/out" | grep '^FPS' | tr '\n' ' '
echo
echo "one-player game, first ${seconds} s:"
sed -n "$((solo_from + 1)),${solo_to}p" "$work/out" | grep '^FPS' | tr '\n' ' '
echo
