#!/usr/bin/env python3
"""Keeps docs/ the project's complete reference, and the only one.

- Every engine component type and every setting key the scene loader reads is
  named in docs/scene-format.md.
- Every input-script command and sub-command the reader takes is named in
  docs/input-scripts.md.
- Every trace event the engine writes, and every key it writes into one, is
  named in docs/trace-format.md.
- No tracked file points at documents outside the repository.

"Named" means written inside backticks somewhere on the page. Prints one line
per fault and exits 1 when there is any.
Usage: check_docs.py [--root DIR]
"""

import argparse
import re
import subprocess
import sys
from pathlib import Path

# What the engine's sources look like where they read or write these names.
COMPONENT_LIST = re.compile(r'\{[^{}]*"Rigidbody"[^{}]*"BoxCollider"[^{}]*\}', re.S)
# platform/component_names.h: one named constant per kind.
COMPONENT_NAME = re.compile(r'inline constexpr std::string_view \w+ = "([A-Z][A-Za-z]+)";')
SETTING_KEY = re.compile(r'\b\w+\.key\(\)\s*==\s*"([A-Za-z][A-Za-z0-9]*)"')
INPUT_WORD = re.compile(r'(?:\bword|\*sub|\bph)\s*==\s*"([a-z]+)"')
EVENT = re.compile(r'\bevent\(\s*"(\w+)"\s*\)|TraceLine\s+\w+\(\s*\w+\s*,\s*"(\w+)"\s*\)|\\"ev\\":\\"(\w+)')
EVENT_KEY = re.compile(r'\.(?:str|boolean|number|integer|vec|null|raw|strOrNull|field|key)\(\s*"(\w+)"')

# Names of documents that live outside the repository, and where they live.
OUTSIDE = re.compile(r"\.\./shared|shared/(?:tools|design)|\b(?:engine|interfaces|physics|player|style)\.md\b"
                     r"|design\s+notes|trace[-]lint", re.I)


def sources(root, *folders):
    for folder in folders:
        for p in sorted((root / folder).rglob("*")):
            if p.suffix in (".h", ".cpp"):
                yield p, p.read_text(encoding="utf-8")


def named(page_text):
    """Every word written inside backticks on the page."""
    words = set()
    # Code blocks count whole; inline spans pair up within a line.
    for block in re.findall(r"^```.*?^```", page_text, re.S | re.M):
        words.update(re.findall(r"[A-Za-z_][A-Za-z0-9_]*", block))
    prose = re.sub(r"^```.*?^```", "", page_text, flags=re.S | re.M)
    for line in prose.splitlines():
        for span in re.findall(r"`([^`]+)`", line):
            words.update(re.findall(r"[A-Za-z_][A-Za-z0-9_]*", span))
    return words


def check(root):
    faults = []

    def page(name):
        p = root / "docs" / name
        if not p.exists():
            faults.append(f"docs/{name}: missing")
            return set()
        return named(p.read_text(encoding="utf-8"))

    def need(found, what, minimum, doc, words):
        if len(found) < minimum:
            faults.append(f"tools/check_docs.py: found only {len(found)} {what} in the engine's sources: "
                          "the way the engine spells them has changed, update this check")
        for name in sorted(found - words):
            faults.append(f"docs/{doc}: does not name {what[:-1] if what.endswith('s') else what} \"{name}\"")

    scene = page("scene-format.md")
    components, settings = set(), set()
    for path, text in sources(root, "engine", "platform"):
        for block in COMPONENT_LIST.findall(text):
            components.update(re.findall(r'"([A-Z][A-Za-z]+)"', block))
        if path.name == "component_names.h":
            components.update(COMPONENT_NAME.findall(text))
        if path.parent.name == "scene":
            settings.update(SETTING_KEY.findall(text))
    need(components, "component types", 20, "scene-format.md", scene)
    need(settings, "setting keys", 40, "scene-format.md", scene)

    inputs = page("input-scripts.md")
    words = set()
    for _, text in sources(root, "engine/input"):
        words.update(INPUT_WORD.findall(text))
    need(words, "input commands", 15, "input-scripts.md", inputs)

    trace = page("trace-format.md")
    events, keys = set(), set()
    for _, text in sources(root, "engine"):
        for m in EVENT.finditer(text):
            events.add(next(g for g in m.groups() if g))
        if EVENT.search(text):
            keys.update(EVENT_KEY.findall(text))
    need(events, "trace events", 20, "trace-format.md", trace)
    need(keys, "trace keys", 20, "trace-format.md", trace)

    listed = subprocess.run(["git", "-C", str(root), "ls-files", "-z"], capture_output=True, check=False)
    own = Path(__file__).resolve()
    for rel in listed.stdout.decode("utf-8", "replace").split("\0"):
        if not rel or (root / rel).resolve() == own:
            continue
        try:
            text = (root / rel).read_text(encoding="utf-8")
        except (UnicodeDecodeError, OSError):
            continue  # binary files hold no pointers
        for n, line in enumerate(text.splitlines(), 1):
            if OUTSIDE.search(line):
                faults.append(f"{rel}:{n}: points outside the repository: {line.strip()[:100]}")
    return faults


def main():
    parser = argparse.ArgumentParser(description="Keeps docs/ the project's complete reference.")
    parser.add_argument("--root", default=str(Path(__file__).resolve().parent.parent))
    root = Path(parser.parse_args().root).resolve()
    faults = check(root)
    for f in faults:
        print(f, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
