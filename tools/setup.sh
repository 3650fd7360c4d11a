#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and only when one
# is missing: a machine that has them all is left alone.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config python3
  libsimdjson-dev libfast-float-dev
  librecast-dev
  libbullet-dev
  libsqlite3-dev
  libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core fonts-dejavu-extra libfontconfig-dev
  libopengl-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libopenal-dev libsndfile1-dev libpng-dev libstb-dev libtinygltf-dev nlohmann-json3-dev librsvg2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  emscripten dpkg-dev tcl nodejs chromium
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

# npm comes with some builds of node itself; Debian's package only where it does not.
if ! command -v npm >/dev/null; then
  missing+=(npm)
fi

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "setup: missing packages: ${missing[*]}" >&2
  echo "setup: run this script as root (or install them with apt-get) to continue" >&2
  exit 1
fi

echo "setup: installing ${missing[*]}" >&2
apt-get update
DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
