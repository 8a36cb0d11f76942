#!/usr/bin/env bash
# Builds the Debian package from a clean Release build:
#
#   scripts/package.sh [BUILD_DIR]     (default build/package, emptied first)
#
# Checks the desktop entry and the metainfo file, then writes sandart_<version>_<arch>.deb
# into BUILD_DIR and names it. Install it with `apt install ./sandart_*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_packages
ensure_packages "${SANDART_PACKAGE_PACKAGES[@]}"

build=${1:-build/package}
# Clean, so nothing a development configure left (a cache option, a stale file) ships.
rm -rf "$build"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSANDART_TESTS=OFF -DSANDART_BENCH=OFF >/dev/null
cmake --build "$build"
desktop-file-validate packaging/*.desktop
appstreamcli validate --no-net "$build"/packaging/*.metainfo.xml
(cd "$build" && cpack -G DEB)
ls "$build"/sandart_*.deb
