#!/usr/bin/env python3
"""Writes the seed corpus for the picture pack fuzz target (checked in as tests/fuzz/corpus/pack,
its default folder). Each seed is one byte that chooses the
request (see pack_reader_fuzz.cpp: 0 "A.BMP", 1 "title.bmp", 4 a name from the input; bit 0x40
restores, 0x80 swaps) followed by a pack file."""
import os
import struct
import sys


def record(width, height, name, pixels):
    return struct.pack("<HH", width, height) + name + b"\0" + struct.pack(f"<{len(pixels)}H", *pixels)


SMALL = record(2, 1, b"A.BMP", [0x0001, 0x7FFF])
TITLE = record(3, 2, b"TITLE.BMP", [0x7FFF, 0x0001, 0x0000, 0x7C00, 0x03E0, 0x001F])
JAPANESE = record(2, 2, "表紙.BMP".encode("cp932"), [0x1234, 0x4321, 0x0F0F, 0x7000])

SEEDS = {
    "small.pak": b"\x00" + SMALL,
    "two_records.pak": b"\x01" + SMALL + TITLE,
    "restore_and_swap.pak": b"\xC1" + TITLE + SMALL,
    "japanese_name.pak": b"\x04" + JAPANESE + SMALL,
    "truncated.pak": b"\x01" + SMALL + TITLE[:-3],
    "empty_name.pak": b"\x03" + record(1, 1, b"", [0x7FFF]),
}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus", "pack")
    os.makedirs(out, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
