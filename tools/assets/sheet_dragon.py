"""The dragon boss: body with five wing positions, the head sheet, its shadow and its roar.

The body (600 x 250) faces the player from the top of the screen, wings spread behind it:
wing picture 0 rest, 1-2 a flap (shown 0 1 2 1 0), 3-4 raised and spread before a fireball,
when the fire shows through its chest. The head sheet (3 x 2 cells of 180 x 250) hangs on its
neck from above the picture: columns raised / neutral / mouth open, rows turned left / right.
"""
import math

from tools.assets import palette as P
from tools.assets.raster import Canvas
from tools.assets.sculpt import Material, Scene, mat_mul, rot_x, rot_z


def _scales(p):
    """Scallop dashes laid out on the picture, so they read as scales at any angle."""
    sy = p[1] * 0.5 + p[2] * 0.866
    row = math.floor(sy / 6.0)
    u = (p[0] + (row % 2) * 5.0) / 10.0
    f = u - math.floor(u)
    return -1 if (sy / 6.0 - row) < 0.2 and 0.2 < f < 0.8 else 0


def _plates(p):
    return -1 if (p[2] / 11.0) - math.floor(p[2] / 11.0) < 0.14 else 0


def _membrane_veins(p):
    return -1 if abs(math.sin(p[0] * 0.09 + p[2] * 0.05)) < 0.06 else 0


SCALES = Material(P.DRAGON, bias=-0.12, pattern=_scales)
SMOOTH = Material(P.DRAGON, bias=-0.05)
BELLY = Material(P.DRAGON_BELLY, bias=-0.05, pattern=_plates)
MEMBRANE = Material(P.WING, bias=-0.12, pattern=_membrane_veins)
BONE = Material(P.DRAGON, bias=-0.15)
HORN = Material(P.HORN, bias=-0.05)
CLAW = Material(P.HORN, bias=0.05)
EYE_GLOW = Material(P.GOLD, mode="glow")
FIRE_GLOW = Material(P.LAVA, mode="glow")
PUPIL = Material([P.INK_DEEP] * 5, mode="flat")
MOUTH = Material([P.DRAGON[0]] * 5, mode="flat")
TEETH = Material([P.HORN[3]] * 5, mode="flat")

# Wing poses: wrist (x, depth, z) and four finger tips, for the left wing (mirrored for the right).
WINGS = [
    ((-150, 55, 215), [(-235, 70, 268), (-282, 70, 205), (-290, 60, 135), (-235, 50, 80)]),
    ((-160, 45, 245), [(-230, 60, 310), (-288, 60, 250), (-298, 55, 175), (-245, 45, 110)]),
    ((-150, 40, 280), [(-205, 50, 345), (-270, 50, 310), (-300, 50, 240), (-260, 40, 160)]),
    ((-175, 25, 235), [(-262, 25, 300), (-296, 25, 235), (-300, 20, 165), (-250, 20, 100)]),
    ((-182, 5, 255), [(-258, -5, 335), (-299, 0, 272), (-302, 0, 195), (-262, 0, 118)]),
]
SHOULDER = (-42.0, 28.0, 162.0)
WING_ROOT = (-40.0, 40.0, 85.0)


def _wing(sc, side, pose):
    wrist, tips = pose
    m = lambda p: (p[0] * -side, p[1], p[2])  # noqa: E731  (left wing is side -1)
    shoulder, root, wrist = m(SHOULDER), m(WING_ROOT), m(wrist)
    tips = [m(t) for t in tips]
    elbow = ((shoulder[0] + wrist[0]) / 2, (shoulder[1] + wrist[1]) / 2 + 12.0, (shoulder[2] + wrist[2]) / 2 - 18.0)
    part = 30 + side
    # membrane: wrist fan between the fingers, scalloped toward the wrist
    edge = [shoulder] + tips + [root]
    for a, b in zip(edge, edge[1:]):
        mid = tuple(a[k] + (b[k] - a[k]) * 0.5 for k in range(3))
        sag = tuple(mid[k] + (wrist[k] - mid[k]) * 0.22 for k in range(3))
        sc.triangle(wrist, a, sag, MEMBRANE, part=part)
        sc.triangle(wrist, sag, b, MEMBRANE, part=part)
    sc.triangle(shoulder, elbow, wrist, MEMBRANE, part=part)
    sc.triangle(root, elbow, wrist, MEMBRANE, part=part)
    sc.triangle(root, shoulder, elbow, MEMBRANE, part=part)
    bones = 20 + side
    sc.tube(shoulder, elbow, 13.0, 9.0, BONE, part=bones)
    sc.tube(elbow, wrist, 9.0, 6.0, BONE, part=bones)
    sc.sphere(wrist, 7.0, BONE, part=bones)
    sc.tube(wrist, (wrist[0] - side * -6.0, wrist[1] - 4.0, wrist[2] + 22.0), 4.5, 0.8, CLAW, part=bones)
    for tip in tips:
        sc.tube(wrist, tip, 4.0, 1.6, BONE, part=bones)


def _body(sc, frame):
    rear = frame >= 3
    for side in (-1, 1):
        _wing(sc, side, WINGS[frame])
    lift = 6.0 if rear else 0.0
    tail = [(45.0, 50.0, 55.0), (115.0, 40.0, 28.0), (185.0, 10.0, 16.0), (238.0, -25.0, 13.0), (268.0, -52.0, 18.0)]
    for (a, b), (ra, rb) in zip(zip(tail, tail[1:]), ((24, 17), (17, 12), (12, 8), (8, 5))):
        sc.tube(a, b, ra, rb, SCALES, part=2)
    for k, (a, b) in enumerate(zip(tail, tail[1:])):
        for t in (0.3, 0.75):
            p = tuple(a[j] + (b[j] - a[j]) * t for j in range(3))
            r = (24, 17, 12, 8)[k] * (1 - t * 0.3)
            sc.tube((p[0], p[1], p[2] + r * 0.7), (p[0] + 4.0, p[1], p[2] + r * 0.7 + 9.0 - k), 4.0 - k * 0.6, 0.6,
                    HORN, part=2)
    sc.triangle((258.0, -50.0, 18.0), (292.0, -70.0, 40.0), (290.0, -72.0, 2.0), BONE, part=2)
    sc.triangle((258.0, -50.0, 18.0), (292.0, -70.0, 40.0), (272.0, -80.0, 22.0), BONE, part=2)
    for side in (-1, 1):                     # hind legs
        sc.ellipsoid((side * 64.0, 12.0, 44.0 + lift * 0.3), (30.0, 34.0, 36.0), SCALES, part=3 + side)
        sc.ellipsoid((side * 70.0, -18.0, 11.0), (17.0, 24.0, 11.0), SCALES, part=3 + side)
        for k in (-1, 0, 1):
            sc.tube((side * 70.0 + k * 9.0, -36.0, 8.0), (side * 70.0 + k * 11.0, -50.0, 1.5), 4.2, 1.0, CLAW,
                    part=3 + side)
    sc.ellipsoid((0.0, 26.0, 74.0), (64.0, 50.0, 56.0), SCALES, part=1)
    sc.ellipsoid((0.0, 2.0, 110.0 + lift), (54.0, 44.0, 58.0), SCALES, part=1)
    belly_mat = Material(P.LAVA, mode="lit", bias=0.2, pattern=_plates) if rear else BELLY
    sc.ellipsoid((0.0, -30.0, 100.0 + lift), (30.0, 18.0, 50.0), belly_mat, part=5)
    for side in (-1, 1):                     # forelegs
        sc.tube((side * 44.0, -16.0, 128.0 + lift), (side * 62.0, -42.0, 66.0), 16.0, 11.0, SCALES, part=6 + side)
        sc.tube((side * 62.0, -42.0, 66.0), (side * 56.0, -58.0, 12.0), 11.0, 9.0, SCALES, part=6 + side)
        for k in (-1, 0, 1):
            sc.tube((side * 56.0 + k * 7.0, -64.0, 9.0), (side * 56.0 + k * 9.0, -78.0, 1.5), 3.6, 0.8, CLAW,
                    part=6 + side)
    neck = [(-8.0, 6.0, 150.0 + lift), (-60.0, -8.0, 232.0), (-112.0, -25.0, 310.0)]
    for a, b in zip(neck, neck[1:]):
        sc.tube(a, b, 36.0, 29.0, SCALES, part=8)
    for k in range(7):                       # spines along the back of the neck and the spine
        t = k / 6
        base = (-8.0 - 104.0 * t, 34.0 - 30.0 * t, 168.0 + 140.0 * t)
        sc.tube(base, (base[0] + 5.0, base[1] + 16.0, base[2] + 14.0), 7.5, 1.0, HORN, part=9)


def build_body(frame):
    sc = Scene(30.0)
    _body(sc, frame)
    return sc.render(600, 250, (300, 222), outline=P.OUTLINE)


class _Scaled:
    """Forwards modelling calls with every length multiplied by k (the head is drawn large)."""

    def __init__(self, sc, k):
        self.sc, self.k = sc, k

    def _p(self, p):
        return tuple(v * self.k for v in p)

    def transform(self, m=None, offset=(0.0, 0.0, 0.0)):
        if m is None:
            self.sc.transform()
        else:
            self.sc.transform(m, offset)

    def sphere(self, c, r, mat, part=0):
        self.sc.sphere(self._p(c), r * self.k, mat, part)

    def ellipsoid(self, c, radii, mat, part=0, m=None):
        kw = {} if m is None else {"m": m}
        self.sc.ellipsoid(self._p(c), self._p(radii), mat, part, **kw)

    def tube(self, a, b, ra, rb, mat, part=0):
        self.sc.tube(self._p(a), self._p(b), ra * self.k, rb * self.k, mat, part)


def _head(sc, column, facing_sign):
    """Neck from above the picture down to the head, snout toward the viewer and down."""
    raised, open_mouth = column == 0, column == 2
    neck = [(12.0 * facing_sign, 70.0, 420.0), (6.0 * facing_sign, 35.0, 350.0), (0.0, 5.0, 290.0)]
    for a, b in zip(neck, neck[1:]):
        sc.tube(a, b, 25.0, 23.0, SCALES, part=1)
    head_sc = _Scaled(sc, 1.32)
    _skull(head_sc, raised, open_mouth, facing_sign)


def _skull(sc, raised, open_mouth, facing_sign):
    sc.ellipsoid((3.0 * facing_sign, -14.0, 360.0), (14.0, 9.0, 70.0), BELLY, part=2)
    pitch = -0.45 if raised else 0.2
    m = mat_mul(rot_z(0.42 * facing_sign), rot_x(pitch))
    origin = (0.0, -8.0, 268.0)
    sc.transform(m, origin)
    sc.ellipsoid((0.0, 2.0, 2.0), (29.0, 28.0, 25.0), SCALES, part=3)
    sc.ellipsoid((0.0, -32.0, -4.0), (18.0, 30.0, 14.0), SCALES, part=3)          # snout
    sc.ellipsoid((0.0, -56.0, -1.0), (13.0, 10.0, 10.0), SMOOTH, part=3)
    if open_mouth:
        sc.ellipsoid((0.0, -34.0, -14.0), (15.0, 26.0, 9.0), FIRE_GLOW, part=5)
        for k in range(4):
            for side in (-1, 1):
                sc.tube((side * (5.0 + k * 2.5), -58.0 + k * 7.0, -8.0), (side * (5.0 + k * 2.5), -58.0 + k * 7.0, -15.0),
                        1.8, 0.5, TEETH, part=8)
    hinge = (0.0, 10.0 * sc.k, -8.0 * sc.k)        # the jaw opens about this point
    jaw = mat_mul(m, rot_x(0.35 if open_mouth else 0.0))
    a, b = apply_m(m, origin, hinge), apply_m(jaw, (0.0, 0.0, 0.0), hinge)
    sc.transform(jaw, tuple(a[i] - b[i] for i in range(3)))
    sc.ellipsoid((0.0, -46.0, -2.0), (16.0, 28.0, 6.5), BELLY, part=4)             # lower jaw
    sc.transform(m, origin)
    for side in (-1, 1):
        sc.tube((side * 16.0, 14.0, 18.0), (side * 30.0, 42.0, 40.0), 8.0, 3.0, HORN, part=6)
        sc.tube((side * 30.0, 42.0, 40.0), (side * 34.0, 64.0, 50.0), 3.0, 0.8, HORN, part=6)
        sc.tube((side * 24.0, 6.0, 0.0), (side * 42.0, 18.0, -6.0), 4.5, 0.8, HORN, part=6)
        sc.ellipsoid((side * 14.0, -20.0, 11.0), (6.5, 4.0, 4.2), EYE_GLOW, part=7)
        sc.ellipsoid((side * 14.0, -23.8, 11.0), (1.6, 1.0, 3.8), PUPIL, part=7)
        sc.ellipsoid((side * 13.0, -19.0, 17.5), (9.0, 7.0, 3.2), SCALES, part=3)    # brow ridge
        sc.ellipsoid((side * 6.5, -64.0, 3.0), (2.5, 2.0, 2.0), MOUTH, part=7)       # nostrils
        if not open_mouth:
            for k in range(3):
                sc.tube((side * 11.0, -52.0 + k * 11.0, -9.0), (side * 11.0, -53.0 + k * 11.0, -15.0), 1.6, 0.4,
                        TEETH, part=8)
    sc.transform()


def apply_m(m, offset, v):
    return tuple(offset[i] + m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2] for i in range(3))


def build_head():
    sheet = Canvas(540, 500)
    for row, sign in ((0, -1), (1, 1)):
        for col in range(3):
            sc = Scene(30.0)
            _head(sc, col, sign)
            cell = sc.render(180, 250, (90, 392), outline=P.OUTLINE)
            sheet.blit(cell, col * 180, row * 250)
    return sheet
