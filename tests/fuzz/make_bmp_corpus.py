#!/usr/bin/env python3
"""Writes the seed corpus for the BMP decoder fuzz target: one small valid file of each kind."""
import os
import struct
import sys

W, H = 7, 5  # odd width, so most depths need row padding


def bmp(info_size, width, height, bpp, compression=0, palette=(), masks=(), data=b"",
        colors_used=0, core=False):
    if core:
        info = struct.pack("<IHHHH", 12, width, height, 1, bpp)
    else:
        info = struct.pack("<IiiHHIIiiII", info_size, width, height, 1, bpp, compression,
                           len(data), 2835, 2835, colors_used, 0)
        if info_size >= 52:
            fields = list(masks) + [0] * (4 - len(masks))
            info += struct.pack("<4I", *fields)[: info_size - 40]
        info += bytes(info_size - len(info))
    extra = struct.pack(f"<{len(masks)}I", *masks) if info_size == 40 else b""
    entry = 3 if core else 4
    pal = b"".join(struct.pack("<I", c)[:entry] for c in palette)
    off = 14 + len(info) + len(extra) + len(pal)
    head = b"BM" + struct.pack("<IHHI", off + len(data), 0, 0, off)
    return head + info + extra + pal + data


def rows(bpp, width, height, pixel):
    """Stored rows of pixel(x, y) values, each padded to 4 bytes."""
    stride = (width * bpp + 31) // 32 * 4
    out = b""
    for y in range(height):
        row = bytearray(stride)
        for x in range(width):
            v, at = pixel(x, y), x * bpp
            if bpp < 8:
                row[at // 8] |= v << (8 - bpp - at % 8)
            else:
                row[at // 8: at // 8 + bpp // 8] = v.to_bytes(bpp // 8, "little")
        out += bytes(row)
    return out


def palette(n):
    return [((i * 53) & 0xFF) << 16 | ((i * 97) & 0xFF) << 8 | (i * 29) & 0xFF for i in range(n)]


def seeds():
    idx = lambda m: (lambda x, y: (x + 3 * y) % m)
    rgb = lambda x, y: (x * 37 + y * 71) * 0x010203 & 0xFFFFFF
    yield "bpp1", bmp(40, W, H, 1, palette=palette(2), data=rows(1, W, H, idx(2)))
    yield "bpp4", bmp(40, W, H, 4, palette=palette(16), data=rows(4, W, H, idx(16)))
    yield "bpp8_used5", bmp(40, W, H, 8, palette=palette(5), colors_used=5,
                            data=rows(8, W, H, idx(7)))
    yield "core_bpp8", bmp(12, W, H, 8, palette=palette(256), data=rows(8, W, H, idx(256)),
                           core=True)
    yield "core_bpp24", bmp(12, W, H, 24, data=rows(24, W, H, rgb), core=True)
    yield "bpp16_555", bmp(40, W, H, 16, data=rows(16, W, H, lambda x, y: rgb(x, y) & 0x7FFF))
    yield "bpp16_565", bmp(40, W, H, 16, 3, masks=(0xF800, 0x07E0, 0x001F),
                           data=rows(16, W, H, lambda x, y: rgb(x, y) & 0xFFFF))
    yield "v4_bpp16_555", bmp(108, W, H, 16, 3, masks=(0x7C00, 0x03E0, 0x001F),
                              data=rows(16, W, H, lambda x, y: rgb(x, y) & 0x7FFF))
    yield "bpp24", bmp(40, W, H, 24, data=rows(24, W, H, rgb))
    yield "bpp24_topdown", bmp(40, W, -H, 24, data=rows(24, W, H, rgb))
    yield "bpp32", bmp(40, W, H, 32, data=rows(32, W, H, rgb))
    yield "v2_bpp32_swapped", bmp(52, W, H, 32, 3, masks=(0xFF, 0xFF00, 0xFF0000),
                                  data=rows(32, W, H, rgb))
    yield "v3_bpp32_alpha", bmp(56, W, H, 32, 3, masks=(0xFF0000, 0xFF00, 0xFF, 0xFF000000),
                                data=rows(32, W, H, rgb))
    yield "v5_bpp32_101010", bmp(124, W, -H, 32, 3, masks=(0x3FF00000, 0xFFC00, 0x3FF),
                                 data=rows(32, W, H, lambda x, y: rgb(x, y) * 5 & 0x3FFFFFFF))
    # Runs, end of line, absolute (odd, padded), delta, early end of line, end of bitmap.
    rle8 = bytes([3, 1, 2, 2, 0, 0, 0, 3, 4, 5, 6, 0, 1, 7, 0, 2, 2, 1, 2, 3, 0, 0,
                  7, 9, 0, 1])
    yield "rle8", bmp(40, W, H, 8, 1, palette=palette(10), data=rle8)
    rle4 = bytes([5, 0x12, 0, 0, 0, 5, 0x34, 0x56, 0x70, 0, 0, 2, 1, 1, 2, 0x89, 0, 0,
                  7, 0xAB, 0, 1])
    yield "rle4", bmp(40, W, H, 4, 2, palette=palette(16), data=rle4)
    yield "v5_rle8", bmp(124, W, H, 8, 1, palette=palette(256), data=rle8)


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "corpus", "bmp")
    os.makedirs(out_dir, exist_ok=True)
    for name, content in seeds():
        with open(os.path.join(out_dir, name + ".bmp"), "wb") as f:
            f.write(content)


if __name__ == "__main__":
    main()
