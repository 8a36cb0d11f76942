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
  # No display: autoplay three levels on fresh player data, keep the trace, and screenshot
  # the view offscreen. The frames come from the trace of this seed's run: the start screen
  # (before the first chapter_open), the first pour, the first drawing half done (between its
  # chapter_open and chapter_close) and the first end screen (hud_screen "end").
  rm -rf "$build/autoplay-data"
  mkdir -p screenshots
  rm -f screenshots/frame_*.png
  "$build/app/sandart" --headless --autoplay --levels 3 --seed 1 --data-dir "$build/autoplay-data" \
    --trace "$build/autoplay.jsonl" --screenshot screenshots --screenshot-at 20,150,487,1130 "$@"
  echo "Screenshots (start screen, pour, drawing half done, end screen) are in $PWD/screenshots:"
  ls screenshots/frame_*.png
  exit 0
fi
exec "$build/app/sandart" "$@"
