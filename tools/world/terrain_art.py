"""Draws each map cell's 8 x 8 tile from the terrain around it, and gathers the tile sheet.

A tile depends only on the 5 x 5 cells around it (plus the wall height at its column and its
place in the 32-pixel texture period), so equal surroundings give equal tiles and the sheet
stays small.
"""
import math

from tools.assets import palette as P
from tools.world.terrain_textures import hash01, sample, value_noise
from tools.world.world_layout import rock_covers
from tools.world.world_source import MAP_H, MAP_W

TILE = 8
SHEET_TILES_PER_ROW = 80
SOLID_TALL = {"wall", "ruin", "trees", "hedge", "rock", "rail"}
GROUNDS = {"grass", "flowers", "path", "arena", "deck"}
SMOOTH = {"water": 0.18, "trees": 0.34, "hedge": 0.06, "path": 0.30}
FACE_PX = 40


def _shade_map():
    down = {}
    for name in dir(P):
        ramp = getattr(P, name)
        if isinstance(ramp, list):
            for i in range(1, len(ramp)):
                down.setdefault(ramp[i], ramp[i - 1])
    return down


DARKER = _shade_map()


def darker(c, n=1):
    for _ in range(n):
        c = DARKER.get(c, c)
    return c


class Window:
    """The 5 x 5 cells around a tile, as the renderer may read them."""

    def __init__(self, terrain, c, r, face, cells=None):
        """`cells`, when given, are the 5 x 5 cells already gathered (see padded_rows)."""
        self.c, self.r = c, r
        if cells is None:
            rows = []
            for dy in range(-2, 3):
                row = []
                for dx in range(-2, 3):
                    y, x = min(MAP_H - 1, max(0, r + dy)), min(MAP_W - 1, max(0, c + dx))
                    row.append(terrain[y][x])
                rows.append(tuple(row))
            cells = tuple(rows)
        self.cells = cells
        self.face = face
        self.ground = self._surrounding_ground()

    def at(self, i, j):
        return self.cells[j + 2][i + 2]

    def _surrounding_ground(self):
        counts = {}
        for row in self.cells:
            for t in row:
                if t in ("grass", "flowers", "arena"):
                    counts[t] = counts.get(t, 0) + 1
        if not counts:
            return "grass"
        return max(sorted(counts), key=lambda k: counts[k])

    def key(self):
        wx, wy = self.c % 4, self.r % 4
        flowers = int(hash01(self.c, self.r, 7) * 8) if self.at(0, 0) == "flowers" else 0
        place = (self.c, self.r) if self.at(0, 0) == "arena" and near_circle(self.c, self.r) else None
        return (self.cells, self.face, wx, wy, flowers, place)


def _family(t):
    if t.startswith("bridge_rail"):
        return "rail"
    if t.startswith("bridge_deck"):
        return "deck"
    return t


def _clamped(i):
    """A cell offset held to the window's -2 … 2, as an index 0 … 4."""
    return i + 2 if -2 <= i <= 2 else (0 if i < -2 else 4)


class TilePainter:
    def __init__(self, win):
        self.win = win
        self.ox, self.oy = win.c * TILE, win.r * TILE
        self.cls = {}
        # The family of each of the 5 x 5 cells, [j + 2][i + 2], asked for many times per pixel.
        self.families = tuple(tuple(_family(t) for t in row) for row in win.cells)
        self.present = {f for row in self.families for f in row}

    def cell_of(self, x, y):
        return self.win.at(math.floor(x / TILE), math.floor(y / TILE))

    def field(self, kind, x, y):
        gx, gy = (x + 0.5 - 4) / TILE, (y + 0.5 - 4) / TILE
        i0, j0 = math.floor(gx), math.floor(gy)
        fx, fy = gx - i0, gy - j0
        c0, c1 = _clamped(i0), _clamped(i0 + 1)
        row0, row1 = self.families[_clamped(j0)], self.families[_clamped(j0 + 1)]
        top = (1.0 if row0[c0] == kind else 0.0) * (1 - fx) + (1.0 if row0[c1] == kind else 0.0) * fx
        bottom = (1.0 if row1[c0] == kind else 0.0) * (1 - fx) + (1.0 if row1[c1] == kind else 0.0) * fx
        return top * (1 - fy) + bottom * fy

    def inside(self, kind, x, y):
        # Without the kind among the cells its field is 0, below every threshold (at least
        # 0.5 - 0.5 * the largest wobble).
        if kind not in self.present:
            return False
        wobble = SMOOTH[kind]
        n = value_noise(self.ox + x, self.oy + y, 5 + len(kind))
        return self.field(kind, x, y) > 0.5 + wobble * (n - 0.5)

    def classify(self, x, y):
        key = (x, y)
        if key in self.cls:
            return self.cls[key]
        t = _family(self.cell_of(x, y))
        if t in ("rim", "wall", "ruin", "rail", "deck"):
            out = t
        elif t == "rock" and rock_covers((self.ox + x) % 32, (self.oy + y) % 32):
            out = "rock"
        elif self.inside("trees", x, y):
            out = "trees"
        elif self.inside("hedge", x, y):
            out = "hedge"
        elif self.inside("water", x, y):
            out = "water"
        elif self.inside("path", x, y):
            out = "path"
        elif t in ("grass", "flowers", "arena"):
            out = t
        else:
            out = self.win.ground
        self.cls[key] = out
        return out

    # -- shading -------------------------------------------------------------------------
    def paint(self):
        out = []
        for y in range(TILE):
            for x in range(TILE):
                out.append(self.pixel(x, y))
        return out

    def pixel(self, x, y):
        k = self.classify(x, y)
        wx, wy = self.ox + x, self.oy + y
        fn = getattr(self, "p_" + k)
        return fn(x, y, wx, wy)

    def _ground_shadow(self, x, y, c):
        above = self.classify(x, y - 1)
        if above in ("wall", "ruin", "hedge", "rail") or (above == "trees" and self.classify(x, y - 2) == "trees"):
            return darker(c, 2 if above != "rail" else 1)
        if self.classify(x, y - 2) in ("wall", "ruin", "trees", "hedge"):
            return darker(c)
        left = self.classify(x - 3, y - 2)
        if left in SOLID_TALL and left != "rail" and (x + y) % 2 == 0:
            return darker(c)
        if self.classify(x - 1, y - 2) == "rock" or self.classify(x, y - 1) == "rock":
            return darker(c)
        return c

    def p_grass(self, x, y, wx, wy):
        c = sample("grass", wx, wy)
        if self.classify(x, y + 1) == "path":
            c = P.GRASS[3]
        return self._ground_shadow(x, y, c)

    def p_flowers(self, x, y, wx, wy):
        c = self.p_grass(x, y, wx, wy)
        variant = int(hash01(self.win.c, self.win.r, 7) * 8)
        if variant >= 5:              # some cells stay plain grass
            return c
        ramp = (P.FLOWER_A, P.FLOWER_B, P.FLOWER_C, P.FLOWER_A, P.FLOWER_B)[variant]
        fx, fy = 2 + variant % 3, 2 + (variant * 2) % 3
        dx, dy = x - fx, y - fy
        if dx == 0 and dy == 0:
            return P.WHITE if ramp is P.FLOWER_B else P.FLOWER_B[3]
        if abs(dx) + abs(dy) == 1:
            return ramp[3] if dy < 0 or dx < 0 else ramp[2]
        if abs(dx) == 1 and abs(dy) == 1:
            return ramp[1] if dy > 0 else c
        if (dx, dy) in ((0, 2), (-1, 3), (1, 3)):
            return P.GRASS[0] if dx == 0 else P.GRASS[3]
        return c

    def p_path(self, x, y, wx, wy):
        c = sample("dirt", wx, wy)
        near_grass = any(self.classify(x + dx, y + dy) not in ("path", "deck")
                         for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
        if near_grass:
            c = P.DIRT[1]
        elif self.classify(x, y - 2) not in ("path", "deck"):
            c = darker(c)
        return self._ground_shadow(x, y, c)

    def p_arena(self, x, y, wx, wy):
        inlay = circle_inlay(wx, wy)
        if inlay is not None:
            return inlay
        return self._ground_shadow(x, y, sample("arena", wx, wy))

    def p_rim(self, x, y, wx, wy):
        bottom_edge = self.win.r == MAP_H - 1
        v = y if bottom_edge else x
        if v <= 1:
            return P.ARENA[3]
        return P.ARENA[0] if v < 7 else P.INK_DEEP

    def p_water(self, x, y, wx, wy):
        for d in (1, 2, 3):
            above = self.classify(x, y - d)
            if above == "water":
                continue
            if above in ("deck", "rail"):
                return P.WATER[0]
            return (P.DIRT[1], P.DIRT[0], P.WATER[4])[d - 1]
        near = [self.classify(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1))]
        if any(n not in ("water", "deck", "rail") for n in near):
            return P.WATER[4]
        near2 = [self.classify(x + dx, y + dy) for dx, dy in ((2, 0), (-2, 0), (0, 2))]
        if any(n not in ("water", "deck", "rail") for n in near2):
            return P.WATER[3] if (wx + wy) % 2 else P.WATER[2]
        return sample("water", wx, wy)

    def _deck_kind(self):
        t = self.win.at(0, 0)
        return "deck_v" if t.endswith(("_v", "rail_w", "rail_e")) else "deck_h"

    def p_deck(self, x, y, wx, wy):
        return sample(self._deck_kind(), wx, wy)

    def p_rail(self, x, y, wx, wy):
        t = self.win.at(0, 0)
        side = t.rsplit("_", 1)[1]
        a = y if side in ("n", "s") else x
        b = wx if side in ("n", "s") else wy
        post = b % 16 in (3, 4, 5)
        if side in ("n", "w"):
            if a <= 4:
                if post:
                    return (P.WOOD[3], P.WOOD[2], P.WOOD[2], P.WOOD[1], P.WOOD[0])[a]
                return (P.WOOD[0], P.WOOD[3], P.WOOD[2], P.WOOD[1], P.WOOD[0])[a]
            return sample(self._deck_kind(), wx, wy)
        if a <= 1:
            return sample(self._deck_kind(), wx, wy)
        if post:
            return (None, None, P.WOOD[3], P.WOOD[2], P.WOOD[2], P.WOOD[1], P.WOOD[1], P.WOOD[0])[a]
        return (None, None, P.WOOD[3], P.WOOD[2], P.WOOD[1], P.WOOD[0], P.WATER[0], P.WATER[0])[a]

    def _wall_part(self, x, y):
        depth_below, run = self.win.face
        to_bottom = depth_below * TILE + (TILE - y)
        return "face" if to_bottom <= min(FACE_PX, run * TILE - 8) else "top"

    def _wall(self, x, y, wx, wy, kind, face_tex, top_tex, ramp):
        part = self._wall_part(x, y)
        if part == "face":
            c = sample(face_tex, wx, wy)
            depth_below, _ = self.win.face
            if depth_below == 0 and y == TILE - 1:
                return P.INK_DEEP if kind == "ruin" else ramp[0]
            if self.classify(x - 1, y) != kind or self.classify(x + 1, y) != kind:
                return darker(c)
            if kind == "ruin" and hash01(wx // 3, wy // 5, 9) < 0.04:
                return P.LAVA[2]
            return c
        c = sample(top_tex, wx, wy)
        if self._wall_part(x, y + 1) == "face" and self.classify(x, y + 1) == kind:
            return P.ROCK[4] if kind == "wall" else P.ARENA[2]
        if any(self.classify(x + dx, y + dy) != kind for dx, dy in ((1, 0), (-1, 0), (0, -1))):
            return P.ROCK[1] if kind == "wall" else P.INK_DEEP
        return c

    def p_wall(self, x, y, wx, wy):
        return self._wall(x, y, wx, wy, "wall", "brick", "slab", P.BRICK)

    def p_ruin(self, x, y, wx, wy):
        return self._wall(x, y, wx, wy, "ruin", "basalt", "scorched", P.ARENA)

    def p_trees(self, x, y, wx, wy):
        trunk_band = not self.inside("trees", x, y + 7)
        if trunk_band:
            below = 0
            while below < 8 and self.classify(x, y + below + 1) == "trees":
                below += 1
            if wx % 16 in (6, 7, 8, 9) and below < 6:
                if below == 0:
                    return P.BARK[0]
                return P.BARK[2] if wx % 16 == 6 else P.BARK[1]
            return P.LEAF[0] if below > 3 else P.INK_DEEP if below == 0 else darker(P.LEAF[0])
        edge = any(self.classify(x + dx, y + dy) != "trees" for dx, dy in ((1, 0), (-1, 0), (0, -1)))
        if edge:
            return P.LEAF[0]
        return sample("canopy", wx, wy)

    def p_hedge(self, x, y, wx, wy):
        if not self.inside("hedge", x, y + 5):
            below = 0
            while below < 6 and self.classify(x, y + below + 1) == "hedge":
                below += 1
            if below == 0:
                return P.INK_DEEP
            return P.LEAF[1] if wx % 3 else P.LEAF[0]
        if any(self.classify(x + dx, y + dy) != "hedge" for dx, dy in ((1, 0), (-1, 0), (0, -1))):
            return P.LEAF[0]
        return sample("hedge", wx, wy)

    def p_rock(self, x, y, wx, wy):
        u, v = (wx % 32) + 0.5, (wy % 32) + 0.5
        edge = any(not rock_covers((wx + dx) % 32 if 0 <= (wx % 32) + dx < 32 else -99,
                                   (wy + dy) % 32 if 0 <= (wy % 32) + dy < 32 else -99)
                   for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
        if edge:
            return P.OUTLINE
        nx, ny = (u - 16) / 15.0, (v - 17) / 13.5
        nz = math.sqrt(max(0.0, 1 - nx * nx - ny * ny))
        light = 0.35 + 0.5 * nz - 0.35 * nx - 0.5 * ny
        if abs((u - 16) * 0.6 - (v - 20)) < 0.6 and 14 < u < 24:
            return P.ROCK[0]
        levels = P.ROCK[1:]
        t = max(0.0, min(0.999, light)) * len(levels)
        i = int(t)
        if t - i > 0.65 and (wx + wy) % 2 == 0:
            i = min(len(levels) - 1, i + 1)
        return levels[i]


# A summoning circle inlaid in gold in the dragon's arena (world pixels).
CIRCLE_CENTRE = (1536 + 384, 1152 + 384)
CIRCLE_RINGS = (150.0, 164.0)


def near_circle(c, r):
    d = math.hypot(c * TILE + 4 - CIRCLE_CENTRE[0], r * TILE + 4 - CIRCLE_CENTRE[1])
    return d < CIRCLE_RINGS[1] + 8


def _star_points():
    pts = []
    for k in range(8):
        a = k * math.pi / 4 - math.pi / 2
        pts.append((CIRCLE_CENTRE[0] + CIRCLE_RINGS[0] * math.cos(a), CIRCLE_CENTRE[1] + CIRCLE_RINGS[0] * math.sin(a)))
    return [(pts[k], pts[(k + 3) % 8]) for k in range(8)]


STAR = _star_points()


def circle_inlay(wx, wy):
    px, py = wx + 0.5, wy + 0.5
    d = math.hypot(px - CIRCLE_CENTRE[0], py - CIRCLE_CENTRE[1])
    if d > CIRCLE_RINGS[1] + 2:
        return None
    for ring in CIRCLE_RINGS:
        if abs(d - ring) < 1.0:
            return P.GOLD[2] if (wx + wy) % 7 else P.GOLD[3]
        if abs(d - ring - 1.5) < 0.5:
            return P.ARENA[0]
    if CIRCLE_RINGS[0] < d < CIRCLE_RINGS[1]:
        a = math.atan2(py - CIRCLE_CENTRE[1], px - CIRCLE_CENTRE[0])
        k = (a / (2 * math.pi) * 36) % 1.0
        if 0.45 < k < 0.55 and abs(d - (CIRCLE_RINGS[0] + CIRCLE_RINGS[1]) / 2) < 4:
            return P.LAVA[2]
    for (ax, ay), (bx, by) in STAR:
        vx, vy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy)))
        if math.hypot(px - ax - vx * t, py - ay - vy * t) < 0.8:
            return P.GOLD[1]
    if d < 12:
        return P.LAVA[1] if d > 9 else P.GOLD[2] if d > 6 else P.LAVA[2]
    return None


def wall_faces(terrain):
    """(cells of the same wall below, height of the wall run) per cell, capped for tile reuse."""
    face = [[(0, 0)] * MAP_W for _ in range(MAP_H)]
    for c in range(MAP_W):
        r = 0
        while r < MAP_H:
            t = terrain[r][c]
            if t not in ("wall", "ruin"):
                r += 1
                continue
            end = r
            while end < MAP_H and terrain[end][c] == t:
                end += 1
            run = end - r
            for k in range(r, end):
                face[k][c] = (min(6, end - 1 - k), min(12, run))
            r = end
    return face


def padded_rows(terrain):
    """The terrain as tuples, two cells wider on every side, the edge cells repeated: the 5 x 5
    cells around (c, r) are rows r … r + 4, columns c … c + 4 of it."""
    rows = [(row[0],) * 2 + tuple(row) + (row[-1],) * 2 for row in terrain]
    return [rows[0]] * 2 + rows + [rows[-1]] * 2


def paint_windows(windows):
    """The 64 pixels of each window's tile, in order."""
    return [TilePainter(win).paint() for win in windows]


def render_tiles(layout, paint=paint_windows):
    """Returns (tile_map, tiles): tile numbers per cell and the list of 64-pixel tiles.

    `paint` turns a list of windows into their tiles' pixels in the same order (for instance
    spread over several processes); tiles are numbered afterwards in the order the cells are met,
    so the numbering does not depend on how they were painted."""
    face = wall_faces(layout.terrain)
    padded = padded_rows(layout.terrain)
    keys = [[None] * MAP_W for _ in range(MAP_H)]
    distinct = {}   # key -> the first window with that key, in reading order
    for r in range(MAP_H):
        around = padded[r:r + 5]
        for c in range(MAP_W):
            cells = tuple(row[c:c + 5] for row in around)
            win = Window(layout.terrain, c, r, face[r][c], cells)
            key = win.key()
            keys[r][c] = key
            if key not in distinct:
                distinct[key] = win
    # Tile 0 is plain grass, the look of a map without tile numbers.
    plain = Window([["grass"] * 5 for _ in range(5)], 2, 2, (0, 0))
    plain.c = plain.r = 0
    painted = paint([plain] + list(distinct.values()))
    tiles = [painted[0]]
    by_pixels = {tuple(painted[0]): 0}
    by_key = {}
    for key, pixels in zip(distinct, painted[1:]):
        idx = by_pixels.get(tuple(pixels))
        if idx is None:
            idx = len(tiles)
            tiles.append(pixels)
            by_pixels[tuple(pixels)] = idx
        by_key[key] = idx
    tile_map = [[by_key[keys[r][c]] for c in range(MAP_W)] for r in range(MAP_H)]
    return tile_map, tiles


def tile_sheet(tiles):
    """The 640-pixel-wide sheet, 80 tiles per row, as (width, height, pixels)."""
    rows = (len(tiles) + SHEET_TILES_PER_ROW - 1) // SHEET_TILES_PER_ROW
    w, h = SHEET_TILES_PER_ROW * TILE, rows * TILE
    px = [P.BLACK] * (w * h)
    for n, tile in enumerate(tiles):
        tx, ty = (n % SHEET_TILES_PER_ROW) * TILE, (n // SHEET_TILES_PER_ROW) * TILE
        for y in range(TILE):
            px[(ty + y) * w + tx:(ty + y) * w + tx + TILE] = tile[y * TILE:(y + 1) * TILE]
    return w, h, px
