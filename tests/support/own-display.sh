#!/usr/bin/env bash
# Runs one test program on an X server of its own: a fresh Xvfb (1024x768x24, Mesa's
# software renderer), so that several windowed tests can run at once without sharing
# a screen, a keyboard focus or a pointer. The server picks a free display number
# itself (-displayfd), so starts at the same moment never race for one.
#   own-display.sh PROGRAM [ARGUMENT ...]
set -u
dir=$(mktemp -d "${TMPDIR:-/tmp}/inkfly-display.XXXXXX")
server=
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$dir/display" \
  >"$dir/server.log" 2>&1 &
server=$!
if ! read -r -t 30 number <"$dir/display"; then
  echo "own-display.sh: Xvfb did not start:" >&2
  cat "$dir/server.log" >&2
  exit 1
fi

DISPLAY=":$number" LIBGL_ALWAYS_SOFTWARE=1 "$@"
