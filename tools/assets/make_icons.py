"""The program's icon at the usual sizes, drawn from the game's own art: the princess standing,
her first cell in princess.bmp, cut to what she covers and centred on a square with the colour
key made transparent. Each size averages the source pixels it covers (their colours weighted by
coverage), so the small icons keep her shape without the blocky steps of skipping pixels.

    python3 -m tools.assets.make_icons --bmp build/out/BMP/princess.bmp --out build/icons
writes OUT/<N>x<N>/milterra.png for each size N.
"""
import argparse
import os

from tools.assets import image_io

SIZES = (16, 24, 32, 48, 64, 128, 256)
CELL = 96  # the princess's cells are 96 x 96
KEY = 0xFF00FF


def standing_princess(path):
    """The first cell's pixels and coverage (1 opaque, 0 key), cut to a square around them."""
    width, _, pixels = image_io.read_bmp(path)
    cell = [pixels[y * width + x] for y in range(CELL) for x in range(CELL)]
    opaque = [(i % CELL, i // CELL) for i, p in enumerate(cell) if p != KEY]
    if not opaque:
        raise ValueError(f"{path}: the first cell is empty")
    left, right = min(x for x, _ in opaque), max(x for x, _ in opaque) + 1
    top, bottom = min(y for _, y in opaque), max(y for _, y in opaque) + 1
    side = max(right - left, bottom - top) + 2  # a pixel of room around her
    ox, oy = left - (side - (right - left)) // 2, top - (side - (bottom - top)) // 2
    square, cover = [], []
    for y in range(oy, oy + side):
        for x in range(ox, ox + side):
            inside = 0 <= x < CELL and 0 <= y < CELL and cell[y * CELL + x] != KEY
            square.append(cell[y * CELL + x] if inside else 0)
            cover.append(1.0 if inside else 0.0)
    return side, square, cover


def scaled(side, square, cover, size):
    """Area-averaged to size x size: colour weighted by coverage, alpha the mean coverage."""
    out, alpha = [], []
    step = side / size
    for ty in range(size):
        y0, y1 = ty * step, (ty + 1) * step
        for tx in range(size):
            x0, x1 = tx * step, (tx + 1) * step
            total = weight = r = g = b = 0.0
            for sy in range(int(y0), min(side, int(y1) + 1)):
                hy = min(y1, sy + 1) - max(y0, sy)
                if hy <= 0:
                    continue
                for sx in range(int(x0), min(side, int(x1) + 1)):
                    hx = min(x1, sx + 1) - max(x0, sx)
                    if hx <= 0:
                        continue
                    area = hx * hy
                    total += area
                    w = area * cover[sy * side + sx]
                    if w:
                        p = square[sy * side + sx]
                        weight += w
                        r += w * (p >> 16 & 255)
                        g += w * (p >> 8 & 255)
                        b += w * (p & 255)
            a = weight / total if total else 0.0
            alpha.append(int(round(a * 255)))
            if weight:
                out.append(int(round(r / weight)) << 16 | int(round(g / weight)) << 8 | int(round(b / weight)))
            else:
                out.append(0)
    return out, alpha


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bmp", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    side, square, cover = standing_princess(args.bmp)
    for size in SIZES:
        folder = os.path.join(args.out, f"{size}x{size}")
        os.makedirs(folder, exist_ok=True)
        pixels, alpha = scaled(side, square, cover, size)
        image_io.write_png(os.path.join(folder, "milterra.png"), size, size, pixels, alpha)


if __name__ == "__main__":
    main()
