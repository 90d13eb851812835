"""Writes the seed inputs of the text block fuzz target: python3 tests/fuzz/make_text_corpus.py DIR

Each seed: operation, face, font size (an index into the target's sizes), x, y, right, bottom (near the screen), style, interval,
then Shift-JIS text.
"""
import os
import struct
import sys

TEXTS = {
    "paragraph": "遠い北の国に、ミルテラという小さな王国がありました。「わたしが行かなくちゃ。」",
    "latin": "ABC DEF\nGHI  JKL\r\nMNO",
    "hanging": "あいう。えおか、き",
    "feeds": "\n\nあ\n\n",
}


SIZES = [-60, -24, -16, -12, -1, 0, 1, 7, 12, 16, 24, 48, 80]  # the fuzz target's font sizes


def near(v):
    return v + 150  # the fuzz target maps values below 2^31 to v % 700 - 150


def seed(operation, size, x, y, right, bottom, style, text):
    head = struct.pack("<BBBIIIIHB", operation, 1, SIZES.index(size), near(x), near(y), near(right),
                       near(bottom), style, 3)
    return head + text


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, text in TEXTS.items():
        sjis = text.encode("cp932")
        for operation in range(6):
            style = (0x100, 0x304, 0x700, 0, 0x201, 0x100)[operation]
            with open(os.path.join(out, f"{name}_{operation}"), "wb") as f:
                f.write(seed(operation, 16, 10, 20, 300, 230, style, sjis))
    with open(os.path.join(out, "lone_lead_byte"), "wb") as f:
        f.write(seed(0, 12, 10, 10, 300, 300, 0, b"A\x82"))


if __name__ == "__main__":
    main()
