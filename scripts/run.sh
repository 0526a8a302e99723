#!/usr/bin/env bash
# Installs what is missing, builds in release mode and runs the game client.
# Arguments are passed to the client (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh release
exec build/release/src/daifugo "$@"
