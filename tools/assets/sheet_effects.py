"""Small pictures drawn in 2-D: shadows, items, blow bursts, arrows, fireball, shock field, roar."""
import math

from tools.assets import palette as P
from tools.assets.raster import Canvas

SHADOW = 0x2A2438       # a dark, cool shadow; never the display's black


def _bayer(x, y):
    m = ((0, 8, 2, 10), (12, 4, 14, 6), (3, 11, 1, 9), (15, 7, 13, 5))
    return (m[y % 4][x % 4] + 0.5) / 16.0


def soft_ellipse(w, h, colour, density_edge=0.25):
    """A shadow: solid core fading to a sparse ordered dither at the rim."""
    c = Canvas(w, h)
    cx, cy, rx, ry = w / 2, h / 2, w / 2 - 0.5, h / 2 - 0.5
    for y in range(h):
        for x in range(w):
            d = math.hypot((x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry)
            if d > 1:
                continue
            density = 1.0 if d < 0.55 else 1.0 - (d - 0.55) / 0.45 * (1 - density_edge)
            if _bayer(x, y) < density:
                c.put(x, y, colour)
    return c


def shadow():                       # BMP/kake.bmp: 48 x 16
    return soft_ellipse(48, 16, SHADOW)


def dragon_shadow():                # bmp/boss01/d_kage.bmp: 260 x 80
    return soft_ellipse(260, 80, SHADOW, density_edge=0.15)


def _heart(c, cx, cy, size, ramp):
    for y in range(c.h):
        for x in range(c.w):
            u, v = (x + 0.5 - cx) / size, -(y + 0.5 - cy) / size
            if (u * u + v * v - 1) ** 3 - u * u * v ** 3 <= 0:
                light = -u * 0.6 + v * 0.8
                k = 3 if light > 0.5 else 2 if light > -0.2 else 1
                c.put(x, y, ramp[k])
    c.outline(P.OUTLINE)


def items():                        # BMP/item.bmp: 96 x 48, small heal and large heal
    sheet = Canvas(96, 48)
    small = Canvas(48, 48)
    _heart(small, 24, 25, 9.0, P.DRESS)
    small.put(20, 19, P.WHITE)
    small.put(21, 19, P.WHITE)
    small.put(20, 20, P.WHITE)
    big = Canvas(48, 48)
    for k in range(12):             # a ring of sparkles around the big heart
        a = k * math.pi / 6
        x, y = 24 + 21 * math.cos(a), 24 + 19 * math.sin(a)
        big.put(int(x), int(y), P.GOLD[3] if k % 2 else P.WHITE)
    _heart(big, 24, 25, 15.0, P.GOLD)
    for dx, dy in ((0, 0), (1, 0), (0, 1), (-1, 0), (0, -1)):
        big.put(17 + dx, 17 + dy, P.WHITE)
    sheet.blit(small, 0, 0)
    sheet.blit(big, 48, 0)
    return sheet


def burst(w, h):
    """An impact star for a brawler's blow (g_a1 48 x 32, g_a2 32 x 48)."""
    c = Canvas(w, h)
    cx, cy = w / 2, h / 2
    spikes = 7
    for y in range(h):
        for x in range(w):
            dx, dy = (x + 0.5 - cx) / (w / 2), (y + 0.5 - cy) / (h / 2)
            r = math.hypot(dx, dy)
            a = math.atan2(dy, dx)
            edge = 0.55 + 0.4 * abs(math.cos(a * spikes / 2)) ** 3
            if r < edge * 0.55:
                c.put(x, y, P.WHITE)
            elif r < edge * 0.8:
                c.put(x, y, P.GOLD[3])
            elif r < edge:
                c.put(x, y, P.FIRE[3] if (x + y) % 2 else P.GOLD[2])
    c.outline(P.FIRE[1])
    return c


def arrows():                       # bmp/Ya.bmp: four 12 x 12 cells: up, right, down, left
    sheet = Canvas(48, 12)
    base = Canvas(12, 12)           # pointing right
    for x in range(1, 9):
        base.put(x, 6, P.WOOD[3])
        base.put(x, 5, P.WOOD[2])
    for x, y0, y1 in ((8, 3, 8), (9, 4, 7), (10, 5, 6)):
        for y in range(y0, y1 + 1):
            base.put(x, y, P.STEEL[3] if y < 6 else P.STEEL[1])
    for x in (0, 1, 2):
        base.put(x, 3 + x, P.WHITE)
        base.put(x, 8 - x, P.DRESS_TRIM[1])
    base.outline(P.OUTLINE)
    rot = {1: base}
    rot[2] = _rotated(base, 1)
    rot[3] = base.mirrored()
    rot[0] = _rotated(base, 3)
    for d in range(4):
        sheet.blit(rot[d], 12 * d, 0)
    return sheet


def _rotated(c, quarter_turns):
    out = c
    for _ in range(quarter_turns):
        r = Canvas(out.h, out.w)
        for y in range(out.h):
            for x in range(out.w):
                r.put(out.h - 1 - y, x, out.get(x, y))
        out = r
    return out


def fireball():                     # BMP/boss01/dragon_fireball.BMP: 56 x 56
    c = Canvas(56, 56)
    for y in range(56):
        for x in range(56):
            dx, dy = x + 0.5 - 28, y + 0.5 - 28
            r = math.hypot(dx, dy)
            a = math.atan2(dy, dx)
            flame = 20 + 4 * math.sin(a * 5) + 2 * math.sin(a * 9 + 1)
            if r > flame:
                continue
            t = r / flame
            if t < 0.35:
                col = P.WHITE
            elif t < 0.55:
                col = P.LAVA[4]
            elif t < 0.8:
                col = P.LAVA[3] if (x * 3 + y) % 5 else P.LAVA[4]
            else:
                col = P.LAVA[2] if (x + y) % 2 else P.LAVA[1]
            c.put(x, y, col)
    for k in range(8):
        a = k * math.pi / 4 + 0.3
        c.put(int(28 + 25 * math.cos(a)), int(28 + 25 * math.sin(a)), P.LAVA[3])
    c.outline(P.LAVA[0])
    return c


def shock_field():                  # BMP/biribiri.bmp: 250 x 250
    c = Canvas(250, 250)
    cx = cy = 125
    for y in range(250):
        for x in range(250):
            r = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            if 118 < r < 123 and (x + y) % 2 == 0:
                c.put(x, y, P.ELECTRIC[3])
            elif 110 < r < 112 and (x * 3 + y) % 4 == 0:
                c.put(x, y, P.ELECTRIC[2])
    for k in range(12):             # bolts from the centre outward
        a = k * math.pi / 6 + 0.2
        x, y = float(cx), float(cy)
        r = 20.0
        while r < 118:
            step = 9.0
            jig = math.sin(r * 0.37 + k * 1.7) * 0.6
            nx, ny = cx + (r + step) * math.cos(a + jig * 0.25), cy + (r + step) * math.sin(a + jig * 0.25)
            c.line(x, y, nx, ny, P.WHITE if k % 3 else P.SPARK[3])
            c.line(x + 1, y, nx + 1, ny, P.ELECTRIC[2])
            x, y, r = nx, ny, r + step
    for k in range(40):
        a, r = k * 2.39996, 20 + (k * 37) % 95
        c.put(int(cx + r * math.cos(a)), int(cy + r * math.sin(a)), P.SPARK[4])
    return c


def roar():                         # bmp/boss01/sakebi.bmp: 160 x 80
    c = Canvas(160, 80)
    cx, cy = 80, 4
    for ring, colour in ((30, P.WHITE), (48, P.GOLD[3]), (66, P.FIRE[3])):
        for k in range(200):
            a = math.pi * 0.12 + k / 200 * math.pi * 0.76
            wobble = 3 * math.sin(k * 0.9)
            x, y = cx + (ring + wobble) * 1.15 * math.cos(a), cy + (ring + wobble) * 0.95 * math.sin(a)
            for t in (0, 1):
                c.put(int(x), int(y) + t, colour)
    for k in range(9):
        a = math.pi * 0.15 + k / 8 * math.pi * 0.7
        c.line(cx + 20 * math.cos(a), cy + 16 * math.sin(a), cx + 76 * math.cos(a), cy + 74 * math.sin(a),
               P.WHITE if k % 2 else P.GOLD[2])
    c.outline(P.FIRE[1])
    return c


def unused_dot():                   # BMP/en.BMP and BMP/en1.BMP: loaded, never shown
    c = Canvas(16, 16)
    c.ellipse(8, 8, 5, 5, P.GOLD[3])
    c.outline(P.OUTLINE)
    return c
