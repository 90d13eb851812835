"""Seamless 32 x 32 ground textures, built once; the tile renderer samples them."""
import functools
import math

from tools.assets import palette as P

PERIOD = 32


@functools.lru_cache(maxsize=None)
def hash01(*vals):
    """Deterministic pseudo-random number in [0, 1) from integers. The tiles ask for the same few
    lattice points millions of times, so each answer is kept."""
    h = 2166136261
    for v in vals:
        h = ((h ^ (v & 0xFFFFFFFF)) * 16777619) & 0xFFFFFFFF
        h ^= h >> 13
        h = (h * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFFFF) / float(1 << 24)


def value_noise(x, y, seed, cell=8):
    """Smooth noise in [0, 1), periodic over PERIOD pixels."""
    if type(x) is int and type(y) is int and PERIOD % cell == 0:
        # Whole pixels repeat exactly every PERIOD (the divisions by the cell size are exact).
        return _periodic_noise(x % PERIOD, y % PERIOD, seed, cell)
    return _noise(x, y, seed, cell)


@functools.lru_cache(maxsize=None)
def _periodic_noise(x, y, seed, cell):
    return _noise(x, y, seed, cell)


def _noise(x, y, seed, cell):
    n = PERIOD // cell
    gx, gy = x / cell, y / cell
    ix, iy = math.floor(gx), math.floor(gy)
    fx, fy = gx - ix, gy - iy
    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)

    def at(i, j):
        return hash01(i % n, j % n, seed)

    top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * fx
    bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * fx
    return top + (bottom - top) * fy


def _grid(fill):
    return [[fill] * PERIOD for _ in range(PERIOD)]


def _put(tex, x, y, c):
    tex[y % PERIOD][x % PERIOD] = c


def grass():
    g = P.GRASS
    tex = _grid(g[2])
    for y in range(PERIOD):
        for x in range(PERIOD):
            n = value_noise(x, y, 11)
            if n > 0.72 and hash01(x, y, 1) < 0.5:
                tex[y][x] = g[3]
            elif n < 0.25 and hash01(x, y, 2) < 0.5:
                tex[y][x] = g[1]
    for k in range(9):
        x, y = int(hash01(k, 3) * PERIOD), int(hash01(k, 4) * PERIOD)
        _put(tex, x, y, g[1])
        _put(tex, x + 2, y, g[1])
        _put(tex, x + 1, y + 1, g[1])
        _put(tex, x + 1, y - 1, g[3])
    return tex


def dirt():
    d = P.DIRT
    tex = _grid(d[2])
    for y in range(PERIOD):
        for x in range(PERIOD):
            h = hash01(x, y, 21)
            if h < 0.05:
                tex[y][x] = d[1]
            elif h > 0.96:
                tex[y][x] = d[3]
    for k in range(6):
        x, y = int(hash01(k, 23) * PERIOD), int(hash01(k, 24) * PERIOD)
        _put(tex, x, y, d[3])
        _put(tex, x + 1, y, d[3])
        _put(tex, x, y + 1, d[1])
        _put(tex, x + 1, y + 1, d[1])
    return tex


def water():
    w = P.WATER
    tex = _grid(w[1])
    for y in range(PERIOD):
        for x in range(PERIOD):
            wave = math.sin((x + 6 * math.sin(y * 2 * math.pi / PERIOD * 2)) * 2 * math.pi / 16)
            if (y % 8) in (2, 3) and wave > 0.55:
                tex[y][x] = w[2] if (y % 8) == 3 else w[3]
            elif value_noise(x, y, 31) > 0.7 and (x + y) % 2 == 0:
                tex[y][x] = w[2]
    for k in range(3):
        x, y = int(hash01(k, 33) * PERIOD), int(hash01(k, 34) * PERIOD)
        _put(tex, x, y, w[4])
    return tex


def _shade_band(ramp, light, x, y, lo=1):
    """Cel bands from a light value, with a checker dither between neighbours."""
    levels = len(ramp) - lo
    t = max(0.0, min(0.999, light)) * levels
    i = int(t)
    if t - i > 0.7 and (x + y) % 2 == 0:
        i = min(levels - 1, i + 1)
    return ramp[lo + i]


def clumps(ramp, radius, centres, seed):
    """Foliage made of overlapping lit bumps (canopy, hedge tops)."""
    tex = _grid(ramp[0])
    order = sorted(centres, key=lambda c: c[1])
    for y in range(PERIOD):
        for x in range(PERIOD):
            for cx, cy in reversed(order):
                best = None
                for ox in (-PERIOD, 0, PERIOD):
                    for oy in (-PERIOD, 0, PERIOD):
                        dx, dy = (x + 0.5 - cx - ox) / radius, (y + 0.5 - cy - oy) / radius
                        if dx * dx + dy * dy <= 1.0:
                            best = (dx, dy)
                if best:
                    dx, dy = best
                    nz = math.sqrt(max(0.0, 1 - dx * dx - dy * dy))
                    light = 0.45 + 0.45 * nz - 0.35 * dx - 0.45 * dy
                    light += (hash01(x, y, seed) - 0.5) * 0.15
                    edge = dx * dx + dy * dy > 0.78 and (dx + dy) > 0.3
                    tex[y][x] = ramp[0] if edge else _shade_band(ramp, light, x, y)
                    break
    return tex


CANOPY_CENTRES = [(5, 6), (21, 3), (13, 13), (29, 16), (5, 23), (20, 27), (29, 0)]
HEDGE_CENTRES = [(4, 4), (12, 2), (20, 5), (28, 3), (8, 11), (16, 12), (24, 10), (0, 12),
                 (4, 19), (12, 18), (20, 20), (28, 19), (8, 27), (16, 26), (24, 28), (0, 27)]


def bricks(ramp, seed):
    tex = _grid(ramp[0])
    for y in range(PERIOD):
        row = y // 8
        for x in range(PERIOD):
            bx = (x + (row % 2) * 8) % PERIOD
            brick = bx // 16
            if y % 8 == 7 or bx % 16 == 15:
                continue
            v = hash01(brick, row % 4, seed)
            base = ramp[2] if v > 0.3 else ramp[1]
            if y % 8 == 0:
                base = ramp[3]
            elif y % 8 == 6 or bx % 16 == 14:
                base = ramp[1] if base != ramp[1] else ramp[0]
            tex[y][x] = base
    return tex


def slabs(ramp, seed):
    tex = _grid(ramp[3])
    for y in range(PERIOD):
        for x in range(PERIOD):
            sx = (x + (y // 16) * 8) % PERIOD
            if y % 16 == 15 or sx % 16 == 15:
                tex[y][x] = ramp[2]
            elif y % 16 == 0 or sx % 16 == 0:
                tex[y][x] = ramp[4]
            elif hash01(x, y, seed) < 0.06:
                tex[y][x] = ramp[2]
    return tex


def flagstones(ramp):
    tex = _grid(ramp[2])
    for y in range(PERIOD):
        for x in range(PERIOD):
            stone = (x // 16, y // 16)
            u, v = x % 16, y % 16
            base = ramp[2] if hash01(*stone, 41) > 0.35 else ramp[1]
            if u == 15 or v == 15:
                c = ramp[0]
            elif u == 0 or v == 0:
                c = ramp[3]
            elif u == 14 or v == 14:
                c = ramp[1] if base == ramp[2] else ramp[0]
            else:
                c = base
                if hash01(x, y, 42) < 0.05:
                    c = ramp[1] if base == ramp[2] else ramp[2]
            tex[y][x] = c
    # a hairline crack across one stone
    for i in range(7):
        _put(tex, 19 + i, 4 + (i * i) // 8, ramp[0])
    return tex


def planks(ramp, vertical):
    tex = _grid(ramp[2])
    for y in range(PERIOD):
        for x in range(PERIOD):
            a, b = (x, y) if vertical else (y, x)
            plank = a // 6
            if a % 6 == 5:
                c = ramp[0]
            else:
                c = ramp[2] if hash01(plank, 51) > 0.4 else ramp[3]
                if a % 6 == 0:
                    c = ramp[3]
                if (b + plank * 7) % 16 == 3 and a % 6 == 2:
                    c = ramp[0]   # nail
                elif hash01(x, y, 52) < 0.06:
                    c = ramp[1]
            tex[y][x] = c
    return tex


def basalt():
    r = P.ARENA
    tex = _grid(r[0])
    for y in range(PERIOD):
        for x in range(PERIOD):
            col = x // 8
            u = x % 8
            c = r[1] if hash01(col, 61) > 0.5 else r[0]
            if u == 0:
                c = r[2]
            elif u == 7:
                c = P.INK_DEEP
            if (y + col * 11) % 32 == 0:
                c = P.INK_DEEP
            tex[y][x] = c
    return tex


def scorched():
    r = P.ARENA
    tex = _grid(r[0])
    for y in range(PERIOD):
        for x in range(PERIOD):
            n = value_noise(x, y, 71)
            c = r[1] if n > 0.55 else r[0]
            if hash01(x, y, 72) < 0.05:
                c = r[2]
            tex[y][x] = c
    # a faint glowing fissure
    for i in range(PERIOD):
        y = int(14 + 5 * math.sin(i * 2 * math.pi / PERIOD) + 2 * math.sin(i * 4 * math.pi / PERIOD))
        _put(tex, i, y, P.LAVA[1] if i % 5 else P.LAVA[2])
        _put(tex, i, y + 1, P.INK_DEEP)
    return tex


HEDGE = P.ramp(105, 0.55, 0.62, spread=0.11)

TEXTURES = {
    "grass": grass(),
    "dirt": dirt(),
    "water": water(),
    "canopy": clumps(P.LEAF, 9.5, CANOPY_CENTRES, 81),
    "hedge": clumps(HEDGE, 5.0, HEDGE_CENTRES, 82),
    "brick": bricks(P.BRICK, 91),
    "slab": slabs(P.ROCK, 92),
    "arena": flagstones(P.ARENA),
    "deck_h": planks(P.WOOD, True),
    "deck_v": planks(P.WOOD, False),
    "basalt": basalt(),
    "scorched": scorched(),
}


def sample(name, wx, wy):
    return TEXTURES[name][wy % PERIOD][wx % PERIOD]
