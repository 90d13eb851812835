#!/usr/bin/env python3
"""Writes the seed corpora for the WAVE reader and sound pack fuzz targets: small valid files of
each kind (and a pack that holds them), so the fuzzer starts from inputs that reach every step."""
import os
import struct
import sys


def chunk(kind, payload):
    return kind + struct.pack("<I", len(payload)) + payload + (b"\0" if len(payload) & 1 else b"")


def fmt(tag, channels, rate, bits, extra=None):
    align = channels * bits // 8
    body = struct.pack("<HHIIHH", tag, channels, rate, rate * align, align, bits)
    if extra is not None:
        body += struct.pack("<H", len(extra)) + extra
    return body


def wave(fmt_body, data, before_data=b""):
    return chunk(b"RIFF", b"WAVE" + chunk(b"fmt ", fmt_body) + before_data + chunk(b"data", data))


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus")
    waves = {
        "mono8.wav": wave(fmt(1, 1, 11025, 8), bytes(range(0, 250, 10))),
        "stereo16.wav": wave(fmt(1, 2, 44100, 16), struct.pack("<8h", 0, 1000, -1000, 32767,
                                                               -32768, 5, 6, 7)),
        "pcm_cbsize.wav": wave(fmt(1, 1, 22050, 16, b""), struct.pack("<4h", 1, 2, 3, 4)),
        "adpcm_extra.wav": wave(fmt(2, 1, 22050, 4, b"\x01\x02\x03\x04"), bytes(12)),
        "list_before_data.wav": wave(fmt(1, 1, 8000, 8), bytes(7),
                                     before_data=chunk(b"LIST", b"INFOx")),
    }
    os.makedirs(os.path.join(root, "wave"), exist_ok=True)
    for name, data in waves.items():
        with open(os.path.join(root, "wave", name), "wb") as f:
            f.write(data)
    # Pack inputs: the name looked for, a NUL, then the pack.
    records = b""
    for name in ("MONO8.WAV", "STEREO16.WAV", "BROKEN.WAV", "ADPCM_EXTRA.WAV"):
        w = waves.get(name.lower())
        if w is None:
            records += struct.pack("<I", 0) + name.encode() + b"\0" + struct.pack("<I", 0)
            continue
        fmt_size = struct.unpack("<I", w[16:20])[0]
        fmt_block = w[20:20 + fmt_size]
        if len(fmt_block) == 16:
            fmt_block += b"\0\0"
        data = w[w.index(b"data") + 8:]
        data = data[:struct.unpack("<I", w[w.index(b"data") + 4:w.index(b"data") + 8])[0]]
        records += struct.pack("<I", len(data)) + name.encode() + b"\0"
        records += struct.pack("<I", len(fmt_block)) + fmt_block + data
    os.makedirs(os.path.join(root, "sound_pack"), exist_ok=True)
    for i, wanted in enumerate(("stereo16.wav", "adpcm_extra.wav", "missing.wav")):
        with open(os.path.join(root, "sound_pack", "pack%d" % i), "wb") as f:
            f.write(wanted.encode() + b"\0" + records)


if __name__ == "__main__":
    main()
