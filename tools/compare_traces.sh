#!/usr/bin/env bash
# Runs two builds of duskhouse side by side and compares what they write, byte
# for byte: every demo input script on its scene, and 600 frames of every
# scene in content/scenes without input, each with --trace and --checksum.
# For engine work that must not change a single frame.
#
#   tools/compare_traces.sh BASE_BIN NEW_BIN [OUT_DIR]
#
# Exits 0 when every output matches, 1 otherwise (the differing files named).
set -u
if [ $# -lt 2 ]; then
    echo "usage: $0 BASE_BIN NEW_BIN [OUT_DIR]" >&2
    exit 2
fi
base=$1
new=$2
out=${3:-$(mktemp -d)}
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$out/base" "$out/new"

# Demo script, scene, frames.
runs=(
    "menu_to_level MainMenu 600"
    "red_key_road DayHouse 420"
    "story1_playthrough Story1 2200"
    "parkour_course Parkour1 1180"
    "night_house_walk NightHouse 700"
    "story2_shootout Story2 330"
    "story2_pistol Story2 600"
)
for s in "$root"/content/scenes/*.json; do
    runs+=("- $(basename "$s" .json) 600")
done

fail=0
for r in "${runs[@]}"; do
    read -r script scene frames <<<"$r"
    name="$scene"
    input=()
    if [ "$script" != "-" ]; then
        name="$script"
        input=(--input "$root/demo/$script.txt")
    fi
    for side in base new; do
        bin=$base
        [ "$side" = new ] && bin=$new
        (cd "$root" && "$bin" run "$scene" "${input[@]}" --frames "$frames" --store :memory: \
            --trace "$out/$side/$name.trace" --checksum "$out/$side/$name.sum" 2>"$out/$side/$name.err")
        echo "$?" >"$out/$side/$name.status"
    done
    for ext in trace sum err status; do
        if ! cmp -s "$out/base/$name.$ext" "$out/new/$name.$ext"; then
            echo "DIFFERS: $name.$ext ($out/base/$name.$ext vs $out/new/$name.$ext)"
            fail=1
        fi
    done
done
if [ $fail = 0 ]; then echo "all ${#runs[@]} runs identical ($out)"; fi
exit $fail
