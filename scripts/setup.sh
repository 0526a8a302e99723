#!/usr/bin/env bash
# Installs the Debian packages the project builds and tests with. Idempotent: when every
# package is present it only checks and returns.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git clang libclang-rt-14-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev fonts-noto-cjk
  libenet-dev libmsgpack-cxx-dev libpugixml-dev libcurl4-openssl-dev libssl-dev
  libcpp-httplib-dev libboost-dev libsqlite3-dev libopus-dev zlib1g-dev libicu-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev
  xvfb xauth ccache iproute2 vdeplug vde-wirefilter
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "setup: installing ${missing[*]}"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
