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

# Navigation: in the night house the guards patrol and give chase through
# the web build's Recast and Detour (the npm packages). Paths need not match
# the native ones step for step, but every destination an agent is given
# natively (each one set when it reached the last or saw the player) must be
# given on the web too, within half a second.
night=(run NightHouse --input demo/night_house_walk.txt --store :memory:)
build/app/duskhouse "${night[@]}" --trace "$scratch/night-native.jsonl"
node_run "${night[@]}" --trace "$scratch/night-web.jsonl" 2> "$scratch/night-web.err"
if grep -q '^navigation:' "$scratch/night-web.err"; then
  echo "web test: $(grep '^navigation:' "$scratch/night-web.err")" >&2
  exit 1
fi
python3 - "$scratch/night-native.jsonl" "$scratch/night-web.jsonl" <<'PY'
import json, sys
def dests(path):
    return [(e["f"], e["obj"], e["dest"]) for e in map(json.loads, open(path)) if e["ev"] == "nav" and "dest" in e]
native, web = dests(sys.argv[1]), dests(sys.argv[2])
missing = [n for n in native if not any(w[1:] == n[1:] and abs(w[0] - n[0]) <= 30 for w in web)]
moved = [n for n in native if n[0] > 0]
if missing or not moved:
    sys.exit("web test: navigation on the web missed destinations the native agents were given:\n" +
             "\n".join(map(str, missing or ["(none reached natively)"])))
print(f"web test: night house agents reach their {len(moved)} waypoints and chases on the web as natively")
PY

# The text tests, on the browser build's text in node.
DUSK_FONTS=$build/fonts node --no-experimental-fetch "$build/tests/web/dusk_text_tests.js" > "$scratch/text-tests.txt" 2>&1 ||
  { cat "$scratch/text-tests.txt" >&2; echo "web test: the text tests failed in the web build" >&2; exit 1; }
echo "web test: text tests pass in the web build ($(grep -o '[0-9]* tests from [0-9]* test suites ran' "$scratch/text-tests.txt"))"

# Text: the browser build's stb_truetype must put every case's ink where the
# native stb build does, exactly, and within 2 pixels an edge of where
# SDL_ttf (hinted FreeType) puts it natively.
node --no-experimental-fetch "$build/tools/textmeasure/dusk_textmeasure.js" "$build/fonts" > "$scratch/text-web.txt"
build/tools/textmeasure/dusk_textmeasure_stb > "$scratch/text-stb.txt"
build/tools/textmeasure/dusk_textmeasure > "$scratch/text-native.txt"
if ! cmp -s "$scratch/text-stb.txt" "$scratch/text-web.txt"; then
  echo "web test: the web build's text lands elsewhere than the native stb build's:" >&2
  diff "$scratch/text-stb.txt" "$scratch/text-web.txt" >&2
  exit 1
fi
python3 - "$scratch/text-native.txt" "$scratch/text-web.txt" <<'PY'
import sys
native, web = ([line.split() for line in open(p)] for p in sys.argv[1:3])
bad = [f"{n[0]}: native {n[1:]} web {w[1:]}" for n, w in zip(native, web)
       if n[0] != w[0] or len(n) != len(w) or any(abs(int(a) - int(b)) > 2 for a, b in zip(n[1:], w[1:]))]
if len(native) != len(web) or not native or bad:
    sys.exit("web test: the web build's text is more than 2 pixels off the native text:\n" + "\n".join(bad))
print(f"web test: text lands within 2 pixels of native in all {len(web)} cases")
PY

# playwright-core in the build folder, installed once.
node_dir=$build/node
if [ ! -d "$node_dir/node_modules/playwright-core" ]; then
  mkdir -p "$node_dir"
  [ -f "$node_dir/package.json" ] || echo '{"name":"duskhouse-web-tests","private":true}' > "$node_dir/package.json"
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --prefix "$node_dir" --no-audit --no-fund --silent playwright-core@1
fi
NODE_PATH=$node_dir/node_modules node tests/web/browser_test.js "$build/site" "$scratch/native.jsonl" "${DUSK_WEB_PORT:-8100}"
# Navigation and sound in the browser (the next port up).
NODE_PATH=$node_dir/node_modules node tests/web/assets_test.js "$build" "$scratch/night-native.jsonl" \
  "$(( ${DUSK_WEB_PORT:-8100} + 1 ))"
