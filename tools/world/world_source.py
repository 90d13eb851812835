"""Reads the world's text sources: legend, world settings and the nine room layouts."""
import os

ROOMS = 3
ROOM_BLOCKS_X, ROOM_BLOCKS_Y = 24, 18
BLOCK_CELLS = 4
ROOM_CELLS_X, ROOM_CELLS_Y = ROOM_BLOCKS_X * BLOCK_CELLS, ROOM_BLOCKS_Y * BLOCK_CELLS
MAP_W, MAP_H = ROOMS * ROOM_CELLS_X, ROOMS * ROOM_CELLS_Y


class WorldError(Exception):
    pass


class LegendEntry:
    def __init__(self, char, terrain, blocked, marker):
        self.char, self.terrain, self.blocked, self.marker = char, terrain, blocked, marker


class WorldSource:
    """blocks[by][bx]: one legend character per block of the whole 72 x 54 block world."""

    def __init__(self, legend, blocks, start_room, boss_room, room_names):
        self.legend, self.blocks = legend, blocks
        self.start_room, self.boss_room, self.room_names = start_room, boss_room, room_names


def _content_lines(path):
    with open(path, encoding="utf-8") as f:
        return [line.rstrip("\n") for line in f]


def load_legend(path):
    legend = {}
    for n, line in enumerate(_content_lines(path), 1):
        if not line.strip() or line.startswith(";"):
            continue
        parts = line.split()
        if len(parts) != 4 or len(parts[0]) != 1:
            raise WorldError(f"{path}:{n}: expected 'char terrain blocked marker'")
        legend[parts[0]] = LegendEntry(parts[0], parts[1], int(parts[2]), int(parts[3]))
    return legend


def load_settings(path):
    settings = {}
    for line in _content_lines(path):
        if line.strip() and not line.startswith(";"):
            key, *values = line.split()
            settings[key] = [int(v) for v in values]
    try:
        start = tuple(settings["start_room"])
        boss = settings["boss_room"][0]
    except (KeyError, IndexError) as e:
        raise WorldError(f"{path}: needs 'start_room COL ROW' and 'boss_room B'") from e
    if len(start) != 2 or not all(0 <= v < ROOMS for v in start + (boss,)):
        raise WorldError(f"{path}: rooms must lie in 0..{ROOMS - 1}")
    return start, boss


def load_world(world_dir):
    legend = load_legend(os.path.join(world_dir, "legend.txt"))
    start, boss = load_settings(os.path.join(world_dir, "world.txt"))
    blocks = [[None] * (ROOMS * ROOM_BLOCKS_X) for _ in range(ROOMS * ROOM_BLOCKS_Y)]
    names = {}
    for i in range(ROOMS):
        for j in range(ROOMS):
            path = os.path.join(world_dir, "rooms", f"room_{i}_{j}.txt")
            lines = _content_lines(path)
            # ";" opens a comment line (the first one names the room); wall rows are all '#'.
            comments = [line[1:].strip() for line in lines if line.startswith(";")]
            names[(i, j)] = comments[0] if comments else ""
            rows = [line for line in lines if line and not line.startswith(";")]
            if len(rows) != ROOM_BLOCKS_Y or any(len(r) != ROOM_BLOCKS_X for r in rows):
                raise WorldError(f"{path}: expected {ROOM_BLOCKS_Y} rows of {ROOM_BLOCKS_X} characters")
            for y, row in enumerate(rows):
                for x, ch in enumerate(row):
                    if ch not in legend:
                        raise WorldError(f"{path}: row {y + 1} column {x + 1}: unknown block '{ch}'")
                    blocks[j * ROOM_BLOCKS_Y + y][i * ROOM_BLOCKS_X + x] = ch
    return WorldSource(legend, blocks, start, boss, names)
