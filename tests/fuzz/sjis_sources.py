"""Copies engine sources for a compiler that only writes UTF-8 strings: every character outside
ASCII becomes the octal escapes of its code page 932 bytes (or '?' where that code page has none),
so the copies' string literals hold the bytes the engine's own build gives them.

Usage: python3 tests/fuzz/sjis_sources.py OUT_DIR SOURCE...
"""
import os
import sys


def escaped(text):
    out = []
    for ch in text:
        if ord(ch) < 0x80:
            out.append(ch)
            continue
        try:
            out.append("".join("\\%03o" % b for b in ch.encode("cp932")))
        except UnicodeEncodeError:
            out.append("?")
    return "".join(out)


def main():
    out_dir, sources = sys.argv[1], sys.argv[2:]
    os.makedirs(out_dir, exist_ok=True)
    for source in sources:
        with open(source, encoding="utf-8") as f:
            text = f.read()
        name = source.replace("/", "_")
        with open(os.path.join(out_dir, name), "w", encoding="ascii") as f:
            f.write(escaped(text))
        print(os.path.join(out_dir, name))


if __name__ == "__main__":
    main()
