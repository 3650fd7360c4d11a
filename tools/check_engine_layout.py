#!/usr/bin/env python3
"""The engine's folders stay a tree a reader can follow: every engine/ folder
with sources is its own CMake target added from engine/CMakeLists.txt, the
folders' includes of one another form no cycle, and no two engine headers
share a file name. Prints each problem; exits 1 when there is one."""
import collections
import os
import re
import sys

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "engine")
problems = []

folders = sorted(d for d in os.listdir(root) if os.path.isdir(os.path.join(root, d)))
with open(os.path.join(root, "CMakeLists.txt"), encoding="utf-8") as f:
    added = set(re.findall(r"^\s*add_subdirectory\((\w+)\)", f.read(), re.M))

graph = collections.defaultdict(set)
headers = collections.defaultdict(list)
include = re.compile(r'#include "engine/(\w+)/')
for d in folders:
    has_sources = False
    for dirpath, _, files in os.walk(os.path.join(root, d)):
        for name in files:
            if not name.endswith((".h", ".cpp")):
                continue
            has_sources |= name.endswith(".cpp")
            if name.endswith(".h"):
                headers[name].append(os.path.relpath(os.path.join(dirpath, name), os.path.dirname(root)))
            with open(os.path.join(dirpath, name), encoding="utf-8") as f:
                for other in include.findall(f.read()):
                    if other != d:
                        graph[d].add(other)
    if has_sources and d not in added:
        problems.append(f"engine/{d}: not added from engine/CMakeLists.txt")
    if has_sources and not os.path.exists(os.path.join(root, d, "CMakeLists.txt")):
        problems.append(f"engine/{d}: no CMakeLists.txt of its own")

for name, paths in sorted(headers.items()):
    if len(paths) > 1:
        problems.append(f"{name}: one header name in {', '.join(sorted(paths))}")

# Depth-first search for a cycle among the folders.
state = {}


def visit(node, path):
    state[node] = 1
    for nxt in sorted(graph[node]):
        if state.get(nxt) == 1:
            cycle = path[path.index(nxt):] + [nxt]
            problems.append("include cycle: " + " -> ".join("engine/" + c for c in cycle))
        elif nxt not in state:
            visit(nxt, path + [nxt])
    state[node] = 2


for d in folders:
    if d not in state:
        visit(d, [d])

for p in problems:
    print(p)
sys.exit(1 if problems else 0)
