#!/usr/bin/env python3
"""Copies a C++ source with every non-ASCII character of its string and character literals
written as octal escapes of its Shift-JIS (code page 932) bytes.

The engine's and the game's strings are Shift-JIS while their sources are UTF-8. GCC converts
the literals itself (-fexec-charset=CP932); clang has no such option, so a clang build (the
fuzzing build) compiles these copies instead and gets the very same bytes. Octal escapes take at
most three digits, so an escape never swallows the character after it, and a Shift-JIS trail
byte 0x5C is never read as a backslash. Comments and everything outside literals stay as they
are.

Usage: shift_jis_literals.py SOURCE COPY
"""
import sys


def escape(text):
    out = []
    for ch in text:
        if ord(ch) < 0x80:
            out.append(ch)
        else:
            try:
                encoded = ch.encode("cp932")
            except UnicodeEncodeError:
                raise SystemExit("%r has no Shift-JIS form" % ch)
            out.extend("\\%03o" % b for b in encoded)
    return "".join(out)


def in_number(source, i):
    """True when the quote at i follows a number's digits rather than opening a literal."""
    j = i
    while j > 0 and (source[j - 1].isalnum() or source[j - 1] in "_'."):
        j -= 1
    return j < i and source[j].isdigit()


def convert(source):
    out = []
    i, n = 0, len(source)
    while i < n:
        c = source[i]
        if source.startswith("//", i):
            end = source.find("\n", i)
            end = n if end < 0 else end
            out.append(source[i:end])
            i = end
        elif source.startswith("/*", i):
            end = source.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(source[i:end])
            i = end
        elif c == "R" and source.startswith('R"', i) and (i == 0 or not (source[i - 1].isalnum() or source[i - 1] == "_")):
            open_paren = source.find("(", i + 2)
            delimiter = source[i + 2:open_paren]
            end = source.find(")" + delimiter + '"', open_paren)
            if open_paren < 0 or end < 0:
                raise SystemExit("unterminated raw string")
            end += len(delimiter) + 2
            if any(ord(ch) >= 0x80 for ch in source[i:end]):
                raise SystemExit("a raw string holds non-ASCII text: write it as a plain literal")
            out.append(source[i:end])
            i = end
        elif c == "'" and in_number(source, i):
            out.append(c)  # a digit separator (1'000'000)
            i += 1
        elif c in "\"'":
            j = i + 1
            while j < n and source[j] != c:
                if source[j] == "\\":
                    j += 1
                elif source[j] == "\n":
                    raise SystemExit("unterminated literal at offset %d" % i)
                j += 1
            out.append(escape(source[i:j + 1]))
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    with open(sys.argv[1], encoding="utf-8") as f:
        text = f.read()
    converted = convert(text)
    with open(sys.argv[2], "w", encoding="utf-8") as f:
        f.write(converted)


if __name__ == "__main__":
    main()
