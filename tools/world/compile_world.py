"""Compiles assets/world/ into the four world files and the tile sheet BMP/m_cp.bmp."""
import argparse
import os

HERE = os.path.dirname(os.path.abspath(__file__))

from tools.assets import image_io
from tools.world.terrain_art import paint_windows, render_tiles, tile_sheet
from tools.world.world_layout import build_layout
from tools.world.world_source import load_world

DEFAULT_WORLD_DIR = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "world"))


def _write_grid(path, grid):
    with open(path, "w", newline="\n") as f:
        for row in grid:
            f.write(" ".join(str(v) for v in row) + "\n")


def world_outputs():
    """The files compile_world writes, relative to its output folder."""
    return ["BMP/m_cp.bmp", "map01_data.txt", "map01_zk.txt", "map01_teki.txt", "stagedata.txt"]


def compile_world(out_dir, world_dir=DEFAULT_WORLD_DIR, paint=paint_windows):
    """Writes the world files and the tile sheet; `paint` paints the tiles (see render_tiles)."""
    source = load_world(world_dir)
    layout = build_layout(source)
    tile_map, tiles = render_tiles(layout, paint)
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
