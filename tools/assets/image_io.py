"""Reading and writing the two picture formats the tools use: 24-bit BMP and RGB PNG.

Pixels are lists of 0xRRGGBB ints, rows top-down.
"""
import struct
import zlib


def bmp_bytes(width, height, pixels):
    """An uncompressed 24-bit bottom-up BMP (BITMAPINFOHEADER, BI_RGB)."""
    stride = (width * 3 + 3) & ~3
    pad = bytes(stride - width * 3)
    body = bytearray()
    for y in range(height - 1, -1, -1):
        row = pixels[y * width:(y + 1) * width]
        body += bytes(b for p in row for b in (p & 255, (p >> 8) & 255, (p >> 16) & 255))
        body += pad
    offset = 14 + 40
    header = struct.pack("<2sIHHI", b"BM", offset + len(body), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    return header + info + bytes(body)


def write_bmp(path, width, height, pixels):
    with open(path, "wb") as f:
        f.write(bmp_bytes(width, height, pixels))


def read_bmp(path):
    """Reads the 24-bit BI_RGB BMPs this tool set writes; raises ValueError otherwise."""
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 54 or data[:2] != b"BM":
        raise ValueError(f"{path}: not a BMP file")
    offset = struct.unpack_from("<I", data, 10)[0]
    size, width, height, planes, bpp, compression = struct.unpack_from("<IiiHHI", data, 14)
    if size != 40 or planes != 1 or bpp != 24 or compression != 0:
        raise ValueError(f"{path}: expected a 24-bit BI_RGB BMP with a 40-byte header "
                         f"(header {size}, {bpp} bpp, compression {compression})")
    bottom_up = height > 0
    height = abs(height)
    stride = (width * 3 + 3) & ~3
    if offset + stride * height > len(data):
        raise ValueError(f"{path}: pixel data truncated")
    pixels = [0] * (width * height)
    for row in range(height):
        y = height - 1 - row if bottom_up else row
        base = offset + row * stride
        line = data[base:base + width * 3]
        pixels[y * width:(y + 1) * width] = [
            (line[i + 2] << 16) | (line[i + 1] << 8) | line[i] for i in range(0, width * 3, 3)]
    return width, height, pixels


def write_png(path, width, height, pixels, alpha=None):
    """RGB, or with `alpha` (a list of 0..255, one per pixel) RGBA."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(y * width, (y + 1) * width):
            p = pixels[x]
            raw += bytes(((p >> 16) & 255, (p >> 8) & 255, p & 255))
            if alpha is not None:
                raw.append(alpha[x])

    def chunk(kind, payload):
        return (struct.pack(">I", len(payload)) + kind + payload
                + struct.pack(">I", zlib.crc32(kind + payload) & 0xFFFFFFFF))

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2 if alpha is None else 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)
