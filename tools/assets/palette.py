"""The game's one palette: hue-shifted ramps (shadows lean violet, lights lean warm)."""
import colorsys

MAGENTA = 0xFF00FF   # background of the pictures keyed on their top-left pixel
BLACK = 0x000000     # background of the pictures keyed on black
OUTLINE = 0x2A1838   # the darkest ink: plum, safely above the display's black
INK_DEEP = 0x140E1C


def rgb(r, g, b):
    return (int(r) << 16) | (int(g) << 8) | int(b)


def channels(c):
    return (c >> 16) & 255, (c >> 8) & 255, c & 255


def _hsv(h, s, v):
    r, g, b = colorsys.hsv_to_rgb((h % 360) / 360.0, max(0.0, min(1.0, s)), max(0.0, min(1.0, v)))
    return rgb(round(r * 255), round(g * 255), round(b * 255))


def _shift_hue(h, target, amount):
    d = ((target - h + 540) % 360) - 180
    step = max(-amount, min(amount, d))
    return h + step


def ramp(hue, sat, val, steps=5, spread=0.15):
    """Colours from dark to light around (hue, sat, val) at the middle step."""
    mid = steps // 2
    out = []
    for i in range(steps):
        k = i - mid
        h = _shift_hue(hue, 255 if k < 0 else 50, abs(k) * 9)
        s = sat + (0.06 * -k if k < 0 else -0.10 * k)
        v = val + spread * k
        out.append(_hsv(h, s, v))
    return out


# Named ramps, index 0 darkest.
SKIN = ramp(22, 0.30, 0.93, spread=0.10)
HAIR = ramp(42, 0.70, 0.92, spread=0.13)        # golden
DRESS = ramp(335, 0.55, 0.90, spread=0.13)      # rose pink
DRESS_TRIM = ramp(45, 0.15, 0.97, spread=0.08)  # cream lace
GOLD = ramp(45, 0.80, 0.90, spread=0.14)
GEM = ramp(190, 0.70, 0.85)
SHOE = ramp(345, 0.65, 0.55)
EYE = ramp(250, 0.55, 0.35, spread=0.12)
PARASOL = ramp(300, 0.25, 0.92, spread=0.10)

FIRE = ramp(18, 0.90, 0.90, spread=0.12)        # damenzu 0: ember red-orange
STONE_PUP = ramp(165, 0.45, 0.62)               # damenzu 1: mossy teal
SPARK = ramp(52, 0.85, 0.95, spread=0.12)       # electric yellow
WOOL = ramp(235, 0.16, 0.90, spread=0.09)       # damenzu 2: storm-cloud wool
WOOL_FACE = ramp(230, 0.45, 0.45, spread=0.12)
ELECTRIC = ramp(195, 0.60, 0.98, spread=0.10)   # electric blue-white

GOBLIN = ramp(100, 0.55, 0.62)                  # brawler skin
GOBLIN_CLOTH = ramp(10, 0.70, 0.62)             # brawler red bandana
PROWLER = ramp(275, 0.45, 0.55)                 # prowler violet
PROWLER_GLOW = ramp(170, 0.80, 0.95)
ARCHER = ramp(30, 0.50, 0.58)                   # archer leather brown
ARCHER_HOOD = ramp(130, 0.45, 0.45)             # archer green hood
WOOD = ramp(28, 0.55, 0.60)
STEEL = ramp(215, 0.28, 0.62, spread=0.13)      # sentry armour
SHIELD = ramp(220, 0.60, 0.55)

DRAGON = ramp(352, 0.78, 0.52, spread=0.14)     # crimson dragon
DRAGON_BELLY = ramp(32, 0.50, 0.80, spread=0.12)
WING = ramp(338, 0.55, 0.42, spread=0.12)
HORN = ramp(40, 0.15, 0.85, spread=0.12)

GRASS = ramp(98, 0.55, 0.62, spread=0.09)
DIRT = ramp(35, 0.40, 0.78, spread=0.08)
WATER = ramp(205, 0.60, 0.78, spread=0.09)
ROCK = ramp(230, 0.12, 0.62, spread=0.11)
BRICK = ramp(25, 0.20, 0.66, spread=0.10)
LEAF = ramp(140, 0.62, 0.40, spread=0.11)
BARK = ramp(25, 0.50, 0.45, spread=0.10)
FLOWER_A = ramp(340, 0.50, 0.95)
FLOWER_B = ramp(50, 0.65, 0.98)
FLOWER_C = ramp(200, 0.40, 0.98)
ARENA = ramp(250, 0.18, 0.55, spread=0.09)
LAVA = ramp(15, 0.90, 0.95)
WHITE = 0xFFF8F0
