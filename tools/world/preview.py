"""Renders the world from its four files and the tile sheet into a PNG for inspection.

Blocked cells are tinted red, markers drawn as coloured letters, room borders in white.
"""
import argparse
import os

from tools.assets import image_io
from tools.world.world_files import WorldFiles
from tools.world.world_source import MAP_H, MAP_W, ROOM_CELLS_X, ROOM_CELLS_Y

MARKERS = {1: ("P", 0xFFFFFF), 2: ("0", 0xFF9040), 3: ("1", 0x40E0C0), 4: ("2", 0xFFF040),
           5: ("B", 0xFF3030), 6: ("A", 0xFFA000), 7: ("W", 0xC060FF), 8: ("S", 0x60A0FF)}
# 3 x 5 glyphs for the marker letters
GLYPHS = {"P": "111101111100100", "0": "111101101101111", "1": "010110010010111",
          "2": "111001111100111", "B": "110101110101110", "A": "010101111101101",
          "W": "101101101111101", "S": "111100111001111"}


def _tint(c, colour, t):
    r = ((c >> 16) & 255) * (1 - t) + ((colour >> 16) & 255) * t
    g = ((c >> 8) & 255) * (1 - t) + ((colour >> 8) & 255) * t
    b = (c & 255) * (1 - t) + (colour & 255) * t
    return (int(r) << 16) | (int(g) << 8) | int(b)


def render(world, sheet, tint_blocked=True):
    sw, sh, spx = sheet
    per_row = sw // 8
    W, H = MAP_W * 8, MAP_H * 8
    out = [0] * (W * H)
    for r in range(MAP_H):
        for c in range(MAP_W):
            t = world.tiles[r][c]
            tx, ty = (t % per_row) * 8, (t // per_row) * 8
            blocked = world.attr[r][c] != 0
            for y in range(8):
                for x in range(8):
                    p = spx[(ty + y) * sw + tx + x] if 0 <= ty + y < sh and t >= 0 else 0xFF00FF
                    if blocked and tint_blocked and (x + y) % 2 == 0:
                        p = _tint(p, 0xFF2020, 0.45)
                    out[(r * 8 + y) * W + c * 8 + x] = p
    for x in range(W):
        for y in range(0, H, ROOM_CELLS_Y * 8):
            out[y * W + x] = 0xFFFFFF
    for y in range(H):
        for x in range(0, W, ROOM_CELLS_X * 8):
            out[y * W + x] = 0xFFFFFF
    for r in range(MAP_H):
        for c in range(MAP_W):
            code = world.markers[r][c]
            if code in MARKERS:
                _draw_marker(out, W, H, code, c, r)
    return W, H, out


def _draw_marker(out, W, H, code, c, r):
    letter, colour = MARKERS[code]
    if code == 1:                      # the princess: her feet box, 48 x 24 px
        x0, y0, w, h = c * 8, r * 8 + 24, 48, 24
    elif code in (2, 3, 4):            # damenzu, 56 x 56
        x0, y0, w, h = c * 8, r * 8, 56, 56
    else:                              # enemies, 48 x 48
        x0, y0, w, h = c * 8, r * 8, 48, 48
    for i in range(w):
        for y in (y0, y0 + h - 1):
            if 0 <= y < H and 0 <= x0 + i < W:
                out[y * W + x0 + i] = colour
    for j in range(h):
        for x in (x0, x0 + w - 1):
            if 0 <= y0 + j < H and 0 <= x < W:
                out[(y0 + j) * W + x] = colour
    glyph = GLYPHS[letter]
    cx, cy = x0 + w // 2 - 6, y0 + h // 2 - 10
    for gy in range(5):
        for gx in range(3):
            on = glyph[gy * 3 + gx] == "1"
            for sy in range(4):
                for sx in range(4):
                    x, y = cx + gx * 4 + sx, cy + gy * 4 + sy
                    if 0 <= x < W and 0 <= y < H:
                        out[y * W + x] = colour if on else _tint(out[y * W + x], 0, 0.5)


def crop(img, x0, y0, w, h):
    W, _, px = img
    return w, h, [px[(y0 + y) * W + x0 + x] for y in range(h) for x in range(w)]


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--world", required=True, help="folder with the four world files and BMP/m_cp.bmp")
    ap.add_argument("--out", required=True, help="PNG to write")
    ap.add_argument("--room", help="only this room, as COL,ROW")
    ap.add_argument("--plain", action="store_true", help="no tint, markers or borders")
    args = ap.parse_args()
    world = WorldFiles(args.world)
    sheet = image_io.read_bmp(os.path.join(args.world, "BMP", "m_cp.bmp"))
    if args.plain:
        world.markers = [[0] * MAP_W for _ in range(MAP_H)]
    img = render(world, sheet, tint_blocked=not args.plain)
    if args.room:
        i, j = (int(v) for v in args.room.split(","))
        img = crop(img, i * 768, j * 576, 768, 576)
    image_io.write_png(args.out, *img)
    print(f"wrote {args.out} ({img[0]} x {img[1]})")


if __name__ == "__main__":
    main()
