#!/usr/bin/env bash
# Builds the game twice, plain and with AddressSanitizer + UndefinedBehaviorSanitizer,
# and runs the whole test suite through ctest in each. The benchmarks are built
# in the plain build (not run). Then the fuzzers (clang, libFuzzer) are built
# and run for 60 s each, side by side, and the web build's checks
# (tools/web_test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${DUSK_JOBS:-$(nproc 2>/dev/null || echo 4)}

# The script folders' layout: a file per class, named after it; no engine includes.
python3 tools/check_scripts.py
# The engine's folders: each a target, no include cycle, no header name twice.
python3 tools/check_engine_layout.py
# docs/ names every component setting, input command and trace event, and
# nothing points at documents outside the repository.
python3 tools/check_docs.py

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDUSK_SANITIZE=ON -DDUSK_BENCH=OFF
cmake --build build-asan -j "$jobs"
# The tests that draw (label gl) run without the leak check: the GL driver's and
# the sound's threads at exit can crash its tracer after a test has passed.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE gl
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" -L gl

# The two builds play the day house's red-key road to the same state, frame by
# frame, to the bit.
for b in build build-asan; do
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 "$b/app/duskhouse" run DayHouse --input demo/red_key_road.txt \
    --frames 420 --store :memory: --checksum "$b/red_key_road.sum"
done
python3 tools/checksum_diff.py build/red_key_road.sum build-asan/red_key_road.sum

# Only the fuzzers and what they load are built here: no tests, no window.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDUSK_FUZZ=ON \
  -DDUSK_TESTS=OFF -DDUSK_BENCH=OFF
cmake --build build-fuzz -j "$jobs" --target fuzzers
fuzz/run.sh build-fuzz -max_total_time=60

# The web build: the same engine and game in WebAssembly, whose menu-to-level
# trace must equal the native build's.
tools/web_test.sh build-web
