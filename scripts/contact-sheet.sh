#!/usr/bin/env bash
# Builds, runs the test suite (which draws every screen headless and saves its pictures in the
# build folder), then lays every screen of tests/golden/screens.txt out as labelled thumbnails
# in build/contact-sheet.png: the picture of the last run, else the committed one.
#   scripts/contact-sheet.sh [--no-tests]   (--no-tests: use the pictures of the last run)
# A new screen is one line in tests/golden/screens.txt (see its head) and its committed picture.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh release
out=build/release
if [ "${1:-}" != "--no-tests" ]; then
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ctest --preset release -j "$(nproc)" >/dev/null || \
    echo "contact-sheet: some tests failed; their pictures may be missing" >&2
fi
pictures=()
while read -r name _; do
  found=""
  for picture in "$out/snapshots/$name" "$out/$name" "tests/golden/screens/$name" tests/*/golden/"$name"; do
    if [ -f "$picture" ]; then found="$picture"; break; fi
  done
  if [ -n "$found" ]; then pictures+=("$found"); else echo "contact-sheet: no picture of $name" >&2; fi
done < <(grep -v '^#' tests/golden/screens.txt | awk 'NF')
"$out/tools/daifugo-contact-sheet" build/contact-sheet.png "${pictures[@]}"
