"""Builds every picture and the world: python3 tools/assets/build_assets.py --out DIR

Writes DIR/BMP/... (24-bit BMPs, named as the game loads them) and the four world files.
The output is the same, byte for byte, on every run.
"""
import argparse
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "world"))

import image_io  # noqa: E402
import palette as P  # noqa: E402
from compile_world import DEFAULT_WORLD_DIR, compile_world  # noqa: E402
from pictures import BLACK_KEY, PICTURES  # noqa: E402


def write_picture(out_dir, pic):
    canvas = pic.build()
    if (canvas.w, canvas.h) != pic.size:
        raise SystemExit(f"{pic.name}: drawn {canvas.w} x {canvas.h}, expected {pic.size[0]} x {pic.size[1]}")
    background = P.BLACK if pic.key == BLACK_KEY else P.MAGENTA
    pixels = canvas.flattened(background)
    pixels[0] = background      # the corner-keyed pictures take their key from this pixel
    path = os.path.join(out_dir, *pic.name.split("/"))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    image_io.write_bmp(path, canvas.w, canvas.h, pixels)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--out", required=True, help="output folder")
    ap.add_argument("--world", default=DEFAULT_WORLD_DIR, help="world sources (default: assets/world)")
    ap.add_argument("--only", help="build only the pictures whose name contains this text")
    args = ap.parse_args()
    started = time.time()
    for pic in PICTURES:
        if pic.build is None or (args.only and args.only not in pic.name):
            continue
        write_picture(args.out, pic)
        print(f"  {pic.name}")
    if not args.only:
        tiles = compile_world(args.out, args.world)
        print(f"  BMP/m_cp.bmp ({tiles} tiles) and the world files")
    print(f"done in {time.time() - started:.1f} s")


if __name__ == "__main__":
    main()
