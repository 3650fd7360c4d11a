#!/usr/bin/env bash
# Builds the game for the web with Debian's emscripten: the libraries first
# (tools/web_setup.sh, once), then the engine and the game into BUILD
# (build-web by default). BUILD/app/duskhouse.js is the command line (`run`,
# `check`) for node:  node BUILD/app/duskhouse.js run MainMenu --trace - ...
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-web}
jobs=${DUSK_JOBS:-$(nproc 2>/dev/null || echo 4)}
# Debian's emscripten finds its JavaScript tools' modules (acorn, terser) there.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-$(command -v ccache || true)}

tools/web_setup.sh "$build"
emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$jobs"
