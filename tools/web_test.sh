#!/usr/bin/env bash
# The web build's checks, after tools/test.sh's native build (build/): the
# game built to WebAssembly must play the menu-to-level script to the same
# trace, byte for byte, as the native `run`.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-web}
tools/web_build.sh "$build"

# Node 18 and later offer fetch(), which this emscripten's loader would use for
# a local file path; without it the loader reads the file.
node_run() { node --no-experimental-fetch "$build/app/duskhouse.js" "$@"; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
args=(run MainMenu --input demo/menu_to_level.txt --store :memory: --frames 90)
build/app/duskhouse "${args[@]}" --trace "$scratch/native.jsonl"
node_run "${args[@]}" --trace "$scratch/web.jsonl"
if ! cmp -s "$scratch/native.jsonl" "$scratch/web.jsonl"; then
  echo "web test: the web build's menu-to-level trace differs from the native one:" >&2
  diff "$scratch/native.jsonl" "$scratch/web.jsonl" | head -n 20 >&2
  exit 1
fi
# The same level reached, not two empty traces.
grep -q '"ev":"scene","op":"loaded","name":"DayHouse"' "$scratch/web.jsonl" || { echo "web test: the script never reached the day house" >&2; exit 1; }
echo "web test: menu-to-level trace identical to native ($(wc -l < "$scratch/web.jsonl") events)"
