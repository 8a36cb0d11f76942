#!/usr/bin/env bash
# Builds the game and runs it: in a window when there is a display, headless otherwise.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
ensure_packages

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSANDART_TESTS=OFF >/dev/null
cmake --build "$build" --target sandart
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # No display: autoplay three levels on fresh player data and keep the trace.
  rm -rf "$build/autoplay-data"
  exec "$build/app/sandart" --headless --autoplay --levels 3 --data-dir "$build/autoplay-data" \
    --trace "$build/autoplay.jsonl" "$@"
fi
exec "$build/app/sandart" "$@"
