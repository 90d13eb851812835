"""Writes the glyph atlas fuzzer's seed inputs into tests/fuzz/corpus/glyph_atlas/: a small
well-formed atlas (two fonts, a few glyphs, an underlined and a turned one) and cuts of it."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def glyph(code_point, left, top, width, height, advance):
    rows = (width + 7) // 8
    bits = bytes((x * 37 + y) & 0xFF for y in range(height) for x in range(rows))
    return struct.pack("<I5i", code_point, left, top, width, height, advance) + bits


def font(name, height, escapement, bold, cos_a, sin_a, glyphs):
    out = struct.pack("<B", len(name)) + name
    out += struct.pack("<3i2B", height, 0, escapement, bold, 0)
    out += struct.pack("<9i2d", height, height, height + 2, height, 1 if bold else 0,
                       height + 1, 1, height // 2, 1, cos_a, sin_a)
    return out + struct.pack("<I", len(glyphs)) + b"".join(glyphs)


def main():
    gothic = "標準ゴシック".encode("cp932")
    atlas = b"MGA1" + struct.pack("<I", 2)
    atlas += font(gothic, 12, 0, 0, 1.0, 0.0,
                  [glyph(0x41, 0, -9, 7, 9, 6), glyph(0x3042, 1, -10, 11, 11, 12),
                   glyph(0x20, 0, 0, 0, 0, 6)])
    atlas += font(b"", 16, 900, 1, 0.0, 1.0, [glyph(0xFFFD, -1, -12, 13, 14, 16)])
    folder = os.path.join(HERE, "corpus", "glyph_atlas")
    os.makedirs(folder, exist_ok=True)
    for name, data in (("atlas", atlas), ("cut_in_glyph", atlas[:60]), ("header", atlas[:8])):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
