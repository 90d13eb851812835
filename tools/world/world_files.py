"""Loads the four world files the game reads."""
import os

from tools.world.world_source import MAP_H, MAP_W


class WorldFileError(Exception):
    pass


def read_grid(path):
    with open(path) as f:
        lines = [line.split() for line in f.read().splitlines() if line.strip()]
    if len(lines) != MAP_H or any(len(line) != MAP_W for line in lines):
        widths = sorted({len(line) for line in lines})
        raise WorldFileError(f"{os.path.basename(path)}: expected {MAP_H} lines of {MAP_W} integers, "
                             f"found {len(lines)} lines of {widths} values")
    try:
        return [[int(v) for v in line] for line in lines]
    except ValueError as e:
        raise WorldFileError(f"{os.path.basename(path)}: {e}") from e


def read_stage(path):
    with open(path) as f:
        values = f.read().split()
    if len(values) != 4:
        raise WorldFileError(f"stagedata.txt: expected 4 values, found {len(values)}")
    try:
        return [int(v) for v in values]
    except ValueError as e:
        raise WorldFileError(f"stagedata.txt: {e}") from e


class WorldFiles:
    def __init__(self, world_dir):
        self.stage = read_stage(os.path.join(world_dir, "stagedata.txt"))
        self.tiles = read_grid(os.path.join(world_dir, "map01_data.txt"))
        self.attr = read_grid(os.path.join(world_dir, "map01_zk.txt"))
        self.markers = read_grid(os.path.join(world_dir, "map01_teki.txt"))

    def blocked(self, c, r):
        """Blocked test for a cell; outside the map counts as blocked."""
        if 0 <= c < MAP_W and 0 <= r < MAP_H:
            return self.attr[r][c] != 0
        return True
