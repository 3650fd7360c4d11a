#!/usr/bin/env bash
# The web build's checks, after tools/test.sh's native build (build/): the
# game built to WebAssembly must play the menu-to-level script to the same
# trace, byte for byte, as the native `run`, in node and in the browser
# (Debian's chromium driven by playwright-core from npm, which downloads no
# browser of its own; the page is served on 127.0.0.1:${DUSK_WEB_PORT:-8100}).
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

# playwright-core in the build folder, installed once.
node_dir=$build/node
if [ ! -d "$node_dir/node_modules/playwright-core" ]; then
  mkdir -p "$node_dir"
  [ -f "$node_dir/package.json" ] || echo '{"name":"duskhouse-web-tests","private":true}' > "$node_dir/package.json"
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --prefix "$node_dir" --no-audit --no-fund --silent playwright-core@1
fi
NODE_PATH=$node_dir/node_modules node tests/web/browser_test.js "$build/site" "$scratch/native.jsonl" "${DUSK_WEB_PORT:-8100}"
