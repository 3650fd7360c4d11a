#!/usr/bin/env python3
"""Writes the fuzzers' seed corpora into OUT/scene and OUT/input: the game's
scenes and prefabs, the scenes and input scripts the tests write inline, the
demo scripts, and every input that once made a fuzzer fail."""

import pathlib
import re
import sys

root = pathlib.Path(__file__).resolve().parent.parent
out = pathlib.Path(sys.argv[1])
seeds = {"scene": [], "input": []}

for folder in ("content/scenes", "content/prefabs"):
    seeds["scene"] += [p.read_bytes() for p in sorted((root / folder).glob("*.json"))]
seeds["input"] += [p.read_bytes() for p in sorted((root / "demo").glob("*.txt"))]

raw = re.compile(r'R"\((.*?)\)"', re.S)
plain = re.compile(r'"((?:@\d+ |\\n@\d+ )(?:[^"\\\n]|\\.)*)"')
for cpp in sorted((root / "tests").rglob("*.cpp")):
    src = cpp.read_text(encoding="utf-8", errors="replace")
    for m in raw.finditer(src):
        body = m.group(1).strip()
        if body.startswith("{") and '"format"' in body:
            seeds["scene"].append(body.encode())
    for m in plain.finditer(src):
        text = m.group(1).replace("\\n", "\n").replace('\\"', '"').replace("\\\\", "\\")
        seeds["input"].append(text.encode())

for kind in ("scene", "frames", "input"):
    reg = root / "fuzz" / "regressions" / kind
    if reg.is_dir():
        seeds["input" if kind == "input" else "scene"] += [p.read_bytes() for p in sorted(reg.iterdir())]

for kind, items in seeds.items():
    d = out / kind
    d.mkdir(parents=True, exist_ok=True)
    for old in d.iterdir():
        old.unlink()
    for i, data in enumerate(dict.fromkeys(items)):
        (d / f"{i:04d}").write_bytes(data)
    print(f"{kind}: {len(list(d.iterdir()))} seeds in {d}")
