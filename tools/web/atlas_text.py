"""The characters the page's glyph atlas keeps: every character of the game's, the engine's and
the showcase's sources and text (their strings are drawn from them), printable ASCII, and the
replacement character; written as UTF-8, sorted, into the file named by the one argument."""
import glob
import os
import sys

SOURCES = ("app/**/*.cpp", "app/**/*.h", "game/**/*.cpp", "engine/**/*.cpp",
           "tools/showcase/**/*.py", "assets/world/**/*.txt")


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    chars = {chr(c) for c in range(0x20, 0x7F)} | {"\ufffd"}
    for pattern in SOURCES:
        for path in sorted(glob.glob(os.path.join(root, pattern), recursive=True)):
            with open(path, encoding="utf-8") as f:
                chars.update(c for c in f.read() if c.isprintable() or c == "\u3000")
    with open(sys.argv[1], "w", encoding="utf-8") as f:
        f.write("".join(sorted(chars)))


if __name__ == "__main__":
    main()
