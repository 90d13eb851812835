"""Pixel-art figures from simple solids.

Figures are modelled as spheres, ellipsoids and triangles in a world whose x points right,
y away from the viewer and z up; they are seen from the front and above (pitch degrees below
the horizontal) by an orthographic camera, one world unit per pixel. Each pixel takes the
nearest solid, is lit from the upper left and banded into its material's ramp; figures get
a plum outline and darker lines where one part passes in front of another.
"""
import math

from tools.assets.raster import Canvas

LIGHT = (-0.45, -0.55, 0.70)


def _norm(v):
    n = math.sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) or 1.0
    return (v[0] / n, v[1] / n, v[2] / n)


def rot_z(a):
    c, s = math.cos(a), math.sin(a)
    return ((c, -s, 0.0), (s, c, 0.0), (0.0, 0.0, 1.0))


def rot_x(a):
    c, s = math.cos(a), math.sin(a)
    return ((1.0, 0.0, 0.0), (0.0, c, -s), (0.0, s, c))


def mat_mul(a, b):
    return tuple(tuple(sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)) for i in range(3))


def apply(m, v):
    return (m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
            m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2])


IDENTITY = ((1.0, 0.0, 0.0), (0.0, 1.0, 0.0), (0.0, 0.0, 1.0))


class Material:
    """A ramp (dark to light) and how it is lit: 'lit' bands, 'flat' one colour, 'glow' bright."""

    def __init__(self, ramp, mode="lit", line=None, bias=0.0, pattern=None):
        self.ramp, self.mode, self.bias = ramp, mode, bias
        self.line = ramp[0] if line is None else line
        self.pattern = pattern      # pattern(point) -> band shift (e.g. -1 for engraved lines)


class Scene:
    def __init__(self, pitch=30.0):
        p = math.radians(pitch)
        self.d = (0.0, math.cos(p), -math.sin(p))      # view direction, into the picture
        self.u = (0.0, math.sin(p), math.cos(p))       # picture up
        self.prims = []
        self.xform = IDENTITY
        self.offset = (0.0, 0.0, 0.0)

    # -- modelling ------------------------------------------------------------------------
    def transform(self, m=IDENTITY, offset=(0.0, 0.0, 0.0)):
        """Later solids are rotated by m and then moved by offset."""
        self.xform, self.offset = m, offset

    def _to_world(self, p):
        q = apply(self.xform, p)
        return (q[0] + self.offset[0], q[1] + self.offset[1], q[2] + self.offset[2])

    def sphere(self, c, r, mat, part=0):
        self.prims.append(("s", self._to_world(c), r, mat, part))

    def ellipsoid(self, c, radii, mat, part=0, m=IDENTITY):
        rot = mat_mul(self.xform, m)
        self.prims.append(("e", self._to_world(c), radii, mat, part, rot))

    def tube(self, a, b, ra, rb, mat, part=0, step=0.3):
        """Spheres swept from a (radius ra) to b (radius rb): limbs, tails, shafts."""
        length = math.dist(a, b)
        n = max(1, int(length / max(0.5, min(ra, rb) * step)))
        for i in range(n + 1):
            t = i / n
            self.sphere(tuple(a[k] + (b[k] - a[k]) * t for k in range(3)), ra + (rb - ra) * t, mat, part)

    def triangle(self, p0, p1, p2, mat, part=0):
        self.prims.append(("t", self._to_world(p0), self._to_world(p1), self._to_world(p2), mat, part))

    def quad(self, p0, p1, p2, p3, mat, part=0):
        self.triangle(p0, p1, p2, mat, part)
        self.triangle(p0, p2, p3, mat, part)

    # -- rendering ------------------------------------------------------------------------
    def project(self, p):
        return p[0], -(p[0] * self.u[0] + p[1] * self.u[1] + p[2] * self.u[2])

    def render(self, width, height, origin, outline=None, lines=True):
        """origin: picture position of the world origin. Returns a Canvas."""
        ox, oy = origin
        n = width * height
        depth = [1e9] * n
        mats = [None] * n
        normals = [None] * n
        parts = [0] * n
        d, u = self.d, self.u
        for prim in self.prims:
            kind = prim[0]
            if kind == "t":
                pts = prim[1:4]
                xs = [p[0] + ox for p in pts]
                ys = [oy - (p[0] * u[0] + p[1] * u[1] + p[2] * u[2]) for p in pts]
                x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
            else:
                c = prim[1]
                r = prim[2] if kind == "s" else max(prim[2])
                sx, sy = c[0] + ox, oy - (c[0] * u[0] + c[1] * u[1] + c[2] * u[2])
                x0, x1, y0, y1 = sx - r, sx + r, sy - r, sy + r
            rows = range(max(0, int(y0) - 1), min(height, int(y1) + 2))
            columns = range(max(0, int(x0) - 1), min(width, int(x1) + 2))
            # Each solid fills the nearer pixels of its block: depth, normal, material and part.
            fill = {"s": self._fill_sphere, "e": self._fill_ellipsoid, "t": self._fill_triangle}[kind]
            fill(prim, rows, columns, width, ox, oy, depth, normals, mats, parts)
        canvas = Canvas(width, height)
        lx, ly, lz = _norm(LIGHT)
        for i in range(n):
            m = mats[i]
            if m is None:
                continue
            nx, ny, nz = normals[i]
            shift = 0
            if m.pattern is not None:
                a, b = i % width + 0.5 - ox, oy - (i // width + 0.5)
                t = depth[i]
                shift = m.pattern((a + t * d[0], b * u[1] + t * d[1], b * u[2] + t * d[2]))
            canvas.px[i] = _shade(m, nx * lx + ny * ly + nz * lz, i % width, i // width, shift)
        if lines:
            src = list(canvas.px)
            for i in range(n):
                if mats[i] is None:
                    continue
                x, y = i % width, i // width
                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    nx, ny = x + dx, y + dy
                    if 0 <= nx < width and 0 <= ny < height:
                        j = ny * width + nx
                        if mats[j] is not None and parts[j] != parts[i] and depth[i] - depth[j] > 2.5:
                            src[i] = mats[i].line
                            break
            canvas.px = src
        if outline is not None:
            canvas.outline(outline)
        return canvas

    def _fill_sphere(self, prim, rows, columns, width, ox, oy, depth, normals, mats, parts):
        """A sphere over a block of pixels: the ray from each pixel along the view direction meets
        it where t = -b - sqrt(b^2 - c); the terms of a row are worked out once per row."""
        (c0, c1, c2), r, mat, part = prim[1], prim[2], prim[3], prim[4]
        d0, d1, d2 = self.d
        u1, u2 = self.u[1], self.u[2]
        rr = r * r
        sqrt = math.sqrt
        for py in rows:
            b = oy - (py + 0.5)
            ocy, ocz = b * u1 - c1, b * u2 - c2
            yd, zd = ocy * d1, ocz * d2
            yy, zz = ocy * ocy, ocz * ocz
            base = py * width
            for px in columns:
                ocx = px + 0.5 - ox - c0
                bb = ocx * d0 + yd + zd
                disc = bb * bb - (ocx * ocx + yy + zz - rr)
                if disc < 0:
                    continue
                t = -bb - sqrt(disc)
                i = base + px
                if t < depth[i]:
                    depth[i] = t
                    normals[i] = ((ocx + t * d0) / r, (ocy + t * d1) / r, (ocz + t * d2) / r)
                    mats[i] = mat
                    parts[i] = part

    def _fill_ellipsoid(self, prim, rows, columns, width, ox, oy, depth, normals, mats, parts):
        """An ellipsoid over a block of pixels, as a unit sphere in its own frame: the view
        direction's terms once per solid, a row's once per row."""
        (c0, c1, c2), radii, mat, part, m = prim[1], prim[2], prim[3], prim[4], prim[5]
        d = self.d
        u1, u2 = self.u[1], self.u[2]
        r0, r1, r2 = radii
        e = [(m[0][k] * d[0] + m[1][k] * d[1] + m[2][k] * d[2]) / radii[k] for k in range(3)]
        e0, e1, e2 = e
        A = e[0] * e[0] + e[1] * e[1] + e[2] * e[2]
        a00, a01, a02 = m[0]
        a10, a11, a12 = m[1]
        a20, a21, a22 = m[2]
        sqrt = math.sqrt
        for py in rows:
            b = oy - (py + 0.5)
            v1, v2 = b * u1 - c1, b * u2 - c2
            p10, p11, p12 = a10 * v1, a11 * v1, a12 * v1
            p20, p21, p22 = a20 * v2, a21 * v2, a22 * v2
            base = py * width
            for px in columns:
                v0 = px + 0.5 - ox - c0
                q0 = (a00 * v0 + p10 + p20) / r0
                q1 = (a01 * v0 + p11 + p21) / r1
                q2 = (a02 * v0 + p12 + p22) / r2
                B = 2 * (q0 * e0 + q1 * e1 + q2 * e2)
                C = q0 * q0 + q1 * q1 + q2 * q2 - 1
                disc = B * B - 4 * A * C
                if disc < 0:
                    continue
                t = (-B - sqrt(disc)) / (2 * A)
                i = base + px
                if t < depth[i]:
                    depth[i] = t
                    loc = ((q0 + t * e0) / r0, (q1 + t * e1) / r1, (q2 + t * e2) / r2)
                    normals[i] = _norm(apply(m, loc))
                    mats[i] = mat
                    parts[i] = part

    def _fill_triangle(self, prim, rows, columns, width, ox, oy, depth, normals, mats, parts):
        """A triangle over a block of pixels (ray and triangle by barycentric coordinates): edges,
        determinant and normal once per triangle, a row's terms once per row."""
        p0, p1, p2, mat, part = prim[1], prim[2], prim[3], prim[4], prim[5]
        d = self.d
        d0, d1, d2 = d
        e1 = (p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2])
        e2 = (p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2])
        h = (d[1] * e2[2] - d[2] * e2[1], d[2] * e2[0] - d[0] * e2[2], d[0] * e2[1] - d[1] * e2[0])
        det = e1[0] * h[0] + e1[1] * h[1] + e1[2] * h[2]
        if abs(det) < 1e-9:
            return
        f = 1.0 / det
        nrm = _norm((e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]))
        if nrm[0] * d[0] + nrm[1] * d[1] + nrm[2] * d[2] > 0:
            nrm = (-nrm[0], -nrm[1], -nrm[2])
        h0, h1, h2 = h
        f0, f1, f2 = e1
        g0, g1, g2 = e2
        u1, u2 = self.u[1], self.u[2]
        for py in rows:
            b = oy - (py + 0.5)
            s1, s2 = b * u1 - p0[1], b * u2 - p0[2]
            s1h1, s2h2 = s1 * h1, s2 * h2
            q0 = s1 * f2 - s2 * f1
            s2f0, s1f0 = s2 * f0, s1 * f0
            base = py * width
            for px in columns:
                s0 = px + 0.5 - ox - p0[0]
                uu = f * (s0 * h0 + s1h1 + s2h2)
                if uu < 0 or uu > 1:
                    continue
                q1 = s2f0 - s0 * f2
                q2 = s0 * f1 - s1f0
                vv = f * (d0 * q0 + d1 * q1 + d2 * q2)
                if vv < 0 or uu + vv > 1:
                    continue
                t = f * (g0 * q0 + g1 * q1 + g2 * q2)
                i = base + px
                if t < depth[i]:
                    depth[i], normals[i] = t, nrm
                    mats[i] = mat
                    parts[i] = part


def _shade(m, ndotl, x, y, shift=0):
    ramp = m.ramp
    if m.mode == "flat":
        return ramp[len(ramp) // 2]
    if m.mode == "glow":
        return ramp[-1] if ndotl > -0.2 else ramp[-2]
    v = 0.5 + 0.5 * ndotl + m.bias
    bands = (0.28, 0.52, 0.80)   # -> ramp[1], [2], [3], [4]
    k = 1
    for j, edge in enumerate(bands):
        near = v - edge
        if near > 0.035 or (near > -0.035 and (x + y) % 2 == 0):
            k = j + 2
    return ramp[max(0, min(k + shift, len(ramp) - 1))]
