#!/usr/bin/env bash
# Builds the game and runs it: in a window when there is a display, headless otherwise.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
ensure_packages

build=build/release
# Optimised, and with the debug console (the grave key opens it): this is a developer's run.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSANDART_DEV_TOOLS=ON -DSANDART_TESTS=OFF >/dev/null
cmake --build "$build" --target sandart
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # No display: autoplay three levels on fresh player data and screenshot the view offscreen,
  # then every level once into one contact sheet.
  # A first run writes only the trace; the frames for the start screen, the first pour, the
  # first drawing half done and the first end screen are read from it, and the second run,
  # the same game with the same seed, takes the pictures.
  trace="$build/autoplay.jsonl"
  rm -rf "$build/autoplay-data"
  "$build/app/sandart" --headless --autoplay --levels 3 --seed 1 --data-dir "$build/autoplay-data" \
    --trace "$trace" "$@" >/dev/null
  if ! frames=$(awk -f scripts/screenshot-frames.awk "$trace"); then
    echo "run.sh: the trace $trace lacks a start screen, pour, drawing or end screen to picture" >&2
    exit 1
  fi
  rm -rf "$build/autoplay-data"
  mkdir -p screenshots
  rm -f screenshots/frame_*.png screenshots/contact-sheet.png
  "$build/app/sandart" --headless --autoplay --levels 3 --seed 1 --data-dir "$build/autoplay-data" \
    --trace "$trace" --screenshot screenshots --screenshot-at "$frames" "$@"
  echo "Screenshots (start screen, pour, drawing half done, end screen) are in $PWD/screenshots:"
  ls screenshots/frame_*.png
  # Plays on fresh data of its own, in a temporary folder.
  "$build/app/sandart" --contact-sheet screenshots/contact-sheet.png --seed 1 "$@"
  echo "The contact sheet (every level: start screen, middle and end of each chapter, end screen) is $PWD/screenshots/contact-sheet.png"
  exit 0
fi
exec "$build/app/sandart" "$@"
