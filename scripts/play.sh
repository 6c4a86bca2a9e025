#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it from the repository root
# (it reads media/ and keeps its scores and replays in scores/ there, its settings in
# ./settings). Arguments go to the game: scripts/play.sh --window plays in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh play
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
exec build/release/inkfly "$@"
