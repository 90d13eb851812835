"""One PNG per built picture for looking at: small ones scaled up, cell grid drawn, key shown
as a checkerboard.

    python3 -m tools.assets.contact_sheets --assets DIR --out SHEETDIR
"""
import argparse
import os

from tools.assets import image_io
from tools.assets.picture_checks import to_565
from tools.assets.pictures import BLACK_KEY, PICTURES

GRID = 0x3060FF
CHECKS = (0x8A8A96, 0xB4B4BE)


def contact(pic, w, h, px):
    scale = 4 if max(w, h) <= 64 else 2 if max(w, h) <= 400 else 1
    key = (0, 0, 0) if pic.key == BLACK_KEY else to_565(px[0])
    cw, ch = pic.cell
    W, H = w * scale, h * scale
    out = [0] * (W * H)
    for y in range(H):
        sy = y // scale
        for x in range(W):
            sx = x // scale
            c = px[sy * w + sx]
            if to_565(c) == key:
                c = CHECKS[((x // 4) + (y // 4)) % 2]
            if (sx % cw == 0 and x % scale == 0 and sx) or (sy % ch == 0 and y % scale == 0 and sy):
                c = GRID
            out[y * W + x] = c
    return W, H, out


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--assets", required=True)
    ap.add_argument("--out", required=True)
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for pic in PICTURES:
        path = os.path.join(args.assets, *pic.name.split("/"))
        if not os.path.isfile(path):
            print(f"  skipped {pic.name}: missing")
            continue
        png = os.path.join(args.out, pic.name.replace("/", "_").rsplit(".", 1)[0] + ".png")
        image_io.write_png(png, *contact(pic, *image_io.read_bmp(path)))
        print(f"  {png}")


if __name__ == "__main__":
    main()
