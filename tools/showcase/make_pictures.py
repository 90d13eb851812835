"""Draws the showcase's own pictures: python3 tools/showcase/make_pictures.py --out DIR

Writes DIR/showcase/*.bmp (24-bit BMPs). The output is the same, byte for byte, on every run.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets"))
import image_io  # noqa: E402


def ball(size=64):
    """A shaded blue ball on black (the key colour)."""
    pixels = []
    r = size / 2 - 2
    for y in range(size):
        for x in range(size):
            dx, dy = x - size / 2 + 0.5, y - size / 2 + 0.5
            if dx * dx + dy * dy >= r * r:
                pixels.append(0x000000)
                continue
            light = max(0.0, 1.0 - ((dx + r / 3) ** 2 + (dy + r / 3) ** 2) ** 0.5 / (1.6 * r))
            red, green, blue = int(40 + 180 * light), int(80 + 160 * light), int(160 + 95 * light)
            pixels.append((red << 16) | (green << 8) | blue)
    return size, size, pixels


def floor(size=64):
    """A dark checked floor tile."""
    pixels = [0x404850 if ((x // 16 + y // 16) & 1) else 0x283038
              for y in range(size) for x in range(size)]
    return size, size, pixels


PICTURES = {"ball.bmp": ball, "floor.bmp": floor}


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--out", required=True)
    args = ap.parse_args()
    folder = os.path.join(args.out, "showcase")
    os.makedirs(folder, exist_ok=True)
    for name, draw in PICTURES.items():
        image_io.write_bmp(os.path.join(folder, name), *draw())


if __name__ == "__main__":
    main()
