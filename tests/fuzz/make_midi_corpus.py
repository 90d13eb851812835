#!/usr/bin/env python3
"""Writes the seed corpus for the MIDI file fuzz target: a few small valid pieces that reach the
synthesizer's every kind of event (notes, running status, controllers, pitch bends, drums,
tempo changes, sysex, several tracks), and the 22-byte file whose missing track once kept the
synthesizer from ever returning."""
import os
import struct
import sys


def number(v):
    out = [v & 0x7F]
    v >>= 7
    while v:
        out.insert(0, (v & 0x7F) | 0x80)
        v >>= 7
    return bytes(out)


def header(fmt, tracks, division):
    return b"MThd" + struct.pack(">IHHH", 6, fmt, tracks, division)


def track(events):
    body = b"".join(number(delta) + bytes(event) for delta, event in events)
    body += b"\x00\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(body)) + body


def tempo(us):
    return [0xFF, 0x51, 3, us >> 16 & 0xFF, us >> 8 & 0xFF, us & 0xFF]


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus")
    pieces = {
        "one_note.mid": header(0, 1, 96) + track([(0, [0xC0, 0]), (0, [0x90, 60, 100]),
                                                  (48, [0x80, 60, 0])]),
        "running_status.mid": header(0, 1, 96) + track(
            [(0, [0x90, 60, 90]), (0, [64, 90]), (0, [67, 90]), (24, [60, 0]), (0, [64, 0]),
             (0, [67, 0])]),
        "controls_and_bend.mid": header(0, 1, 120) + track(
            [(0, [0xB0, 7, 100]), (0, [0xB0, 10, 20]), (0, [0xC1, 40]), (0, [0x91, 72, 80]),
             (10, [0xE1, 0x00, 0x50]), (10, [0xD1, 60]), (20, [0x81, 72, 0]),
             (0, [0xB0, 121, 0])]),
        "drums.mid": header(0, 1, 48) + track(
            [(0, [0x99, 36, 120]), (12, [0x99, 38, 100]), (12, [0x99, 42, 80]),
             (12, [0x89, 36, 0])]),
        "two_tracks_tempos.mid": header(1, 2, 96) + track(
            [(0, tempo(600000)), (0, [0xFF, 0x58, 4, 4, 2, 24, 8]), (48, tempo(300000))]) +
        track([(0, [0xFF, 0x03, 4] + list(b"lead")), (0, [0x90, 69, 100]), (96, [0x80, 69, 0])]),
        "sysex.mid": header(0, 1, 96) + track(
            [(0, [0xF0, 5, 0x7E, 0x7F, 0x09, 0x01, 0xF7]), (0, [0x90, 48, 100]),
             (10, [0x80, 48, 0])]),
        "format2.mid": header(2, 2, 96) + track([(0, [0x90, 50, 60]), (20, [0x80, 50, 0])]) +
        track([(0, [0x92, 55, 60]), (20, [0x82, 55, 0])]),
        "missing_track.mid": header(0, 1, 16) + bytes([0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                       0xF9]),
    }
    os.makedirs(os.path.join(root, "midi"), exist_ok=True)
    for name, data in pieces.items():
        with open(os.path.join(root, "midi", name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
