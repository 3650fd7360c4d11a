#!/usr/bin/env python3
"""Compares two files of `duskhouse run --checksum` lines (`FRAME HASH`, one a
frame) and names the first frame where they differ.

Usage: checksum_diff.py A B
Prints `same: N frames` and exits 0, or `first difference at frame F` (with
both lines, or which file ends there) and exits 1; 2 for a file it cannot read.
"""

import sys


def read(path):
    try:
        with open(path, encoding="ascii") as f:
            lines = f.read().splitlines()
    except (OSError, UnicodeDecodeError) as e:
        print(f"checksum_diff: {path}: {e}", file=sys.stderr)
        sys.exit(2)
    for n, line in enumerate(lines, 1):
        parts = line.split()
        if len(parts) != 2 or not parts[0].isdigit():
            print(f"checksum_diff: {path}:{n}: not a checksum line: {line!r}", file=sys.stderr)
            sys.exit(2)
    return [line.split() for line in lines]


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    a, b = read(sys.argv[1]), read(sys.argv[2])
    for x, y in zip(a, b):
        if x != y:
            print(f"first difference at frame {x[0] if x[0] == y[0] else min(x[0], y[0], key=int)}")
            print(f"  {sys.argv[1]}: {' '.join(x)}")
            print(f"  {sys.argv[2]}: {' '.join(y)}")
            return 1
    if len(a) != len(b):
        shorter, longer = (sys.argv[1], b) if len(a) < len(b) else (sys.argv[2], a)
        print(f"first difference at frame {longer[min(len(a), len(b))][0]}")
        print(f"  {shorter} ends before it")
        return 1
    print(f"same: {len(a)} frames")
    return 0


if __name__ == "__main__":
    sys.exit(main())
