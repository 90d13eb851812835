"""The princess, 96 x 96 cells: rows are her eight facings and the defeat row.

Columns 0-1 stand, 2-5 walk (shown 2 3 4 5 4 3 ...), 6-8 the parasol swing whose last cell
strikes at her right-hand side, 11 recoil. Defeat row: 0-1 dazed, 2-3 falling, 4-5 fallen.
"""
import math

from tools.assets import palette as P
from tools.assets.raster import Canvas
from tools.assets.sculpt import Material, Scene, mat_mul, rot_x, rot_z

CELL = 96
FEET = (48, 68)
# facing as (x, y) on the ground, y pointing away from the viewer
FACINGS = [(0, -1), (1, 0), (0, 1), (-1, 0), (0.7071, -0.7071), (0.7071, 0.7071),
           (-0.7071, -0.7071), (-0.7071, 0.7071)]

SKIN = Material(P.SKIN)
HAIR = Material(P.HAIR)
DRESS = Material(P.DRESS)
TRIM = Material(P.DRESS_TRIM)
GOLD = Material(P.GOLD, bias=0.1)
GEM = Material(P.GEM, mode="glow")
SHOE = Material(P.SHOE)
EYE = Material(P.EYE, mode="flat")
SHINE = Material([P.WHITE] * 5, mode="flat")
BLUSH = Material([P.DRESS[3]] * 5, mode="flat")
MOUTH = Material([P.SHOE[1]] * 5, mode="flat")
PARASOL = Material(P.PARASOL)
HANDLE = Material(P.WOOD)
TRAIL = Material([P.PARASOL[3], P.WHITE, P.WHITE, P.WHITE, P.WHITE], mode="flat")
TRAIL_FAINT = Material([P.PARASOL[2], P.PARASOL[3], P.PARASOL[3], P.PARASOL[3], P.PARASOL[3]], mode="flat")


def _add(a, b, k=1.0):
    return (a[0] + b[0] * k, a[1] + b[1] * k, a[2] + b[2] * k)


def _parasol(sc, grip, direction, trail_from=None):
    """A closed parasol held at grip, pointing along direction (local frame)."""
    d = direction
    n = math.sqrt(sum(v * v for v in d))
    d = tuple(v / n for v in d)
    sc.tube(_add(grip, d, -3.0), _add(grip, d, 5.0), 1.1, 1.1, HANDLE, part=5)
    sc.sphere(_add(grip, d, -4.0), 1.8, HANDLE, part=5)
    sc.tube(_add(grip, d, 6.0), _add(grip, d, 28.0), 3.6, 1.0, PARASOL, part=5)
    sc.sphere(_add(grip, d, 7.0), 2.2, TRIM, part=5)
    sc.tube(_add(grip, d, 28.0), _add(grip, d, 31.0), 0.8, 0.6, GOLD, part=5)
    if trail_from is not None:
        _swoosh(sc, grip, trail_from, d)


def _swoosh(sc, grip, start_dir, end_dir, steps=7):
    """A crescent behind the parasol's tip, swept from start_dir to end_dir."""
    def lerp_dir(t):
        v = tuple(start_dir[k] + (end_dir[k] - start_dir[k]) * t for k in range(3))
        n = math.sqrt(sum(c * c for c in v))
        return tuple(c / n for c in v)
    prev = None
    for i in range(steps + 1):
        t = i / steps
        d = lerp_dir(t)
        inner, outer = _add(grip, d, 24.0 + 3.0 * t), _add(grip, d, 31.0)
        if prev:
            mat = TRAIL if i > steps // 3 else TRAIL_FAINT
            sc.quad(prev[0], prev[1], outer, inner, mat, part=6)
        prev = (inner, outer)


def _face(sc, mood):
    for side in (-1, 1):
        if mood == "closed":
            sc.ellipsoid((side * 5.0, 13.2, 46.5), (2.0, 0.8, 0.7), EYE, part=2)
        else:
            sc.ellipsoid((side * 5.0, 12.9, 47.0), (1.7, 1.0, 2.8), EYE, part=2)
            sc.sphere((side * 5.0 - 0.6, 13.6, 48.2), 0.75, SHINE, part=2)
        sc.ellipsoid((side * 8.2, 11.4, 43.0), (2.0, 0.6, 1.1), BLUSH, part=2)
    if mood == "ouch":
        sc.ellipsoid((0.0, 13.4, 41.5), (1.4, 0.6, 1.3), MOUTH, part=2)
    else:
        sc.ellipsoid((0.0, 13.6, 42.0), (1.3, 0.5, 0.6), MOUTH, part=2)


def build_figure(sc, stride=0.0, bob=0.0, arms=None, mood="open", sway=0.0):
    """The princess in her own frame: x her right, y forward, z up, feet at the origin."""
    lift = bob
    for side in (-1, 1):
        foot_y = stride * 8.0 * side
        foot_z = 2.6 + max(0.0, stride * side) * 2.0
        sc.ellipsoid((side * 4.5, foot_y + 2.0, foot_z), (3.4, 5.0, 2.8), SHOE, part=1)
        sc.tube((side * 4.0, foot_y, 5.0), (side * 3.0, 0.0, 14.0), 2.0, 2.4, TRIM, part=1)
    sc.ellipsoid((0.0, 0.0, 9.5 + lift), (14.5 + sway, 12.5, 5.0), DRESS, part=3)
    sc.ellipsoid((0.0, 0.0, 6.6 + lift), (15.0 + sway, 13.0, 2.2), TRIM, part=3)
    sc.ellipsoid((0.0, 0.0, 14.0 + lift), (13.5, 11.5, 8.5), DRESS, part=3)
    sc.ellipsoid((0.0, 0.0, 21.0 + lift), (9.5, 8.0, 6.0), DRESS, part=3)
    sc.ellipsoid((0.0, 0.0, 28.0 + lift), (7.5, 6.0, 7.0), DRESS, part=3)
    sc.ellipsoid((0.0, 3.0, 31.0 + lift), (5.5, 3.5, 3.0), TRIM, part=3)
    sc.sphere((0.0, 5.6, 29.5 + lift), 1.6, GEM, part=3)
    for side in (-1, 1):   # bow at the back
        sc.ellipsoid((side * 4.5, -7.0, 24.5 + lift), (4.0, 2.0, 3.0), TRIM, part=3)
    sc.sphere((0.0, 0.0, 35.0 + lift), 3.0, SKIN, part=2)
    # head and hair
    h = lift
    sc.sphere((0.0, 0.0, 48.0 + h), 14.0, SKIN, part=2)
    sc.ellipsoid((0.0, -3.6, 50.5 + h), (14.8, 13.6, 15.0), HAIR, part=4)
    sc.ellipsoid((0.0, 8.0, 57.5 + h), (13.5, 6.0, 5.0), HAIR, part=4)
    sc.ellipsoid((0.0, -9.0, 38.0 + h), (12.5, 6.0, 16.0), HAIR, part=4)
    for side in (-1, 1):
        sc.ellipsoid((side * 12.0, -3.0, 39.0 + h), (3.8, 4.2, 8.0), HAIR, part=4)
        sc.sphere((side * 12.2, -2.5, 31.5 + h), 3.6, HAIR, part=4)
    _face(sc, mood)
    # crown
    for k in range(10):
        a = k * 2 * math.pi / 10
        sc.sphere((6.0 * math.cos(a), 1.0 + 5.0 * math.sin(a), 63.5 + h), 1.7, GOLD, part=7)
    for k in range(5):
        a = k * 2 * math.pi / 5 + math.pi / 2
        sc.tube((6.0 * math.cos(a), 1.0 + 5.0 * math.sin(a), 64.0 + h),
                (6.0 * math.cos(a), 1.0 + 5.0 * math.sin(a), 68.5 + h), 1.4, 0.8, GOLD, part=7)
    sc.sphere((0.0, 6.5, 64.5 + h), 1.6, GEM, part=7)
    # arms: (hand position) per side; sleeves at the shoulders
    arms = arms or {}
    for side in (-1, 1):
        shoulder = (side * 8.5, 0.0, 31.0 + lift)
        hand = arms.get(side, (side * 11.0, 2.0, 21.0 + lift))
        sc.sphere(shoulder, 4.6, TRIM, part=8 + side)
        sc.tube(shoulder, hand, 2.4, 2.1, SKIN, part=8 + side)
        sc.sphere(hand, 2.6, SKIN, part=8 + side)


def render_cell(facing, tilt=0.0, lift=0.0, pitch=30.0, **pose):
    fx, fy = facing
    sc = Scene(pitch)
    theta = math.atan2(-fx, fy)
    sc.transform(mat_mul(rot_z(theta), rot_x(tilt)), (0.0, 0.0, lift))
    parasol = pose.pop("parasol", None)
    build_figure(sc, **pose)
    if parasol:
        _parasol(sc, *parasol)
    return sc.render(CELL, CELL, FEET, outline=P.OUTLINE)


WALK = (-1.0, -0.35, 0.35, 1.0)
REST_PARASOL = ((10.5, 1.5, 24.0), (0.25, -0.55, 0.8))


def _cells_for(facing):
    cells = {}
    for col, bob in ((0, 0.0), (1, -0.8)):
        cells[col] = render_cell(facing, bob=bob, parasol=REST_PARASOL,
                                 arms={1: (10.5, 1.5, 24.0 + bob)})
    for i, s in enumerate(WALK):
        bob = -0.8 if abs(s) > 0.5 else 0.0
        left_hand = (-11.0, 2.0 - 4.0 * s, 21.5 + bob)
        cells[2 + i] = render_cell(facing, stride=s, bob=bob, parasol=REST_PARASOL,
                                   arms={1: (10.5, 1.5, 24.0 + bob), -1: left_hand})
    swing = [((11.0, -6.0, 34.0), (0.3, -0.9, 0.45), None),
             ((13.0, -1.0, 26.0), (0.95, -0.35, 0.12), (0.45, -0.85, 0.35)),
             ((12.0, 6.0, 21.0), (0.75, 0.65, -0.12), (0.98, -0.2, 0.05))]
    for i, (grip, direction, trail) in enumerate(swing):
        pose = {"arms": {1: grip, -1: (-11.0, 4.0 + 3 * i, 23.0)}}
        cells[6 + i] = render_cell(facing, parasol=(grip, direction, trail), **pose)
    cells[11] = render_cell(facing, tilt=0.22, mood="ouch",
                            arms={1: (13.0, -2.0, 38.0), -1: (-13.0, -2.0, 38.0)},
                            parasol=((13.0, -2.0, 38.0), (0.4, -0.5, 0.75)))
    return cells


def _defeat_cells():
    down = FACINGS[0]
    cells = {}
    for col, sway in ((0, -0.12), (1, 0.12)):
        sc = Scene(30.0)
        sc.transform(_sway(sway), (0.0, 0.0, 0.0))
        build_figure(sc, mood="closed", arms={1: (11.0, 3.0, 18.0), -1: (-11.0, 3.0, 18.0)})
        cells[col] = _with_stars(sc.render(CELL, CELL, FEET, outline=P.OUTLINE), col)
    cells[2] = render_cell(down, tilt=0.45, lift=-4.0, mood="closed",
                           arms={1: (13.0, 2.0, 30.0), -1: (-13.0, 2.0, 30.0)})
    cells[3] = render_cell(down, tilt=1.0, lift=2.0, mood="closed",
                           arms={1: (15.0, 0.0, 40.0), -1: (-15.0, 0.0, 40.0)})
    for col in (4, 5):
        c = render_cell(down, tilt=1.45, lift=13.0, mood="closed", pitch=30.0,
                        arms={1: (16.0, 0.0, 36.0), -1: (-16.0, 0.0, 36.0)})
        cells[col] = _with_stars(c, col, y=20)
    return cells


def _sway(a):
    c, s = math.cos(a), math.sin(a)
    return ((c, 0.0, s), (0.0, 1.0, 0.0), (-s, 0.0, c))


def _with_stars(canvas, phase, y=8):
    for k in range(3):
        a = phase * 0.9 + k * 2 * math.pi / 3
        x, yy = 48 + 16 * math.cos(a), y + 5 * math.sin(a)
        _star(canvas, int(x), int(yy))
    return canvas


def _star(canvas, x, y):
    for dx, dy, c in ((0, 0, P.WHITE), (1, 0, P.GOLD[3]), (-1, 0, P.GOLD[3]), (0, 1, P.GOLD[3]),
                      (0, -1, P.GOLD[3]), (2, 0, P.GOLD[1]), (-2, 0, P.GOLD[1]), (0, 2, P.GOLD[1]),
                      (0, -2, P.GOLD[1])):
        canvas.put(x + dx, y + dy, c)


# The sheet is drawn in nine parts, one per row (the eight facings, then the defeat), which can
# be drawn side by side and then put together.
PARTS = len(FACINGS) + 1


def build_part(row):
    """The cells of one row, {column: cell}."""
    return _cells_for(FACINGS[row]) if row < len(FACINGS) else _defeat_cells()


def assemble(rows):
    sheet = Canvas(CELL * 12, CELL * 9)
    for row, cells in enumerate(rows):
        for col, cell in cells.items():
            sheet.blit(cell, col * CELL, row * CELL)
    return sheet


def build():
    return assemble([build_part(row) for row in range(PARTS)])
