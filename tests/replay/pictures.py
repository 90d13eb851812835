"""Reading the runner's 24-bit BMP and PNG frames: (width, height, bytes RGB rows top-down), and
comparing them with reference pictures."""
import os
import struct
import zlib


def read_bmp(path):
    with open(path, "rb") as f:
        data = f.read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height = struct.unpack_from("<ii", data, 18)
    row = (width * 3 + 3) & ~3
    out = bytearray()
    for y in range(abs(height)):
        source = height - 1 - y if height > 0 else y
        line = data[offset + source * row: offset + source * row + width * 3]
        for x in range(width):
            b, g, r = line[3 * x: 3 * x + 3]
            out += bytes((r, g, b))
    return width, abs(height), bytes(out)


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack_from(">I4s", data, pos)
        body = data[pos + 8: pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack_from(">IIBB", body)
            assert (depth, colour) == (8, 2), "only 8-bit RGB"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 3
    out = bytearray()
    previous = bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1: (y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 3] if i >= 3 else 0
            up = previous[i]
            corner = previous[i - 3] if i >= 3 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        out += line
        previous = line
    return width, height, bytes(out)


def write_png(path, picture):
    """A compressed 8-bit RGB PNG of (width, height, rows)."""
    width, height, rgb = picture
    raw = b"".join(b"\0" + rgb[y * width * 3:(y + 1) * width * 3] for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def difference(actual, reference):
    """None when the two (width, height, rows) pictures are equal, else what differs first."""
    (aw, ah, a), (rw, rh, r) = actual, reference
    if (aw, ah) != (rw, rh):
        return "the picture is %d x %d, its reference %d x %d" % (aw, ah, rw, rh)
    first, count = None, 0
    for i in range(0, len(a), 3):
        if a[i:i + 3] != r[i:i + 3]:
            count += 1
            if first is None:
                first = i // 3
    if first is None:
        return None
    x, y = first % aw, first // aw
    got, want = tuple(a[3 * first:3 * first + 3]), tuple(r[3 * first:3 * first + 3])
    return "%d pixels differ; the first at (%d, %d) is RGB %s, its reference RGB %s" % (count, x, y, got, want)


def blanked(picture, rectangles):
    """The (width, height, rows) picture with each rectangle (x, y, width, height) made black."""
    width, height, rgb = picture
    out = bytearray(rgb)
    for x, y, w, h in rectangles:
        x0, x1 = max(0, x), min(width, x + w)
        for row in range(max(0, y), min(height, y + h)):
            if x0 < x1:
                out[(row * width + x0) * 3:(row * width + x1) * 3] = bytes(3 * (x1 - x0))
    return width, height, bytes(out)


def check_against_reference(actual, reference_path, leave_out=()):
    """Compares a (width, height, rows) picture with its reference picture, but for the
    rectangles `leave_out` (x, y, width, height) of both; on a difference writes the picture
    beside the reference as NAME.actual.png and returns a message saying where they differ, else
    None. MILTERRA_UPDATE_REFERENCES=1 makes it the new reference instead."""
    if os.environ.get("MILTERRA_UPDATE_REFERENCES"):
        write_png(reference_path, actual)
        return None
    why = difference(blanked(actual, leave_out), blanked(read_png(reference_path), leave_out))
    if why is None:
        return None
    beside = os.path.splitext(reference_path)[0] + ".actual.png"
    write_png(beside, actual)
    return "%s: %s; the picture taken is %s (if the pictures changed on purpose, rerun with " \
           "MILTERRA_UPDATE_REFERENCES=1)" % (os.path.basename(reference_path), why, beside)


def compare_with_reference(shot_path, reference_path):
    """check_against_reference for a shot written by the runner as a PNG file."""
    return check_against_reference(read_png(shot_path), reference_path)
