#!/usr/bin/env bash
# Builds, runs the test suite (which draws every screen headless and saves its pictures in the
# build folder), then lays all of them out as labelled thumbnails in build/contact-sheet.png.
#   scripts/contact-sheet.sh [--no-tests]   (--no-tests: use the pictures of the last run)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh release
out=build/release
if [ "${1:-}" != "--no-tests" ]; then
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ctest --preset release -j "$(nproc)" >/dev/null || \
    echo "contact-sheet: some tests failed; their pictures may be missing" >&2
fi
mapfile -t pictures < <(find "$out" -maxdepth 1 -name '*.png'; find "$out/snapshots" -name '*.png' 2>/dev/null)
"$out/tools/daifugo-contact-sheet" build/contact-sheet.png "${pictures[@]}"
