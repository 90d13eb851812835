"""A small raster canvas for pixel art: ints 0xRRGGBB, CLEAR (-1) for see-through."""
import math

CLEAR = -1


class Canvas:
    def __init__(self, width, height, fill=CLEAR):
        self.w, self.h = width, height
        self.px = [fill] * (width * height)

    def get(self, x, y):
        if 0 <= x < self.w and 0 <= y < self.h:
            return self.px[y * self.w + x]
        return CLEAR

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y * self.w + x] = c

    def rect(self, x0, y0, w, h, c):
        for y in range(max(0, y0), min(self.h, y0 + h)):
            for x in range(max(0, x0), min(self.w, x0 + w)):
                self.px[y * self.w + x] = c

    def ellipse(self, cx, cy, rx, ry, c, pattern=None):
        """Filled ellipse; `pattern(x, y)` may veto pixels (dithering)."""
        for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
            for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
                dx, dy = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
                if dx * dx + dy * dy <= 1.0 and (pattern is None or pattern(x, y)):
                    self.put(x, y, c)

    def line(self, x0, y0, x1, y1, c, width=1):
        steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        r = (width - 1) / 2
        for i in range(steps + 1):
            t = i / steps
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            if width <= 1:
                self.put(int(math.floor(x)), int(math.floor(y)), c)
            else:
                self.ellipse(x, y, r + 0.5, r + 0.5, c)

    def polygon(self, points, c):
        ys = [p[1] for p in points]
        for y in range(max(0, int(min(ys))), min(self.h, int(max(ys)) + 1)):
            sy = y + 0.5
            xs = []
            for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
                if (ay <= sy < by) or (by <= sy < ay):
                    xs.append(ax + (sy - ay) * (bx - ax) / (by - ay))
            xs.sort()
            for a, b in zip(xs[::2], xs[1::2]):
                for x in range(max(0, int(math.ceil(a - 0.5))), min(self.w, int(math.floor(b - 0.5)) + 1)):
                    self.px[y * self.w + x] = c

    def blit(self, src, x0, y0, sx=0, sy=0, w=None, h=None):
        """Copies the non-clear pixels of `src` to (x0, y0)."""
        w = src.w if w is None else w
        h = src.h if h is None else h
        for y in range(h):
            for x in range(w):
                c = src.get(sx + x, sy + y)
                if c != CLEAR:
                    self.put(x0 + x, y0 + y, c)

    def mirrored(self):
        out = Canvas(self.w, self.h)
        for y in range(self.h):
            row = self.px[y * self.w:(y + 1) * self.w]
            out.px[y * self.w:(y + 1) * self.w] = row[::-1]
        return out

    def crop(self, x0, y0, w, h):
        out = Canvas(w, h)
        out.blit(self, 0, 0, x0, y0, w, h)
        return out

    def outline(self, color, diagonal=False):
        """Rings every opaque region with `color` on its clear neighbours."""
        src = list(self.px)
        offs = [(1, 0), (-1, 0), (0, 1), (0, -1)]
        if diagonal:
            offs += [(1, 1), (-1, 1), (1, -1), (-1, -1)]
        for y in range(self.h):
            for x in range(self.w):
                if src[y * self.w + x] != CLEAR:
                    continue
                for dx, dy in offs:
                    nx, ny = x + dx, y + dy
                    if 0 <= nx < self.w and 0 <= ny < self.h and src[ny * self.w + nx] != CLEAR:
                        self.px[y * self.w + x] = color
                        break

    def scaled(self, n):
        out = Canvas(self.w * n, self.h * n)
        for y in range(self.h):
            row = []
            for c in self.px[y * self.w:(y + 1) * self.w]:
                row.extend([c] * n)
            for k in range(n):
                out.px[(y * n + k) * out.w:(y * n + k + 1) * out.w] = row
        return out

    def flattened(self, background):
        return [background if c == CLEAR else c for c in self.px]
