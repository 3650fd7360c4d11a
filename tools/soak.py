#!/usr/bin/env python3
"""Soak: plays a level headless for a long stretch of game time with a
generated, seeded random input script (walking, looking, taking, dropping,
throwing, jumping, running, buttons, pausing, adverts) and reports frames per
second, the trace's `error` lines and the resident memory after the first
simulated minute and at the end.

Usage: tools/soak.py [--scene DayHouse] [--minutes 60] [--seed 1]
                     [--binary build/app/duskhouse] [--script FILE]

Fails (status 1) on any `error` line or when the memory at the end is more than
10% above the memory after the first minute. A figure it reports, not a timed
test: nothing here depends on how fast the machine is.
"""

import argparse
import math
import os
import random
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FPS = 60

# What random play presses and where it goes, per level. The soak stays in
# the level: the ways out (the menu button, the gallery's far end, the silver
# portal, the final gate) are neither pressed nor opened nor walked to.
LEVELS = {
    "DayHouse": {
        "player": "player",
        # Things to take, where they start: the soak walks up to one, takes it
        # and throws or drops it.
        "items": [(1.6, 1.6, 0), (-6, 0.25, 4), (-6, 0.95, 0.5), (5, 1.05, -1.75), (-2, 0.95, -6.5),
                  (-6, 0.05, -11), (14, 0.95, 12), (16, 0.05, 6)],
        "spots": [(0, 0.9, 3.5), (-6, 0.9, 2), (6, 0.9, 2), (0, 0.9, -5), (-6, 0.9, -10), (16, 0.9, 2)],
        "buttons": ["fridgeBtnOpen", "fridgeBtnClose",
                    "fridgeLowerBtnOpen", "fridgeLowerBtnClose", "tvBtnOpen", "tvBtnClose", "couchBtn",
                    "barrierBtn", "switchBtn", "crowbarUse", "yellowLockUse", "hammerUse",
                    "storeroomDoor_btnOpen", "storeroomDoor_btnClose", "silverDoor_btnOpen", "silverDoor_btnClose",
                    "key2Use", "lotGate_btnOpen", "lotGate_btnClose", "annexCrowbarBtn",
                    "shedPlanksBtn", "shedShovelBtn", "oldGraveKeyBtn", "brickPickBtn",
                    "brickDropBtn", "shedDoor_btnOpen", "shedDoor_btnClose", "touchHud/interact", "touchHud/aim"],
    },
}


def script(level, frames, seed):
    """The input script: one random act every so often, walking in between."""
    rng = random.Random(seed)
    lines = []
    f = 1
    while f < frames:
        act = rng.choices(["walk", "look", "take", "throw", "jump", "run", "button", "pause", "app", "ad", "go",
                           "fetch"], [30, 20, 10, 6, 6, 3, 12, 2, 2, 4, 5, 12])[0]
        if act == "walk":
            x, z = rng.uniform(-1, 1), rng.uniform(-1, 1)
            hold = rng.randint(20, 240)
            lines.append(f"@{f} move {x:.3f} {z:.3f}")
            for k in range(f + 10, f + hold, 15):
                lines.append(f"@{k} look {rng.uniform(-8, 8):.2f} {rng.uniform(-3, 3):.2f}")
            lines.append(f"@{f + hold} move 0 0")
            f += hold
        elif act == "look":
            lines.append(f"@{f} look {rng.uniform(-90, 90):.2f} {rng.uniform(-30, 30):.2f}")
        elif act == "take":
            lines.append(f"@{f} key E")  # takes what is looked at, or drops what is carried
        elif act == "throw":
            lines.append(f"@{f} mouse 0")
        elif act == "jump":
            lines.append(f"@{f} key Space")
        elif act == "run":
            lines.append(f"@{f} key LeftShift")
        elif act == "button":
            lines.append(f"@{f} click {rng.choice(level['buttons'])}")
        elif act == "pause":
            lines.append(f"@{f} key Escape")
            f += rng.randint(30, 180)
            lines.append(f"@{f} key Escape")
        elif act == "app":
            lines.append(f"@{f} app pause")
            f += rng.randint(10, 120)
            lines.append(f"@{f} app resume")
        elif act == "ad":
            lines.append(rng.choice([f"@{f} ad available true", f"@{f} ad available false", f"@{f} ad close"]))
        elif act == "fetch":
            # 1.2 m in front of the thing, facing it (+z), the view tipped onto it.
            x, y, z = rng.choice(level["items"])
            pitch = math.degrees(math.atan2(y - 1.6, 1.2))
            lines += [f"@{f} put {level['player']} {x} 0.9 {z - 1.2}", f"@{f} turn {level['player']} 0 0 0",
                      # Level first (any pitch clamps at -89), then onto it.
                      f"@{f + 1} look 0 -200", f"@{f + 2} look 0 89", f"@{f + 3} look 0 {pitch:.2f}",
                      f"@{f + 4} key E"]
            f += rng.randint(24, 90)
            lines.append(f"@{f} look {rng.uniform(-180, 180):.2f} {-pitch + rng.uniform(0, 20):.2f}")
            lines.append(f"@{f + 1} " + rng.choice(["mouse 0", "mouse 0", "key E"]))  # throw, or drop
            f += 1
        elif act == "go":
            x, y, z = rng.choice(level["spots"])
            lines.append(f"@{f} put {level['player']} {x} {y} {z}")
        f += rng.randint(5, 60)
    return "\n".join(lines) + "\n"


def rss_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as s:
            for line in s:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--scene", default="DayHouse", choices=sorted(LEVELS))
    ap.add_argument("--minutes", type=float, default=60)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "app", "duskhouse"))
    ap.add_argument("--script", help="also keep the generated input script here")
    a = ap.parse_args()

    frames = int(a.minutes * 60 * FPS)
    text = script(LEVELS[a.scene], frames, a.seed)
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as t:
        t.write(text)
        path = t.name
    if a.script:
        with open(a.script, "w") as k:
            k.write(text)

    cmd = [a.binary, "run", a.scene, "--frames", str(frames), "--input", path, "--trace", "-",
           "--store", ":memory:", "--seed", str(a.seed), "--content", os.path.join(ROOT, "content")]
    start = time.monotonic()
    proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, text=True, bufsize=1 << 16)
    latest = [0]  # the last frame the trace has shown
    samples = []  # (frame, kB)
    done = threading.Event()

    def sample():
        while not done.wait(0.2):
            kb = rss_kb(proc.pid)
            if kb is not None:
                samples.append((latest[0], kb))

    sampler = threading.Thread(target=sample, daemon=True)
    sampler.start()
    errors = []
    left = None  # the frame the level was left in, if a way out was found after all
    for line in proc.stdout:
        if left is None and '"ev":"scene","op":"load"' in line and f'"name":"{a.scene}"' not in line:
            left = line[5:line.index(",")]
        if line.startswith('{"f":'):
            latest[0] = int(line[5:line.index(",")])
        if '"ev":"error"' in line:
            errors.append(line.rstrip("\n"))
    status = proc.wait()
    done.set()
    sampler.join()
    wall = time.monotonic() - start
    os.unlink(path)

    first = next((kb for f, kb in samples if f >= 60 * FPS), samples[0][1] if samples else None)
    last = samples[-1][1] if samples else None
    print(f"soak {a.scene}: {frames} frames ({a.minutes:g} min of game time), seed {a.seed}, "
          f"{len(text.splitlines())} input lines")
    print(f"  run status {status}, {wall:.1f} s, {frames / wall:.0f} frames per second")
    if left is not None:
        print(f"  left the level in frame {left}: the errors after it are the script's, not the level's")
    print(f"  error lines: {len(errors)}")
    for e in errors[:10]:
        print(f"    {e[:300]}")
    if first and last:
        print(f"  RSS after the first minute: {first / 1024:.1f} MB, at the end: {last / 1024:.1f} MB "
              f"({(last / first - 1) * 100:+.1f}%)")
    ok = status == 0 and left is None and not errors and first and last and last <= first * 1.10
    print("  ok" if ok else "  FAILED")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
