"""The three damenzu, 56 x 56 cells, and the flight effect of damenzu 0.

Rows 0-3 face down, right, up, left; columns 0-1 stand, 2-5 walk, 6-7 hurt, 8 landed,
9-10 frightened, 11-12 fleeing. Rows 4-5 are the two flight frames, one column per launch
direction (the princess's eight facings).
Damenzu 0 is an ember fox that pierces through foes, 1 a sturdy pebble-shelled pup,
2 a spark mouse whose landing spreads the shock field.
"""
import math

from tools.assets import palette as P
from tools.assets.raster import Canvas
from tools.assets.sculpt import Material, Scene, mat_mul, rot_x, rot_z

CELL = 56
FEET = (28, 44)
FACE_ROWS = [(0, -1), (1, 0), (0, 1), (-1, 0)]
LAUNCH = [(0, 1), (1, 0), (0, -1), (-1, 0), (0.7071, 0.7071), (0.7071, -0.7071),
          (-0.7071, 0.7071), (-0.7071, -0.7071)]   # screen directions, y down

EYE = Material(P.EYE, mode="flat")
SHINE = Material([P.WHITE] * 5, mode="flat")
BELLY = Material(P.DRESS_TRIM)
TEAR = Material([P.ELECTRIC[4]] * 5, mode="flat")


class Kind:
    def __init__(self, body, accent, glow):
        self.body, self.accent, self.glow = Material(body), Material(accent), Material(glow, mode="glow")


KINDS = [Kind(P.FIRE, P.GOLD, P.LAVA), Kind(P.STONE_PUP, P.ROCK, P.GEM), Kind(P.WOOL, P.SPARK, P.ELECTRIC)]
LAMB_FACE = Material(P.WOOL_FACE)


def _ears(sc, k, kind, z, droop):
    for side in (-1, 1):
        if k == 0:      # tall pointed fox ears
            base = (side * 6.0, -1.0, z + 8.0)
            tip = (side * (9.0 + droop * 4), -2.0 - droop * 3, z + 17.0 - droop * 8)
            sc.tube(base, tip, 3.4, 0.8, kind.body, part=3)
            sc.sphere(tip, 1.2, kind.glow, part=3)
        elif k == 1:    # round little ears
            sc.ellipsoid((side * 8.5, -1.0, z + 7.0 - droop * 2), (3.0, 2.0, 3.0), kind.body, part=3)
        else:           # drooping lamb ears under the wool
            sc.ellipsoid((side * 11.0, 2.0, z - 1.0 - droop * 2), (4.0, 2.0, 2.2), LAMB_FACE, part=3)
    if k == 2:          # the lightning-bolt horn
        bolt = [(0.0, 2.0, z + 9.0), (2.5, 2.5, z + 13.0), (-1.5, 2.5, z + 15.0), (1.5, 2.0, z + 20.0 - droop * 3)]
        for a, b in zip(bolt, bolt[1:]):
            sc.tube(a, b, 1.5, 1.2, kind.accent, part=3)


def _tail(sc, k, kind, wag):
    if k == 0:
        pts = [(0.0, -9.0, 8.0), (wag * 3, -14.0, 13.0), (wag * 5, -15.0, 20.0)]
        sc.tube(pts[0], pts[1], 2.5, 3.5, kind.body, part=4)
        sc.tube(pts[1], pts[2], 3.5, 2.0, kind.glow, part=4)
    elif k == 1:
        sc.ellipsoid((0.0, -6.0, 13.0), (8.5, 6.0, 7.5), kind.accent, part=4)   # pebble shell
        for a in range(5):
            ang = a * 1.25
            sc.sphere((6.0 * math.cos(ang), -8.0, 14.0 + 5.0 * math.sin(ang)), 2.0, kind.accent, part=4)
    else:
        sc.sphere((wag * 1.5, -10.0, 10.0), 3.5, kind.body, part=4)


def creature(sc, k, stride=0.0, bob=0.0, squash=1.0, mood="open", arms_up=False, droop=0.0, wag=0.0):
    kind = KINDS[k]
    z0 = bob
    for side in (-1, 1):
        fy = stride * 4.0 * side
        sc.ellipsoid((side * 5.0, fy + 1.5, 2.2 + max(0.0, stride * side) * 2), (3.2, 4.2, 2.4),
                     kind.body, part=1)
    sc.ellipsoid((0.0, 0.0, 9.0 * squash + z0), (10.0, 9.0, 8.0 * squash), kind.body, part=2)
    sc.ellipsoid((0.0, 4.5, 8.5 * squash + z0), (6.0, 5.0, 5.5 * squash), BELLY, part=2)
    hz = 20.0 * squash + z0
    sc.sphere((0.0, 0.0, hz), 11.0, kind.body, part=2)
    for side in (-1, 1):
        hand = (side * 10.0, 4.0, hz - 4.0) if arms_up else (side * 9.5, 3.5, 8.0 * squash + z0)
        sc.sphere(hand, 2.6, kind.body, part=5)
    _ears(sc, k, kind, hz, droop)
    _tail(sc, k, kind, wag)
    if k == 2:   # a coat of wool puffs and a dusky face
        for a in range(8):
            ang = a * 2 * math.pi / 8
            sc.sphere((8.5 * math.cos(ang), -2.0 + 6.0 * math.sin(ang), hz + 3.0 + 2.0 * math.sin(ang * 2)),
                      4.2, kind.body, part=2)
        sc.sphere((0.0, -1.0, hz + 8.0), 5.0, kind.body, part=2)
        for a in range(6):
            ang = a * 2 * math.pi / 6
            sc.sphere((8.0 * math.cos(ang), 6.0 * math.sin(ang), 10.0 * squash + z0), 4.0, kind.body, part=2)
        sc.ellipsoid((0.0, 7.5, hz - 2.0), (6.5, 6.5, 7.0), LAMB_FACE, part=7)
    if k == 0:   # cream muzzle
        sc.ellipsoid((0.0, 8.5, hz - 4.0), (5.0, 3.0, 3.5), BELLY, part=2)
    ey = 13.6 if k == 2 else 0.0
    for side in (-1, 1):
        if ey:
            _lamb_eye(sc, side, ey, hz, mood)
        elif mood == "closed":
            sc.ellipsoid((side * 4.2, 10.3, hz + 0.5), (1.8, 0.6, 0.6), EYE, part=2)
        elif mood == "scared":
            sc.ellipsoid((side * 4.2, 10.0, hz + 1.0), (1.8, 1.0, 2.2), Material([P.WHITE] * 5, mode="flat"), part=2)
            sc.sphere((side * 4.2, 10.9, hz + 1.0), 0.9, EYE, part=2)
        else:
            sc.ellipsoid((side * 4.2, 9.8, hz + 1.0), (1.5, 1.0, 2.4), EYE, part=2)
            sc.sphere((side * 4.2 - 0.5, 10.5, hz + 2.0), 0.6, SHINE, part=2)
    if mood == "scared":
        sc.sphere((8.0, 6.0, hz + 7.0), 1.4, TEAR, part=6)


def _lamb_eye(sc, side, y, hz, mood):
    light = Material(P.ELECTRIC, mode="glow")
    if mood == "closed":
        sc.ellipsoid((side * 3.0, y, hz - 1.0), (1.6, 0.6, 0.6), light, part=8)
    else:
        sc.ellipsoid((side * 3.0, y - 0.3, hz - 1.0), (1.5, 0.8, 2.0), light, part=8)
        sc.sphere((side * 3.0 - 0.4, y + 0.3, hz - 0.3), 0.55, SHINE, part=8)


def _render(facing, build, tilt=0.0, lift=0.0, spin=0.0):
    fx, fy = facing
    sc = Scene(30.0)
    theta = math.atan2(-fx, fy)
    m = mat_mul(rot_z(theta), rot_x(tilt))
    if spin:
        m = mat_mul(m, rot_x(spin))
    sc.transform(m, (0.0, 0.0, lift))
    build(sc)
    return sc.render(CELL, CELL, FEET, outline=P.OUTLINE)


def _sparks(canvas, k, phase):
    """Little electric zigzags around damenzu 2."""
    if k != 2:
        return canvas
    for n in range(3):
        a = phase * 1.7 + n * 2.1
        x, y = int(28 + 20 * math.cos(a)), int(26 + 14 * math.sin(a))
        for i, (dx, dy) in enumerate(((0, 0), (1, -1), (2, 0), (3, -1))):
            canvas.put(x + dx, y + dy, P.ELECTRIC[4] if i % 2 else P.WHITE)
    return canvas


def _speed_lines(canvas, direction, colour):
    dx, dy = direction
    for n, off in enumerate((-8, 0, 8)):
        px, py = -dy * off, dx * off
        length = 10 if n == 1 else 6
        for i in range(length):
            x = int(28 - dx * (16 + i) + px)
            y = int(26 - dy * (16 + i) + py)
            if canvas.get(x, y) == -1:
                canvas.put(x, y, colour if i < length - 2 else P.WHITE)
    return canvas


def build_sheet(k):
    sheet = Canvas(CELL * 13, CELL * 6)
    for row, facing in enumerate(FACE_ROWS):
        cells = {
            0: _render(facing, lambda sc: creature(sc, k)),
            1: _render(facing, lambda sc: creature(sc, k, bob=-0.8, squash=0.95, wag=1)),
            6: _render(facing, lambda sc: creature(sc, k, squash=0.85, mood="closed", droop=0.6), tilt=0.3),
            7: _render(facing, lambda sc: creature(sc, k, squash=0.9, mood="closed", droop=0.3), tilt=0.15),
            8: _render(facing, lambda sc: creature(sc, k, squash=0.7, mood="closed", droop=0.8)),
            9: _render(facing, lambda sc: creature(sc, k, mood="scared", arms_up=True, droop=0.5)),
            10: _render(facing, lambda sc: creature(sc, k, bob=1.5, mood="scared", arms_up=True, droop=0.5)),
            11: _render(facing, lambda sc: creature(sc, k, stride=1.0, mood="scared", droop=0.9), tilt=-0.25),
            12: _render(facing, lambda sc: creature(sc, k, stride=-1.0, bob=1.0, mood="scared", droop=0.9), tilt=-0.25),
        }
        for i, s in enumerate((-1.0, 0.0, 1.0, 0.0)):
            cells[2 + i] = _render(facing, lambda sc, s=s, i=i: creature(
                sc, k, stride=s, bob=-0.8 if i % 2 else 0.0, wag=s))
        _sparks(cells[8], k, row)
        for col, cell in cells.items():
            sheet.blit(cell, col * CELL, row * CELL)
    for frame in (0, 1):
        for col, (dx, dy) in enumerate(LAUNCH):
            facing = (dx, -dy)
            cell = _render(facing, lambda sc: creature(sc, k, squash=0.8, mood="closed", droop=1.0),
                           tilt=0.9 + frame * 0.8, lift=6.0)
            _speed_lines(cell, (dx, dy), KINDS[k].glow.ramp[3])
            if k == 2:
                _sparks(cell, k, frame * 3 + col)
            sheet.blit(cell, col * CELL, (4 + frame) * CELL)
    return sheet


def build_effect():
    """Damenzu 0's piercing flame wedge, drawn ahead of it: column = launch direction."""
    sheet = Canvas(CELL * 8, CELL * 2)
    for col, (dx, dy) in enumerate(LAUNCH):
        # the effect cell's anchor (the damenzu's centre) sits at a corner or edge midpoint
        ax = 0 if dx > 0.1 else CELL if dx < -0.1 else CELL / 2
        ay = 0 if dy > 0.1 else CELL if dy < -0.1 else CELL / 2
        for frame in (0, 1):
            cell = Canvas(CELL, CELL)
            n = math.hypot(dx, dy)
            ux, uy = dx / n, dy / n
            px, py = -uy, ux
            reach = 40 if abs(dx) > 0.1 and abs(dy) > 0.1 else 34
            reach += frame * 6
            for y in range(CELL):
                for x in range(CELL):
                    rx, ry = x + 0.5 - ax, y + 0.5 - ay
                    along, across = rx * ux + ry * uy, rx * px + ry * py
                    if along < 4 or along > reach:
                        continue
                    width = (reach - along) * 0.45 + 1
                    if abs(across) > width:
                        continue
                    t = abs(across) / width
                    flicker = ((x * 7 + y * 13 + frame * 5) % 11) / 11.0
                    if t < 0.35:
                        c = P.WHITE if along > reach * 0.55 else P.LAVA[4]
                    elif t < 0.7:
                        c = P.LAVA[3] if flicker > 0.3 else P.LAVA[4]
                    else:
                        c = P.LAVA[2] if (x + y + frame) % 2 else P.LAVA[1]
                    cell.put(x, y, c)
            sheet.blit(cell, col * CELL, frame * CELL)
    return sheet
