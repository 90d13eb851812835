"""The four enemy kinds, 48 x 48 cells; rows 0-3 face down, left, right, up; row 4 shocked.

Brawler: a stocky green goblin with big fists (columns 0 stand, 1-3 walk, 4-6 blow).
Prowler: a violet shadow-cat with glowing eyes (same columns; its swipe is harmless).
Archer: a hooded bowman (0-1 idle, 1-4 drawing and loosing).
Sentry: an armoured guard behind a tower shield (row 0: two breathing cells).
Row 4: shocked pictures (0 and 2 front, 1 knocked back, 3-4 from behind) and, for archers
and sentries, two shocked cells.
"""
import math

from tools.assets import palette as P
from tools.assets.raster import Canvas
from tools.assets.sculpt import Material, Scene, mat_mul, rot_x, rot_z

CELL = 48
FEET = (24, 40)
ROWS = [(0, -1), (-1, 0), (1, 0), (0, 1)]

EYE = Material(P.EYE, mode="flat")
WHITE = Material([P.WHITE] * 5, mode="flat")
ZAP = Material(P.ELECTRIC, mode="lit", bias=0.25)
ZAP_DARK = Material([P.EYE[1]] * 5, mode="flat")


def _eyes(sc, y, z, spread, mat=EYE, size=(1.4, 0.8, 1.8)):
    for side in (-1, 1):
        sc.ellipsoid((side * spread, y, z), size, mat, part=2)


def brawler(sc, stride=0.0, bob=0.0, punch=None, m=None):
    skin, cloth = m or (Material(P.GOBLIN), Material(P.GOBLIN_CLOTH))
    belt = Material(P.WOOD)
    for side in (-1, 1):
        fy = stride * 4.0 * side
        sc.ellipsoid((side * 5.0, fy + 1.0, 2.5 + max(0.0, stride * side) * 2), (3.2, 4.0, 2.6), skin, part=1)
    sc.ellipsoid((0.0, 0.0, 11.0 + bob), (9.5, 8.0, 8.0), skin, part=2)
    sc.ellipsoid((0.0, 0.0, 8.0 + bob), (9.8, 8.3, 3.5), cloth, part=2)
    sc.ellipsoid((0.0, 0.0, 10.6 + bob), (9.9, 8.4, 1.0), belt, part=2)
    hz = 22.0 + bob
    sc.sphere((0.0, 1.0, hz), 8.5, skin, part=3)
    sc.ellipsoid((0.0, 0.0, hz + 4.0), (8.8, 8.0, 4.5), cloth, part=3)          # bandana
    sc.ellipsoid((0.0, -8.0, hz + 2.0), (2.0, 3.0, 1.5), cloth, part=3)         # its knot
    for side in (-1, 1):
        sc.tube((side * 7.0, 0.0, hz), (side * 14.0, -2.0, hz + 3.0), 2.6, 0.9, skin, part=3)  # ears
    sc.ellipsoid((0.0, 8.8, hz - 2.0), (2.2, 1.8, 2.0), skin, part=3)            # nose
    _eyes(sc, 8.2, hz + 0.8, 3.6)
    sc.ellipsoid((0.0, 8.4, hz - 5.0), (3.5, 0.8, 0.8), Material([P.GOBLIN_CLOTH[0]] * 5, mode="flat"), part=3)
    for side in (-1, 1):
        shoulder = (side * 9.5, 0.0, 15.0 + bob)
        fist = (side * 11.0, 3.0, 7.0 + bob)
        if punch is not None and side == 1:
            fist = ((side * 12.0, -6.0, 14.0), (side * 7.0, 10.0, 14.0), (side * 4.0, 18.0, 13.0))[punch]
        elif punch is not None:
            fist = (side * 10.0, 6.0, 12.0)
        sc.tube(shoulder, fist, 3.0, 2.8, skin, part=4 + side)
        sc.sphere(fist, 4.6, skin, part=4 + side)


def prowler(sc, stride=0.0, bob=0.0, punch=None, m=None):
    fur, glow = m or (Material(P.PROWLER), Material(P.PROWLER_GLOW, mode="glow"))
    for side in (-1, 1):
        for fb in (-1, 1):
            fy = fb * 5.0 + stride * 3.0 * side * fb
            sc.ellipsoid((side * 4.5, fy, 2.4), (2.4, 3.2, 2.4), fur, part=1)
    sc.ellipsoid((0.0, -1.0, 9.0 + bob), (7.0, 10.0, 6.0), fur, part=2)
    hz = 17.0 + bob
    head_y = 7.0 + (6.0 if punch == 2 else 0.0)
    sc.sphere((0.0, head_y, hz), 7.5, fur, part=3)
    for side in (-1, 1):
        sc.tube((side * 4.0, head_y - 1.0, hz + 4.0), (side * 6.5, head_y - 2.0, hz + 12.0), 3.0, 0.6, fur, part=3)
    _eyes(sc, head_y + 6.3, hz + 1.0, 3.0, glow, (1.8, 0.8, 1.2))
    sc.ellipsoid((0.0, head_y + 6.8, hz - 3.0), (2.4, 0.6, 0.5), Material([P.WHITE] * 5, mode="flat"), part=3)
    tail = [(0.0, -10.0, 10.0), (2.0 * math.sin(stride * 2), -15.0, 16.0), (4.0, -13.0, 23.0)]
    for a, b in zip(tail, tail[1:]):
        sc.tube(a, b, 1.8, 1.4, fur, part=4)
    sc.sphere(tail[-1], 2.0, glow, part=4)
    if punch is not None:
        paw = ((5.0, 2.0, 14.0), (6.0, 12.0, 11.0), (2.0, 17.0, 6.0))[punch]
        sc.tube((5.0, 5.0, 9.0), paw, 2.2, 2.4, fur, part=5)
        for k in (-1, 0, 1):
            sc.sphere((paw[0] + k * 1.5, paw[1] + 2.0, paw[2]), 1.0, Material([P.WHITE] * 5, mode="flat"), part=5)


def archer(sc, draw=0, bob=0.0, m=None):
    hood, leather = m or (Material(P.ARCHER_HOOD), Material(P.ARCHER))
    wood = Material(P.WOOD)
    string = Material([P.DRESS_TRIM[2]] * 5, mode="flat")
    for side in (-1, 1):
        sc.ellipsoid((side * 4.0, 1.0, 2.4), (2.8, 3.8, 2.4), leather, part=1)
    sc.ellipsoid((0.0, 0.0, 10.0 + bob), (8.0, 7.0, 9.0), hood, part=2)
    sc.ellipsoid((0.0, 2.0, 11.0 + bob), (6.0, 5.5, 6.0), leather, part=2)
    sc.ellipsoid((-5.0, -6.0, 16.0 + bob), (2.5, 2.5, 7.0), wood, part=2)        # quiver
    for k in range(3):
        sc.sphere((-5.0 + k, -6.5, 24.0 + bob), 1.0, Material([P.WHITE] * 5, mode="flat"), part=2)
    hz = 22.0 + bob
    sc.sphere((0.0, 0.0, hz), 7.5, hood, part=3)
    sc.ellipsoid((0.0, 0.5, hz + 4.5), (6.0, 6.0, 6.0), hood, part=3)
    sc.tube((0.0, -3.0, hz + 7.0), (0.0, -9.0, hz + 9.0), 2.5, 0.6, hood, part=3)  # hood point
    sc.ellipsoid((0.0, 5.5, hz - 0.5), (5.0, 2.5, 4.5), Material([P.EYE[1]] * 5, mode="flat"), part=3)
    _eyes(sc, 7.6, hz, 2.0, Material(P.GOLD, mode="glow"), (1.1, 0.6, 0.9))
    # bow held forward in the left hand, string pulled by the right
    pull = (0.0, 2.0, 5.0, 8.5, 0.0)[draw]
    raise_ = (0.0, 3.0, 5.0, 6.5, 4.0)[draw]
    bow_x, bow_y, bz = -3.0, 10.0, 14.0 + raise_ + bob
    top, bottom = (bow_x, bow_y - 1.0, bz + 11.0), (bow_x, bow_y - 1.0, bz - 11.0)
    mid = (bow_x, bow_y + 3.0, bz)
    sc.tube(top, mid, 1.1, 1.4, wood, part=5)
    sc.tube(mid, bottom, 1.4, 1.1, wood, part=5)
    nock = (bow_x, bow_y - 1.0 - pull, bz)
    sc.tube(top, nock, 0.4, 0.4, string, part=6)
    sc.tube(nock, bottom, 0.4, 0.4, string, part=6)
    sc.sphere(mid, 2.2, leather, part=5)
    sc.tube((-6.0, 1.0, 16.0 + bob), mid, 2.0, 2.0, hood, part=5)
    sc.tube((6.0, 1.0, 16.0 + bob), nock, 2.0, 2.0, hood, part=5)
    if 1 <= draw <= 3:
        sc.tube(nock, (bow_x, bow_y + 9.0, bz), 0.6, 0.6, wood, part=6)       # the arrow
        sc.sphere((bow_x, bow_y + 9.5, bz), 1.0, Material(P.STEEL), part=6)


def sentry(sc, bob=0.0, m=None):
    steel, shield = m or (Material(P.STEEL), Material(P.SHIELD))
    plume = Material(P.GOBLIN_CLOTH)
    gold = Material(P.GOLD)
    for side in (-1, 1):
        sc.ellipsoid((side * 4.5, 0.5, 2.6), (3.2, 4.2, 2.6), steel, part=1)
    sc.ellipsoid((0.0, 0.0, 11.0), (8.5, 7.0, 9.0), steel, part=2)
    hz = 23.0 + bob
    sc.sphere((0.0, 0.0, hz), 7.5, steel, part=3)
    sc.ellipsoid((0.0, 7.0, hz), (5.0, 1.0, 1.0), Material([P.INK_DEEP] * 5, mode="flat"), part=3)  # visor
    for k in range(5):
        sc.sphere((0.0, -2.0 - k * 1.5, hz + 7.0 + math.sin(k * 0.8) * 2.0), 2.5 - k * 0.25, plume, part=3)
    sc.tube((9.0, 3.0, 2.0), (9.0, 3.0, 40.0), 0.9, 0.9, Material(P.WOOD), part=4)   # spear
    sc.tube((9.0, 3.0, 40.0), (9.0, 3.0, 45.0), 1.8, 0.3, steel, part=4)
    sc.sphere((9.0, 4.0, 20.0 + bob), 2.8, steel, part=4)
    # tower shield in front
    sc.ellipsoid((-2.0, 9.5, 14.0 + bob), (8.0, 2.0, 12.0), shield, part=5)
    sc.ellipsoid((-2.0, 11.2, 15.0 + bob), (2.0, 0.8, 8.0), gold, part=5)
    sc.ellipsoid((-2.0, 11.2, 17.0 + bob), (5.0, 0.8, 1.6), gold, part=5)


def _render(facing, build, tilt=0.0, jitter=0):
    fx, fy = facing
    sc = Scene(30.0)
    sc.transform(mat_mul(rot_z(math.atan2(-fx, fy)), rot_x(tilt)), (float(jitter), 0.0, 0.0))
    build(sc)
    return sc.render(CELL, CELL, FEET, outline=P.OUTLINE)


def _zap_overlay(canvas, phase):
    """Zigzag bolts over a shocked enemy."""
    for n in range(4):
        a = phase * 0.8 + n * math.pi / 2
        x, y = 24 + 15 * math.cos(a), 22 + 13 * math.sin(a)
        for i in range(5):
            canvas.put(int(x + (i % 2) * 2 - 1), int(y - i), P.WHITE if i % 2 else P.ELECTRIC[3])
    return canvas


def _shocked(kind_build, facing, phase, flash):
    mats = (ZAP, ZAP_DARK) if flash else None
    cell = _render(facing, lambda sc: kind_build(sc, m=mats), tilt=0.12 * (1 if phase % 2 else -1))
    return _zap_overlay(cell, phase)


def build_walker(kind_build):
    sheet = Canvas(CELL * 7, CELL * 5)
    for row, facing in enumerate(ROWS):
        cells = {0: _render(facing, lambda sc: kind_build(sc))}
        for i, s in enumerate((-1.0, 0.0, 1.0)):
            cells[1 + i] = _render(facing, lambda sc, s=s: kind_build(sc, stride=s, bob=-0.7 if s == 0 else 0.0))
        for i in range(3):
            cells[4 + i] = _render(facing, lambda sc, i=i: kind_build(sc, punch=i), tilt=(-0.1, 0.1, 0.2)[i])
        for col, cell in cells.items():
            sheet.blit(cell, col * CELL, row * CELL)
    shocked = [_shocked(kind_build, ROWS[0], 0, True),
               _render(ROWS[3], lambda sc: kind_build(sc), tilt=0.5),
               _shocked(kind_build, ROWS[0], 1, False),
               _shocked(kind_build, ROWS[3], 2, True),
               _shocked(kind_build, ROWS[3], 3, False)]
    for col, cell in enumerate(shocked):
        sheet.blit(cell, col * CELL, 4 * CELL)
    return sheet


def build_archer():
    sheet = Canvas(CELL * 5, CELL * 5)
    for row, facing in enumerate(ROWS):
        cells = {0: _render(facing, lambda sc: archer(sc)), 1: _render(facing, lambda sc: archer(sc, draw=1, bob=-0.6))}
        for d in (2, 3, 4):
            cells[d] = _render(facing, lambda sc, d=d: archer(sc, draw=d))
        for col, cell in cells.items():
            sheet.blit(cell, col * CELL, row * CELL)
    sheet.blit(_shocked(archer, ROWS[0], 0, True), 0, 4 * CELL)
    sheet.blit(_shocked(archer, ROWS[0], 1, False), CELL, 4 * CELL)
    return sheet


def build_sentry():
    sheet = Canvas(CELL * 2, CELL * 5)
    sheet.blit(_render(ROWS[0], lambda sc: sentry(sc)), 0, 0)
    sheet.blit(_render(ROWS[0], lambda sc: sentry(sc, bob=-1.0)), CELL, 0)
    sheet.blit(_shocked(sentry, ROWS[0], 0, True), 0, 4 * CELL)
    sheet.blit(_shocked(sentry, ROWS[0], 1, False), CELL, 4 * CELL)
    return sheet
