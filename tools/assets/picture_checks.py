"""Rules every picture must keep: file format, size, colour key after the 5-6-5 display, cells."""
import os
import struct

from tools.assets import image_io
from tools.assets.pictures import BLACK_KEY, DISTINCT_CELLS, DISTINCT_PICTURES, PICTURES

SHEET_WIDTH = 640


def to_565(c):
    return ((c >> 19) & 31, (c >> 10) & 63, (c >> 3) & 31)


def header_faults(path):
    with open(path, "rb") as f:
        head = f.read(54)
    if len(head) < 54 or head[:2] != b"BM":
        return ["not a BMP file"]
    size, _, height, planes, bpp, compression = struct.unpack_from("<IiiHHI", head, 14)
    faults = []
    if size != 40:
        faults.append(f"info header is {size} bytes, expected 40 (BITMAPINFOHEADER)")
    if bpp != 24 or compression != 0 or planes != 1:
        faults.append(f"{bpp} bits per pixel, compression {compression}: expected 24-bit BI_RGB")
    if height <= 0:
        faults.append("rows are stored top-down; expected bottom-up")
    return faults


def key_faults(pic, w, h, px):
    faults = []
    if pic.key == BLACK_KEY:
        lost = {c for c in px if c != 0 and to_565(c) == (0, 0, 0)}
        if lost:
            faults.append(f"{len(lost)} colour(s) turn into the black key on the display, e.g. #{min(lost):06x}")
        if pic.build is not None and px[0] != 0:
            faults.append(f"background (top-left pixel) is #{px[0]:06x}, expected black")
    else:
        key = px[0]
        clash = {c for c in px if c != key and to_565(c) == to_565(key)}
        if clash:
            faults.append(f"{len(clash)} colour(s) match the key #{key:06x} on the display, e.g. #{min(clash):06x}")
    return faults


def _cell(px, w, cell, col, row):
    cw, ch = cell
    return [px[(row * ch + y) * w + col * cw + x] for y in range(ch) for x in range(cw)]


def cell_faults(pic, w, h, px):
    faults = []
    cw, ch = pic.cell
    background = 0 if pic.key == BLACK_KEY else px[0]
    cells = pic.used if pic.used is not None else [(0, 0)] if pic.build is not None else []
    for col, row in cells:
        if (col + 1) * cw > w or (row + 1) * ch > h:
            faults.append(f"cell ({col}, {row}) lies outside the picture")
            continue
        shown = sum(1 for c in _cell(px, w, pic.cell, col, row) if c != background)
        if shown < max(12, cw * ch // 50):
            faults.append(f"cell ({col}, {row}) is (nearly) empty: {shown} visible pixels")
    for group in DISTINCT_CELLS.get(pic.name, []):
        seen = {}
        for col, row in group:
            content = tuple(_cell(px, w, pic.cell, col, row))
            if content in seen:
                faults.append(f"cells {seen[content]} and ({col}, {row}) are identical but must differ")
            seen[content] = (col, row)
    return faults


def check_pictures(assets_dir):
    faults, contents = [], {}
    for pic in PICTURES:
        path = os.path.join(assets_dir, *pic.name.split("/"))
        if not os.path.isfile(path):
            faults.append(f"{pic.name}: missing")
            continue
        problems = header_faults(path)
        if not problems:
            w, h, px = image_io.read_bmp(path)
            contents[pic.name] = px
            if pic.size is None:
                if w != SHEET_WIDTH or h <= 0 or h % 8:
                    problems.append(f"is {w} x {h}, expected {SHEET_WIDTH} wide and a multiple of 8 high")
            elif (w, h) != pic.size:
                problems.append(f"is {w} x {h}, expected {pic.size[0]} x {pic.size[1]}")
            else:
                problems += key_faults(pic, w, h, px) + cell_faults(pic, w, h, px)
            if pic.size is None and not problems:
                problems += key_faults(pic, w, h, px)
        faults += [f"{pic.name}: {p}" for p in problems]
    for group in DISTINCT_PICTURES:
        seen = {}
        for name in group:
            if name in contents:
                key = tuple(contents[name])
                if key in seen:
                    faults.append(f"{seen[key]} and {name} are identical but must differ")
                seen[key] = name
    return faults
