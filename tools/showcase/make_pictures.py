"""Draws the showcase's own pictures into the shared cache folder and copies them into DIR:

    python3 -m tools.showcase.make_pictures --out DIR [--cache DIR]

Writes DIR/showcase/*.bmp and DIR/showcase/pack/*.bmp (24-bit BMPs; the pack pictures are what
the build converts into the showcase's picture pack). A picture is drawn again only when this
module (or a tools module it imports) changed; the output is the same, byte for byte, on every
run. A new picture is a function returning (width, height, pixels 0xRRGGBB rows top-down),
listed in PICTURES or PACK_PICTURES under its file name.
"""
import argparse
import math
import multiprocessing
import os
import sys

from tools.assets import image_io
from tools.cache import DEFAULT_FOLDER, Cache
from tools.showcase import motion_pictures

KEY = 0x000000  # the engine's default key colour: these pixels are transparent


def _channel(v):
    v = int(v)
    return 0 if v < 0 else 255 if v > 255 else v


def rgb(r, g, b):
    return (_channel(r) << 16) | (_channel(g) << 8) | _channel(b)


def ball(size=64):
    """A shaded blue ball on black (the key colour)."""
    pixels = []
    r = size / 2 - 2
    for y in range(size):
        for x in range(size):
            dx, dy = x - size / 2 + 0.5, y - size / 2 + 0.5
            if dx * dx + dy * dy >= r * r:
                pixels.append(0x000000)
                continue
            light = max(0.0, 1.0 - ((dx + r / 3) ** 2 + (dy + r / 3) ** 2) ** 0.5 / (1.6 * r))
            red, green, blue = int(40 + 180 * light), int(80 + 160 * light), int(160 + 95 * light)
            pixels.append((red << 16) | (green << 8) | blue)
    return size, size, pixels


def floor(size=64):
    """A dark checked floor tile."""
    pixels = [0x404850 if ((x // 16 + y // 16) & 1) else 0x283038
              for y in range(size) for x in range(size)]
    return size, size, pixels


def bayer(n):
    """The n x n ordered-dither matrix (n a power of two), values 0 … n*n - 1."""
    if n == 1:
        return [[0]]
    half = bayer(n // 2)
    return [[4 * half[y % (n // 2)][x % (n // 2)] + [[0, 2], [3, 1]][y // (n // 2)][x // (n // 2)]
             for x in range(n)] for y in range(n)]


BAYER8 = bayer(8)


def fade_strip():
    """Ten 64 x 48 frames side by side: frame k covers (k + 1) tenths of its pixels with a dark
    slate colour in an ordered dissolve; the rest is the key colour, through which the frame
    shows."""
    cover = rgb(16, 20, 28)
    pixels = []
    for y in range(48):
        for x in range(640):
            k = x // 64
            t = (BAYER8[y % 8][x % 8] + 0.5) / 64.0
            pixels.append(cover if t < (k + 1) / 10.0 else KEY)
    return 640, 48, pixels


def landscape(day):
    """An 800 x 600 landscape: a morning sky with a sun (day) or a night sky with a moon."""
    w, h = 800, 600
    sky_top, sky_low = ((70, 130, 210), (250, 200, 150)) if day else ((10, 14, 40), (40, 50, 100))
    hill_near, hill_far = ((60, 140, 70), (110, 170, 120)) if day else ((20, 40, 40), (35, 60, 70))
    orb = (610, 170, 70) if day else (190, 140, 46)
    pixels = []
    # The hills' edges depend on the column only.
    far_edges = [380 + 35 * math.sin(x / 90.0) + 15 * math.sin(x / 31.0) for x in range(w)]
    near_edges = [450 + 45 * math.sin(x / 140.0 + 1.3) + 10 * math.sin(x / 23.0) for x in range(w)]
    for y in range(h):
        f = y / (h * 0.75)
        sky = tuple(a + (b - a) * min(1.0, f) for a, b in zip(sky_top, sky_low))
        for x in range(w):
            far_edge, near_edge = far_edges[x], near_edges[x]
            if y > near_edge:
                shade = 1.0 - (y - near_edge) / 400.0
                pixels.append(rgb(*(c * shade for c in hill_near)))
            elif y > far_edge:
                pixels.append(rgb(*hill_far))
            else:
                dx, dy = x - orb[0], y - orb[1]
                d = math.hypot(dx, dy)
                if d < orb[2]:
                    pixels.append(rgb(255, 230, 120) if day else rgb(235, 235, 210))
                elif not day and ((x * 73856093) ^ (y * 19349663)) % 1301 == 0:
                    pixels.append(rgb(255, 255, 230))  # a star
                else:
                    glow = max(0.0, 1.0 - (d - orb[2]) / 160.0) * (0.5 if day else 0.25)
                    pixels.append(rgb(*(c + (255 - c) * glow for c in sky)))
    return w, h, pixels


# Digits 5 wide and 7 high, for the page's marks.
DIGITS = {
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
}


def put_number(pixels, width, text, left, top, scale, colour):
    for i, ch in enumerate(text):
        for row, bits in enumerate(DIGITS[ch]):
            for col, bit in enumerate(bits):
                if bit == "1":
                    for sy in range(scale):
                        for sx in range(scale):
                            x = left + (i * 6 + col) * scale + sx
                            y = top + row * scale + sy
                            pixels[y * width + x] = colour


PAGE_HEIGHT = 1600


def page():
    """The scroll page: 640 x 1600 (the width the background tiles always cover), a parchment
    column between x 80 and 560 with a mark and a coloured panel every 200 lines; outside the
    column the key colour lets the tiles show."""
    w, h = 640, PAGE_HEIGHT
    pixels = [KEY] * (w * h)
    panel_colours = [(200, 80, 70), (80, 150, 90), (70, 110, 190), (200, 160, 60)]
    parchment = {}  # colour by its base value
    for y in range(h):
        for x in range(80, 560):
            edge = min(x - 80, 559 - x)
            grain = ((x * 31 + y * 17) % 23) - 11
            base = 225 - max(0, 12 - edge) * 6 + grain
            if base not in parchment:
                parchment[base] = rgb(base, base - 18, base - 50)
            pixels[y * w + x] = parchment[base]
    for n in range(h // 200):
        top = n * 200 + 40
        r, g, b = panel_colours[n % 4]
        for y in range(top, top + 120):
            shade = 1.0 - 0.3 * (y - top) / 120.0
            colour = rgb(r * shade, g * shade, b * shade)
            for x in range(250, 530):
                pixels[y * w + x] = colour
        put_number(pixels, w, str(n * 200), 100, top + 40, 5, rgb(90, 60, 40))
    return w, h, pixels


def tile():
    """The 64 x 48 background tile under the page: a diagonal weave in muted teal."""
    pixels = []
    for y in range(48):
        for x in range(64):
            band = ((x + y) // 8 + (x - y + 48) // 8) % 2
            pixels.append(rgb(40, 90, 100) if band else rgb(30, 70, 84))
    return 64, 48, pixels


def stick():
    """The joystick scene's 16 x 16 stick knob, red on the key colour."""
    pixels = []
    for y in range(16):
        for x in range(16):
            d = math.hypot(x - 7.5, y - 7.5)
            pixels.append(KEY if d > 7.5 else rgb(230 - d * 12, 60, 50))
    return 16, 16, pixels


def pad_frame():
    """A 128 x 128 square outline with centre cross-hairs and the dead band of a centred stick
    (a quarter to three quarters of the range): where the stick moves."""
    pixels = []
    for y in range(128):
        for x in range(128):
            edge = x in (0, 1, 126, 127) or y in (0, 1, 126, 127)
            band = (32 <= x <= 96 and y in (32, 96)) or (32 <= y <= 96 and x in (32, 96))
            cross = (x == 64 or y == 64) and not edge
            pixels.append(rgb(200, 200, 210) if edge else rgb(90, 90, 110) if band or cross else
                          rgb(24, 26, 34))
    return 128, 128, pixels


def lamps():
    """Two 16 x 16 lamps side by side: off (dim) and on (lit)."""
    pixels = []
    for y in range(16):
        for x in range(32):
            d = math.hypot(x % 16 - 7.5, y - 7.5)
            if d > 7.5:
                pixels.append(KEY)
            elif x < 16:
                pixels.append(rgb(60, 60, 70))
            else:
                pixels.append(rgb(255 - d * 10, 220 - d * 10, 80))
    return 32, 16, pixels


def cover():
    """The pack's cover picture (表紙): 160 x 120, a framed title card."""
    pixels = []
    for y in range(120):
        for x in range(160):
            edge = min(x, y, 159 - x, 119 - y)
            if edge < 4:
                pixels.append(rgb(180, 140, 60))
            else:
                t = y / 120.0
                pixels.append(rgb(120 - 60 * t, 40 + 30 * t, 90 + 80 * t))
    put_number(pixels, 160, "2006", 32, 46, 4, rgb(250, 230, 180))
    return 160, 120, pixels


def gem(colour):
    """A 48 x 48 cut gem of the given colour on the key colour."""
    def draw():
        pixels = []
        for y in range(48):
            for x in range(48):
                dx, dy = abs(x - 23.5), abs(y - 23.5)
                if dx + dy > 22:
                    pixels.append(KEY)
                    continue
                facet = 1.0 if (x < 24) == (y < 24) else 0.7
                light = facet * (1.0 - (dx + dy) / 40.0) + 0.2
                pixels.append(rgb(*(c * light for c in colour)))
        return 48, 48, pixels
    return draw


def shades():
    """A 256 x 32 strip of the darkest greys, (2, 2, 2) to (14, 14, 14) in bands 32 wide: none is
    black, so the pack keeps every one of them opaque (the first three, whose five-bit values are
    all 0, as blue 1); the pure black band at the right end is the key."""
    pixels = []
    for y in range(32):
        for x in range(256):
            v = x // 32 * 2 + 2  # 2, 4, … 14
            pixels.append(KEY if x >= 224 else rgb(v, v, v))
    return 256, 32, pixels


def story_backdrop(width=800, height=600):
    """A dusk sky with stars over dark hills, and a framed text window along the bottom."""
    def mix(a, b, t):
        return tuple(int(a[i] + (b[i] - a[i]) * t + 0.5) for i in range(3))

    top, middle, low = (14, 18, 52), (70, 44, 96), (196, 112, 84)
    hill, near = (34, 24, 52), (22, 16, 36)
    seed = 12345
    stars = set()
    for _ in range(140):
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        x = seed % width
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        stars.add((x, seed % 260))
    window = (32, 392, 768, 572)
    pixels = []
    # The hills' edges depend on the column only, the window's fill on the row only.
    fars = [318 + 22 * math.sin(x / 97.0) + 9 * math.sin(x / 31.0 + 1.3) for x in range(width)]
    closes = [352 + 16 * math.sin(x / 61.0 + 2.1) + 6 * math.sin(x / 19.0) for x in range(width)]
    for y in range(height):
        t = y / 360.0
        sky = mix(top, middle, t / 0.6) if t < 0.6 else mix(middle, low, min(1.0, (t - 0.6) / 0.4))
        fill = None
        for x in range(width):
            far, close = fars[x], closes[x]
            c = sky
            if (x, y) in stars:
                c = (236, 232, 210)
            if y >= far:
                c = hill
            if y >= close:
                c = near
            left, upper, right, lower = window
            if left <= x < right and upper <= y < lower:
                edge = min(x - left, right - 1 - x, y - upper, lower - 1 - y)
                if edge == 0:
                    c = (8, 8, 20)
                elif edge in (2, 3):
                    c = (216, 176, 96)
                elif edge == 5:
                    c = (120, 96, 56)
                else:
                    if fill is None:
                        fill = mix((24, 32, 76), (12, 16, 44), (y - upper) / (lower - upper))
                    c = fill
            pixels.append(rgb(*c))
    return width, height, pixels


def quarter_tiles(size=64):
    """A bright tile of four coloured quarters with a light seam, for the effects to work over."""
    quarters = [(0xC04040, 0x40A040), (0x4060C0, 0xC0A030)]
    pixels = []
    for y in range(size):
        for x in range(size):
            base = quarters[y * 2 // size][x * 2 // size]
            if x % (size // 2) == 0 or y % (size // 2) == 0:
                base = 0xE0E0E0
            shade = (x + y) * 48 // (2 * size)
            r, g, b = (base >> 16) & 255, (base >> 8) & 255, base & 255
            pixels.append((min(255, r + shade) << 16) | (min(255, g + shade) << 8) | min(255, b + shade))
    return size, size, pixels


def rainbow_star(size=128):
    """A five-pointed star in rainbow colours with a white rim, on black (the key colour)."""
    pixels = []
    c = size / 2
    for y in range(size):
        for x in range(size):
            dx, dy = x - c + 0.5, y - c + 0.5
            r = math.hypot(dx, dy)
            a = math.atan2(dy, dx)
            # The star's outline: radius between the inner and the outer one by the angle.
            spike = abs(((a + math.pi / 2) * 5 / (2 * math.pi)) % 1 - 0.5) * 2
            edge = c * (0.42 + 0.55 * (1 - spike))
            if r >= edge:
                pixels.append(0x000000)
                continue
            if r >= edge - 3:
                pixels.append(0xF0F0F0)
                continue
            hue = (a / (2 * math.pi) + 0.5) * 6
            k = int(hue) % 6
            f = hue - int(hue)
            light = 0.55 + 0.45 * (1 - r / edge)
            rgb = [(1, f, 0), (1 - f, 1, 0), (0, 1, f), (0, 1 - f, 1), (f, 0, 1), (1, 0, 1 - f)][k]
            red, green, blue = (int(40 + 215 * v * light) for v in rgb)
            pixels.append((red << 16) | (green << 8) | blue)
    return size, size, pixels


def ember(size=24):
    """A soft yellow-to-red blob on black: one ember of the rising-blur flames."""
    pixels = []
    c = size / 2
    for y in range(size):
        for x in range(size):
            d = (((x - c + 0.5) ** 2 + (y - c + 0.5) ** 2) ** 0.5) / c
            if d >= 1:
                pixels.append(0x000000)
                continue
            t = 1 - d
            red, green, blue = 255, int(40 + 215 * t * t), int(60 * t * t * t)
            pixels.append((red << 16) | (green << 8) | blue)
    return size, size, pixels


def meter(width=760, height=16):
    """A level bar, green to yellow to red from left to right; drawn cut to the level shown."""
    pixels = []
    for y in range(height):
        shade = 1.0 - abs(y - height / 2 + 0.5) / height
        for x in range(width):
            f = x / (width - 1)
            red = int(255 * min(1.0, 2 * f) * shade)
            green = int(255 * min(1.0, 2 * (1 - f)) * shade)
            pixels.append((max(red, 8) << 16) | (max(green, 8) << 8) | 24)
    return width, height, pixels


def groove(width=760, height=16):
    """The dark slot a meter or a cursor runs in, with a lighter rim."""
    pixels = []
    for y in range(height):
        for x in range(width):
            rim = y in (0, height - 1) or x in (0, width - 1)
            pixels.append(0x606870 if rim else 0x181C20)
    return width, height, pixels


def knob(width=12, height=24):
    """A white pointer for pans and cursors, on the black key colour."""
    pixels = []
    for y in range(height):
        for x in range(width):
            inside = abs(x - width / 2 + 0.5) <= (width / 2) * (1 - y / (height * 1.6))
            pixels.append(0xF0F0E0 if inside else 0x000000)
    return width, height, pixels


PICTURES = {
    "ball.bmp": ball,
    "floor.bmp": floor,
    "fade.bmp": fade_strip,
    "day.bmp": lambda: landscape(True),
    "night.bmp": lambda: landscape(False),
    "page.bmp": page,
    "tile.bmp": tile,
    "stick.bmp": stick,
    "pad_frame.bmp": pad_frame,
    "lamps.bmp": lamps,
    "story_backdrop.bmp": story_backdrop,
    "tiles.bmp": quarter_tiles,
    "star.bmp": rainbow_star,
    "flame.bmp": ember,
    "meter.bmp": meter,
    "groove.bmp": groove,
    "knob.bmp": knob,
}

PACK_PICTURES = {
    "表紙.bmp": cover,
    "gem_red.bmp": gem((230, 60, 70)),
    "gem_green.bmp": gem((70, 200, 100)),
    "gem_blue.bmp": gem((80, 120, 240)),
    "shades.bmp": shades,
}
PICTURES.update(motion_pictures.PICTURES)


def _all_pictures():
    """(output name, drawing function) of every picture, in order."""
    return [("showcase/" + name, draw) for name, draw in PICTURES.items()] + \
        [("showcase/pack/" + name, draw) for name, draw in PACK_PICTURES.items()]


def _draw(index):
    """The BMP bytes of picture `index` (run in a worker process)."""
    return image_io.bmp_bytes(*_all_pictures()[index][1]())


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", required=True)
    ap.add_argument("--cache", default=DEFAULT_FOLDER, help="cache folder shared by the build trees")
    ap.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 1), help="worker processes")
    args = ap.parse_args()
    pictures = _all_pictures()
    with Cache(args.cache, tool="showcase") as cache:
        keys = [cache.key(modules=[__spec__.name], extra=output) for output, _ in pictures]
        stale = [i for i, (output, _) in enumerate(pictures) if cache.stale(output, keys[i], [output])]
        if stale:
            # The pictures are drawn side by side; workers are forked with this module loaded.
            with multiprocessing.get_context("fork").Pool(max(1, min(args.jobs, len(stale)))) as pool:
                for i, data in zip(stale, pool.map(_draw, stale)):
                    cache.write_atomic(pictures[i][0], data)
                    cache.made(pictures[i][0], keys[i])
        cache.install([output for output, _ in pictures], args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
