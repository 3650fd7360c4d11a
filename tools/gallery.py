#!/usr/bin/env python3
"""Takes the pictures of docs/gallery.md and the README again, through the
windowed player under SDL's offscreen driver (software GL):

    tools/gallery.py [--build build] [--only NAME...]

Each picture is a short scripted `duskhouse play` with a screenshot of its
last frame. The labelled HUD is the day house with a tag over every touch
control naming it: tags laid out like the controls themselves (the same
anchors and reference pixels, read from content/prefabs/TouchHud.json), in
a copy of the scene written to a scratch folder, so the picture follows the
HUD when the HUD changes."""

import argparse
import json
import os
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SHOTS = ROOT / "docs" / "screenshots"

# name, scene, window, frames, input lines
VIEWS = [
    ("menu", "MainMenu", "1280x720", 40, []),
    ("menu_phone", "MainMenu", "844x390", 40, []),
    ("dayhouse_hall", "DayHouse", "1280x720", 30, ["@2 put player -0.6 0.9 -1.6", "@3 look 35 -4"]),
    ("dayhouse_kitchen", "DayHouse", "1280x720", 30, ["@2 put player -3.2 0.9 4.8", "@3 look -125 -12"]),
    ("dayhouse_living", "DayHouse", "1280x720", 30, ["@2 put player 3.0 0.9 -1.4", "@3 look 40 -8"]),
    ("dayhouse", "DayHouse", "1280x720", 30, ["@2 put player 0 0.9 6.8", "@3 look 0 2"]),
    ("dayhouse_storeroom", "DayHouse", "1280x720", 30, ["@2 put player -4.2 0.9 -8.6", "@3 look -150 -14"]),
    ("dayhouse_bedroom", "DayHouse", "1280x720", 30, ["@2 put player 4.2 0.9 -8.6", "@3 look 150 -14"]),
    ("dayhouse_yard", "DayHouse", "1280x720", 30, ["@2 put player 12.6 0.9 10.5", "@3 look 150 -6"]),
    ("dayhouse_lot", "DayHouse", "1280x720", 30, ["@2 put player 24.8 0.9 -2.4", "@3 look 150 -4"]),
    ("night_corridor", "NightCorridor", "1280x720", 30, []),
    ("hud_desktop", "DayHouse", "1280x720", 20, []),
    # The shovel taken in the shed: its hint across the top.
    ("hud_phone", "DayHouse", "844x390", 20, ["@2 call shedShovelVolume Shovel PickShovel"]),
    ("hud_portrait", "DayHouse", "390x844", 20, []),
]

# The touch controls' names, as the tags say them, and where a tag goes: on
# the control's middle, below it (the top row), or at a point of its own
# (reference pixels from the control's anchor) where the middle is taken.
CONTROLS = [
    ("joystick", "stick: walk", "middle"),
    ("look", "look pad: drag to look", (-470, 600)),
    ("jump", "jump", "middle"),
    ("run", "run", "middle"),
    ("shoot", "shoot / throw", "middle"),
    ("aim", "aim", "middle"),
    ("take", "take / drop", "middle"),
    ("interact", "use", "middle"),
    ("pause", "pause", "below"),
    ("settings", "settings", "below"),
    ("keys", "keys found", "below"),
]
TAG_H = 30


def tags(hud):
    """Tag objects for the scene: a dark strip with the control's name."""
    rects = {o["id"]: next(c for c in o["components"] if c["type"] == "Rect")
             for o in hud["objects"][0]["children"]}
    out = []
    for cid, name, where in CONTROLS:
        r = rects[cid]
        anchor = r.get("anchor", [0.5, 0.5])
        pivot = r.get("pivot", [0.5, 0.5])
        pos = r.get("pos", [0, 0])
        w, h = r["size"]
        left, bottom = pos[0] - pivot[0] * w, pos[1] - pivot[1] * h
        cx = left + w / 2
        width = max(110, 12 * len(name) + 16)
        if isinstance(where, tuple):
            at, piv = list(where), [0.5, 0.5]
        elif where == "below":
            at, piv = [cx, bottom - 2], [0.5, 1]
        else:
            at, piv = [cx, bottom + h / 2], [0.5, 0.5]
        out.append({
            "id": "galleryTag_" + cid,
            "components": [
                {"type": "Rect", "anchor": anchor, "pivot": piv, "pos": at, "size": [width, TAG_H], "order": 50},
                {"type": "Panel", "color": [0.05, 0.04, 0.08, 0.8]},
            ],
            "children": [{
                "id": "galleryTag_" + cid + "_text",
                "components": [
                    {"type": "Rect", "fill": True, "size": [0, 0], "order": 51},
                    {"type": "Text", "text": name, "size": 20, "color": [1, 0.93, 0.6, 1]},
                ],
            }],
        })
    # The aiming dot sits at the screen's centre.
    out.append({
        "id": "galleryTag_dot",
        "components": [
            {"type": "Rect", "anchor": [0.5, 0.5], "pivot": [0.5, 1], "pos": [0, -14], "size": [130, TAG_H], "order": 50},
            {"type": "Panel", "color": [0.05, 0.04, 0.08, 0.8]},
        ],
        "children": [{
            "id": "galleryTag_dot_text",
            "components": [
                {"type": "Rect", "fill": True, "size": [0, 0], "order": 51},
                {"type": "Text", "text": "aiming dot", "size": 20, "color": [1, 0.93, 0.6, 1]},
            ],
        }],
    })
    return out


def play(build, scene, size, frames, lines, png, content):
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        f.write("\n".join(lines) + "\n")
        script = f.name
    cmd = [str(build / "app" / "duskhouse"), "play", scene, "--window", size, "--frames", str(frames),
           "--input", script, "--screenshot", str(png), "--store", ":memory:", "--content", str(content)]
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen")
    try:
        r = subprocess.run(cmd, env=env, capture_output=True, text=True)
    finally:
        os.unlink(script)
    if r.returncode != 0:
        sys.exit("%s: %s" % (png.name, r.stderr.strip()))
    print(png)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--build", default=str(ROOT / "build"), help="the build whose app/duskhouse plays")
    ap.add_argument("--only", nargs="*")
    ap.add_argument("--out", default=str(SHOTS), help="where the pictures go (docs/screenshots)")
    ap.add_argument("--content", default=str(ROOT / "content"), help="the content folder played")
    a = ap.parse_args()
    build = Path(a.build)
    out = Path(a.out).resolve()
    out.mkdir(parents=True, exist_ok=True)
    wanted = lambda n: not a.only or n in a.only
    for name, scene, size, frames, lines in VIEWS:
        if wanted(name):
            play(build, scene, size, frames, lines, out / (name + ".png"), content=a.content)
    # The labelled HUD: the day house and its tags, from a scratch copy of the
    # scene that reads everything else from the game's own content.
    content = Path(a.content)
    hud = json.loads((content / "prefabs" / "TouchHud.json").read_text())
    scene = json.loads((content / "scenes" / "DayHouse.json").read_text())
    scene["objects"] += tags(hud)
    with tempfile.TemporaryDirectory() as tmp:
        file = Path(tmp) / "DayHouseTags.json"
        scene["name"] = "DayHouseTags"
        file.write_text(json.dumps(scene))
        for name, size in [("hud_labelled", "1280x720"), ("hud_labelled_phone", "844x390")]:
            if wanted(name):
                play(build, str(file), size, 20, [], out / (name + ".png"), content=content)


if __name__ == "__main__":
    main()
