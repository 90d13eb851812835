"""The pictures of the showcase's moving-effect scenes: waves, drum, mirror and stretch, floor,
ripple, smear, heat haze, tunnel and stars.

Every function returns (width, height, pixels) with pixels 0xRRGGBB, rows top-down; black
(0x000000) is the colour key of the sprites. Only integer arithmetic and math's functions of
floats are used, so the output is the same on every run.
"""
import math


def _rgb(r, g, b):
    clamp = lambda v: 0 if v < 0 else 255 if v > 255 else int(v)
    return (clamp(r) << 16) | (clamp(g) << 8) | clamp(b)


def _mix(a, b, t):
    return _rgb(*(((a >> s) & 255) * (1 - t) + ((b >> s) & 255) * t for s in (16, 8, 0)))


def _inside(polygon, x, y):
    inside = False
    n = len(polygon)
    for k in range(n):
        (x1, y1), (x2, y2) = polygon[k], polygon[(k + 1) % n]
        if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
            inside = not inside
    return inside


def wave_flag(width=240, height=150):
    """A banner: a green field in a gold border, a cream diagonal band and a red rose."""
    rose = [(120 + 34 * math.cos(a * math.pi / 4) * (1 if a % 2 else 0.55),
             75 + 34 * math.sin(a * math.pi / 4) * (1 if a % 2 else 0.55)) for a in range(8)]
    pixels = []
    for y in range(height):
        for x in range(width):
            shade = 0.86 + 0.14 * math.sin(x * 0.05)
            if x < 8 or y < 8 or x >= width - 8 or y >= height - 8:
                c = 0xE0B040
            elif abs((x - 8) * 0.6 - (y - 8)) < 14:
                c = 0xF0E6C8
            else:
                c = 0x2A7A4A
            if _inside(rose, x + 0.5, y + 0.5):
                c = 0xC02838 if math.hypot(x - 120, y - 75) > 8 else 0xF0C040
            pixels.append(_rgb(((c >> 16) & 255) * shade, ((c >> 8) & 255) * shade, (c & 255) * shade))
    return width, height, pixels


def sky_tile(width=256, height=128):
    """A sky that repeats both ways: blue with soft clouds of a few sizes."""
    pixels = []
    for y in range(height):
        for x in range(width):
            a = 2 * math.pi * x / width
            b = 2 * math.pi * y / height
            cloud = (math.sin(a + 0.7 * math.sin(b)) * 0.5 + math.sin(3 * a + 2 * b + 1.3) * 0.3 +
                     math.cos(2 * b - a) * 0.35 + math.sin(5 * a - 3 * b) * 0.15)
            cloud = max(0.0, min(1.0, (cloud - 0.35) * 1.6))
            pixels.append(_mix(0x4A7FD0 + (y // 8), 0xF4F8FF, cloud))
    return width, height, pixels


def water_tile(width=64, height=32):
    """Water that repeats both ways: deep blue with bright crests."""
    pixels = []
    for y in range(height):
        for x in range(width):
            crest = math.sin(2 * math.pi * (x / width + y / height)) * math.cos(2 * math.pi * y / height)
            t = max(0.0, crest)
            pixels.append(_mix(0x103A78, 0xA0E0FF, t * t))
    return width, height, pixels


def drum_label(width=160, height=200):
    """A label that repeats from top to bottom: coloured bands with a row of diamonds each."""
    colours = [0xE04848, 0xF0B030, 0x40A860, 0x3070D0, 0x9050C0]
    pixels = []
    band = height // len(colours)
    for y in range(height):
        c = colours[y // band % len(colours)]
        for x in range(width):
            dy = abs(y % band - band / 2)
            dx = abs(x % 32 - 16)
            if dx + dy < 12:
                pixels.append(0xF8F4E8)
            elif y % band < 2:
                pixels.append(0x282828)
            else:
                pixels.append(c)
    return width, height, pixels


def mirror_knight(size=64):
    """An arrow pointing right with a pennant above it, on black: each mirror shows plainly."""
    pixels = []
    for y in range(size):
        for x in range(size):
            c = 0
            if 28 <= y < 36 and 6 <= x < 44:  # the shaft
                c = 0xC09060
            if 44 <= x < 60 and abs(y - 32) <= (60 - x) * 0.75:  # the head
                c = 0xE0E0F0
            if 8 <= x < 11 and 6 <= y < 30:  # the pole
                c = 0xA0A0A0
            if 11 <= x < 34 and 6 <= y < 20 and (y - 6) < (34 - x) * 0.6:  # the pennant
                c = 0xE03030
            if 2 <= x < 10 and 26 <= y < 38 and (x + y) % 3 == 0:  # the fletching
                c = 0x60C060
            pixels.append(c)
    return size, size, pixels


def floor_tiles(size=256):
    """Stone tiles with grout and a rosette in each, for the rotating floor."""
    pixels = []
    for y in range(size):
        for x in range(size):
            tx, ty = x % 64, y % 64
            if tx < 3 or ty < 3:
                pixels.append(0x3A3028)
                continue
            light = 0xC8B090 if ((x // 64) + (y // 64)) % 2 == 0 else 0x987858
            dx, dy = tx - 33, ty - 33
            r = math.hypot(dx, dy)
            if r < 18 and math.cos(6 * math.atan2(dy, dx)) > 0.3 - r / 40:
                light = 0x7A2C20 if light == 0xC8B090 else 0xE0D0A0
            grain = ((x * 7 + y * 13) % 17) - 8
            pixels.append(_rgb(((light >> 16) & 255) + grain, ((light >> 8) & 255) + grain,
                               (light & 255) + grain))
    return size, size, pixels


def pond(width=400, height=280):
    """A pond: water darkening to the far side, lily pads and a flower."""
    pads = [(80, 190, 34), (240, 110, 26), (320, 220, 38), (160, 60, 20), (50, 70, 16)]
    pixels = []
    for y in range(height):
        for x in range(width):
            c = _mix(0x60B0D8, 0x184878, y / height)
            for px, py, r in pads:
                dx, dy = x - px, (y - py) * 1.6
                if dx * dx + dy * dy < r * r and not (dx > 0 and abs(dy) < dx * 0.3):
                    c = _mix(0x2E8A3A, 0x70C050, (dx + r) / (2 * r))
            if (x - 240) ** 2 + ((y - 106) * 1.6) ** 2 < 90:
                c = 0xF070B0
            pixels.append(c)
    return width, height, pixels


def ship(width=96, height=40):
    """A small ship facing right, on black."""
    pixels = []
    for y in range(height):
        for x in range(width):
            c = 0
            dy = abs(y - 20)
            if 8 <= x < 86 and dy <= (86 - x) * 0.22 + 2 and dy < 12:  # the hull
                c = _mix(0xD8E0F0, 0x6070A0, dy / 12)
            if 40 <= x < 64 and 8 <= y < 16 and (x - 40) > (16 - y) * 1.5:  # the canopy
                c = 0x60C0F0
            if x < 12 and dy < 6:  # the exhaust
                c = _mix(0xFFF0A0, 0xFF6020, dy / 6)
            pixels.append(c)
    return width, height, pixels


def desert(width=800, height=600):
    """A desert road at noon: sky, sun, dunes and the road, for the heat haze."""
    pixels = []
    horizon = 300
    for y in range(height):
        for x in range(width):
            if y < horizon:
                c = _mix(0x3070C8, 0xE8E0C8, y / horizon)
                if (x - 600) ** 2 + (y - 110) ** 2 < 45 * 45:
                    c = 0xFFF4C0
                dune = horizon - 40 - 30 * math.sin(x * 0.011) - 14 * math.sin(x * 0.037 + 1.0)
                if y > dune:
                    c = _mix(0xD8A060, 0xB07840, (y - dune) / 80)
            else:
                c = _mix(0xC89058, 0xE0B070, (y - horizon) / (height - horizon))
                half = 30 + (y - horizon) * 1.3
                if abs(x - 400) < half:
                    c = _mix(0x6A6460, 0x3A3634, (y - horizon) / (height - horizon))
                    if abs(x - 400) < 3 + (y - horizon) * 0.02 and (y // 24) % 2 == 0:
                        c = 0xF0E8D0
            pixels.append(c)
    return width, height, pixels


def heat_map(width=800, height=600):
    """The haze's displacement: red from smooth waves (green 8 keeps every pixel non-black)."""
    pixels = []
    for y in range(height):
        a = 2 * math.pi * y / height
        for x in range(width):
            v = (math.sin(x * 0.045 + 3 * a) + math.sin(x * 0.013 - 2 * a) * 0.8 +
                 math.sin(6 * a + x * 0.004)) / 2.8
            pixels.append(_rgb(128 + 127 * v, 8, 0))
    return width, height, pixels


def tunnel_bricks(size=256):
    """Bricks whose colour changes along the depth, so that the tunnel's motion shows."""
    pixels = []
    for v in range(size):
        row = v // 16
        hue = 0.5 + 0.5 * math.sin(2 * math.pi * v / size)
        base = _mix(0xB04830, 0x3060B0, hue)
        for u in range(size):
            offset = 16 if row % 2 else 0
            if v % 16 < 2 or (u + offset) % 32 < 2:
                pixels.append(0x302820)
            else:
                grain = ((u * 5 + v * 11) % 13) - 6
                pixels.append(_rgb(((base >> 16) & 255) + grain, ((base >> 8) & 255) + grain,
                                   (base & 255) + grain))
    return size, size, pixels


def stars(size=16):
    """Four small stars side by side (white, gold, cyan, rose) on black."""
    colours = [0xFFFFFF, 0xFFD860, 0x80F0FF, 0xFF90C0]
    width = size * len(colours)
    pixels = []
    for y in range(size):
        for x in range(width):
            c = colours[x // size]
            dx, dy = x % size - size / 2 + 0.5, y - size / 2 + 0.5
            r = math.hypot(dx, dy)
            if r < 1.6:
                pixels.append(c)
            elif r < 3.2:
                pixels.append(_mix(0x000000, c, 0.55))
            else:
                pixels.append(0)
    return width, size, pixels


PICTURES = {
    "wave_flag.bmp": wave_flag,
    "sky_tile.bmp": sky_tile,
    "water_tile.bmp": water_tile,
    "drum_label.bmp": drum_label,
    "mirror_knight.bmp": mirror_knight,
    "floor_tiles.bmp": floor_tiles,
    "pond.bmp": pond,
    "ship.bmp": ship,
    "desert.bmp": desert,
    "heat_map.bmp": heat_map,
    "tunnel_bricks.bmp": tunnel_bricks,
    "stars.bmp": stars,
}
