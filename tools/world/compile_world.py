"""Compiles assets/world/ into the four world files and the tile sheet BMP/m_cp.bmp."""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "assets"))

import image_io  # noqa: E402
from terrain_art import render_tiles, tile_sheet  # noqa: E402
from world_layout import build_layout  # noqa: E402
from world_source import load_world  # noqa: E402

DEFAULT_WORLD_DIR = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "world"))


def _write_grid(path, grid):
    with open(path, "w", newline="\n") as f:
        for row in grid:
            f.write(" ".join(str(v) for v in row) + "\n")


def compile_world(out_dir, world_dir=DEFAULT_WORLD_DIR):
    source = load_world(world_dir)
    layout = build_layout(source)
    tile_map, tiles = render_tiles(layout)
    os.makedirs(os.path.join(out_dir, "BMP"), exist_ok=True)
    w, h, px = tile_sheet(tiles)
    image_io.write_bmp(os.path.join(out_dir, "BMP", "m_cp.bmp"), w, h, px)
    _write_grid(os.path.join(out_dir, "map01_data.txt"), tile_map)
    _write_grid(os.path.join(out_dir, "map01_zk.txt"), layout.attr)
    _write_grid(os.path.join(out_dir, "map01_teki.txt"), layout.markers)
    col, row = source.start_room
    with open(os.path.join(out_dir, "stagedata.txt"), "w", newline="\n") as f:
        f.write(f"{col} {row} {source.boss_room} 0\n")
    return len(tiles)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--out", required=True)
    ap.add_argument("--world", default=DEFAULT_WORLD_DIR)
    args = ap.parse_args()
    n = compile_world(args.out, args.world)
    print(f"world written to {args.out} ({n} tiles)")


if __name__ == "__main__":
    main()
