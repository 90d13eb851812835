"""Turns block layouts into the cell grids: terrain per cell, attributes and markers."""
from tools.world.world_source import BLOCK_CELLS, MAP_H, MAP_W, ROOM_CELLS_X, ROOM_CELLS_Y, WorldError

GROUND_KINDS = ("path", "flowers", "grass", "arena")   # preference when a marker picks its ground
# Where a marker sits in its block, in cells from the block's top-left corner, so the actor
# stands centred on the block: the princess's cell is her feet's, the others' their sprite's.
MARKER_CELL_OFFSET = {code: (-1, -2) for code in range(1, 9)}
ROCK_RADII = (15.0, 13.5)   # the boulder drawn in a rock block; cells whose centre it covers block


class Layout:
    """terrain[r][c] names, attr[r][c] ints, markers[r][c] codes, for the 288 x 216 map."""

    def __init__(self):
        self.terrain = [["grass"] * MAP_W for _ in range(MAP_H)]
        self.attr = [[0] * MAP_W for _ in range(MAP_H)]
        self.markers = [[0] * MAP_W for _ in range(MAP_H)]


def rock_covers(u, v):
    """True when block-local pixel (u, v) lies inside a rock block's boulder."""
    rx, ry = ROCK_RADII
    return ((u - 16.0) / rx) ** 2 + ((v - 17.0) / ry) ** 2 <= 1.0


def _marker_ground(source, bx, by):
    counts = {}
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            y, x = by + dy, bx + dx
            if 0 <= y < len(source.blocks) and 0 <= x < len(source.blocks[0]):
                t = source.legend[source.blocks[y][x]].terrain
                if t in GROUND_KINDS:
                    counts[t] = counts.get(t, 0) + 1
    if not counts:
        return "grass"
    return max(GROUND_KINDS, key=lambda k: (counts.get(k, 0), -GROUND_KINDS.index(k)))


def _mark_bridges(lay):
    """Bridges crossing water north-south of them get rails on their outer cell rows."""
    seen = set()
    for r in range(MAP_H):
        for c in range(MAP_W):
            if lay.terrain[r][c] != "bridge" or (r, c) in seen:
                continue
            stack, comp = [(r, c)], []
            seen.add((r, c))
            while stack:
                y, x = stack.pop()
                comp.append((y, x))
                for ny, nx in ((y + 1, x), (y - 1, x), (y, x + 1), (y, x - 1)):
                    if 0 <= ny < MAP_H and 0 <= nx < MAP_W and (ny, nx) not in seen \
                            and lay.terrain[ny][nx] == "bridge":
                        seen.add((ny, nx))
                        stack.append((ny, nx))
            top, bottom = min(y for y, _ in comp), max(y for y, _ in comp)
            left, right = min(x for _, x in comp), max(x for _, x in comp)
            mid = (left + right) // 2
            water_ns = lay.terrain[top - 1][mid] == "water" and lay.terrain[bottom + 1][mid] == "water"
            for y, x in comp:
                if water_ns:
                    kind = "rail_n" if y == top else "rail_s" if y == bottom else "deck_h"
                else:
                    kind = "rail_w" if x == left else "rail_e" if x == right else "deck_v"
                lay.terrain[y][x] = "bridge_" + kind
                lay.attr[y][x] = 1 if kind.startswith("rail") else 0


ROUNDED = ("trees", "water", "hedge")
CORNER_CELLS = ((0, 0), (1, 0), (0, 1))     # the cells cut from a block's convex corner


def _near_room_border(c, r, depth=4):
    return min(c % ROOM_CELLS_X, ROOM_CELLS_X - 1 - c % ROOM_CELLS_X) < depth or \
        min(r % ROOM_CELLS_Y, ROOM_CELLS_Y - 1 - r % ROOM_CELLS_Y) < depth


def _round_corners(source, lay):
    """Cuts the outer corners of forests, ponds and hedges so their outlines are not stairs."""
    rows, cols = len(source.blocks), len(source.blocks[0])

    def terrain(bx, by):
        if 0 <= bx < cols and 0 <= by < rows:
            return source.legend[source.blocks[by][bx]].terrain
        return None

    for by in range(rows):
        for bx in range(cols):
            t = terrain(bx, by)
            if t not in ROUNDED:
                continue
            for sx, sy in ((-1, -1), (1, -1), (-1, 1), (1, 1)):
                neighbours = (terrain(bx + sx, by), terrain(bx, by + sy), terrain(bx + sx, by + sy))
                if any(n == t or n is None or n == "bridge" for n in neighbours):
                    continue
                ground = _marker_ground(source, bx + sx, by + sy)
                for u, v in CORNER_CELLS:
                    c = bx * BLOCK_CELLS + (u if sx < 0 else BLOCK_CELLS - 1 - u)
                    r = by * BLOCK_CELLS + (v if sy < 0 else BLOCK_CELLS - 1 - v)
                    if _near_room_border(c, r):
                        continue      # room borders stay as written: passages keep their width
                    lay.terrain[r][c] = ground
                    lay.attr[r][c] = 0


def build_layout(source):
    lay = Layout()
    for by, row in enumerate(source.blocks):
        for bx, ch in enumerate(row):
            entry = source.legend[ch]
            terrain = entry.terrain
            if terrain == "ground":
                terrain = _marker_ground(source, bx, by)
            for v in range(BLOCK_CELLS):
                for u in range(BLOCK_CELLS):
                    r, c = by * BLOCK_CELLS + v, bx * BLOCK_CELLS + u
                    lay.terrain[r][c] = terrain
                    blocked = entry.blocked
                    if terrain == "rock":
                        blocked = 1 if rock_covers(u * 8 + 4, v * 8 + 4) else 0
                    lay.attr[r][c] = blocked
            if entry.marker:
                ox, oy = MARKER_CELL_OFFSET[entry.marker]
                r, c = by * BLOCK_CELLS + oy, bx * BLOCK_CELLS + ox
                if not (0 <= r < MAP_H and 0 <= c < MAP_W):
                    raise WorldError(f"marker {entry.marker} in block ({bx}, {by}) falls off the map")
                lay.markers[r][c] = entry.marker
    _round_corners(source, lay)
    _mark_bridges(lay)
    # The arena reaches the world's edge: its outermost cells become a low parapet.
    for r in range(MAP_H):
        for c in range(MAP_W):
            edge = r in (0, MAP_H - 1) or c in (0, MAP_W - 1)
            if edge and lay.terrain[r][c] == "arena":
                lay.terrain[r][c] = "rim"
                lay.attr[r][c] = 1
    return lay
