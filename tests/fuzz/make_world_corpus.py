#!/usr/bin/env python3
"""Writes the seed corpus of the world-file fuzz target (see world_files_fuzz.cpp for the input's
layout): the top of the bundled world, stage files that once crashed the game, and small maps
with tiles and markers at their edges.

Usage: make_world_corpus.py WORLD-FOLDER OUT-FOLDER   (WORLD-FOLDER: build/out)
"""
import os
import sys

ROWS, COLUMNS = 216, 288


def top_rows(path, rows):
    values = open(path).read().split()
    return "\n".join(" ".join(values[r * COLUMNS:(r + 1) * COLUMNS]) for r in range(rows)) + "\n"


def grid(rows, value):
    return "\n".join(" ".join(str(value(c, r)) for c in range(COLUMNS)) for r in range(rows)) + "\n"


def entry(stage, tiles=None, attrs=None, markers=None, keys=b""):
    parts = [stage, tiles, attrs, markers]
    out = b""
    for part in parts:
        if part is None:
            return out
        out += part.encode() + b"\0"
    return out + keys


def main():
    world, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    top = [top_rows(os.path.join(world, name), 30)
           for name in ("map01_data.txt", "map01_zk.txt", "map01_teki.txt")]
    walk = bytes([0x02 | 0x08 | 0x10] * 30 + [0x20, 0x40, 0x01 | 0x04, 0x80])
    # The princess and the damenzu in row 18, as in the bundled world.
    small_markers = grid(19, lambda c, r: {43: 1, 40: 2, 46: 3, 49: 4}.get(c, 0) if r == 18 else 0)
    entries = {
        "bundled_top": entry("0 0 2 0\n", *top),
        "bundled_top_walk": entry("0 0 0 0\n", *top, keys=walk),
        "stage_only": entry("1 2 2 2"),
        "no_files": b"",
        "empty_files": entry("", "", "", ""),
        "corner_markers": entry("0 0 0 0", grid(2, lambda c, r: 79 if c == 0 else -1),
                                grid(3, lambda c, r: 0 if r else 1),
                                grid(3, lambda c, r: [1, 2, 3, 4, 5, 6, 7, 8][c % 8] if r == 2 else 0)),
        "huge_tiles": entry("0 0 1 0", "2147483647 -2147483648 99999999999 -1 80 6400\n"),
        "broken_numbers": entry("2 +1 - 0", "1 2 x 3", "--5 4", "9\t\r\n1"),
    }
    # Stage files that wrote outside the back buffer or overflowed before they were refused.
    for i, stage in enumerate(("0 -3728270 2 0", "2796203 0 2 0", "-2796202 0 2 0",
                               "99999999999 0 2 0", "3 3", "5 0", "-1 -1")):
        entries["stage_outside_%d" % i] = entry(stage + "\n", "", "", small_markers, walk)
    for name, data in entries.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
