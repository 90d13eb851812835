"""Makes the showcase's own sounds: python3 tools/sound/make_sounds.py --out DIR

Writes into DIR/showcase/:
  sounds/chime.wav, sounds/step.wav, sounds/hit.wav   short effects (22050 Hz mono, 16-bit)
  sounds/hum.wav                                       one second that loops without a seam
  music/track.wav                                      a 12-second tune for streaming (22050 Hz
                                                       stereo): a 4-second opening, then an
                                                       8-second part that loops (TRACK_LOOP_BYTES)
  theme.mid                                            a MIDI piece of 8 bars, four parts
Everything is synthesized from the notes and recipes below; the output is the same, byte for
byte, on every run (noise comes from a fixed-seed generator, not from the system).
"""
import argparse
import math
import os
import struct

RATE = 22050
TRACK_SECONDS = 12
TRACK_LOOP_SECONDS = 4
TRACK_LOOP_BYTES = TRACK_LOOP_SECONDS * RATE * 4  # stereo 16-bit frames


class Noise:
    """A small linear congruential generator: the same 'random' noise on every machine."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return self.state / 0x3FFFFFFF - 1.0


def wav_bytes(channels, frames):
    """A 16-bit PCM WAVE file of `frames`, each a tuple of `channels` floats in -1 … 1."""
    data = bytearray()
    for frame in frames:
        for v in frame:
            data += struct.pack("<h", max(-32767, min(32767, int(round(v * 32767)))))
    align = channels * 2
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, channels, RATE, RATE * align, align, 16)
    header += b"data" + struct.pack("<I", len(data))
    return header + bytes(data)


def frequency(note):
    """MIDI note number to Hz (A4 = 69 = 440 Hz)."""
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def chime():
    """A bell: inharmonic partials, each dying away at its own rate."""
    partials = [(1.0, 1.0, 2.2), (2.76, 0.45, 3.5), (5.4, 0.25, 6.0), (8.93, 0.12, 9.0)]
    base = frequency(84)
    n = int(RATE * 1.4)
    out = []
    for i in range(n):
        t = i / RATE
        attack = min(1.0, t / 0.004)
        v = sum(a * math.exp(-d * t) * math.sin(2 * math.pi * base * r * t) for r, a, d in partials)
        out.append((0.42 * attack * v,))
    return out


def step():
    """A footstep: a soft thud under a short scuff of filtered noise."""
    noise = Noise(7)
    n = int(RATE * 0.16)
    out, low = [], 0.0
    for i in range(n):
        t = i / RATE
        low += 0.18 * (noise.next() - low)  # a one-pole low-pass: the scuff
        thud = math.sin(2 * math.pi * (90 - 200 * t) * t) * math.exp(-t * 40)
        out.append((0.55 * thud + 0.9 * low * math.exp(-t * 28),))
    return out


def hit():
    """A blow: a falling low tone and a burst of bright noise."""
    noise = Noise(11)
    n = int(RATE * 0.35)
    out = []
    for i in range(n):
        t = i / RATE
        tone = math.sin(2 * math.pi * (160 * math.exp(-t * 9)) * t) * math.exp(-t * 11)
        burst = noise.next() * math.exp(-t * 60)
        out.append((0.55 * tone + 0.3 * burst,))
    return out


def hum():
    """A soft organ-like tone that loops seamlessly: whole cycles of every partial in a second,
    with a slow swell, so that pan, volume and rate changes are easy to follow by ear."""
    n = RATE
    out = []
    for i in range(n):
        t = i / RATE
        swell = 0.8 + 0.2 * math.sin(2 * math.pi * 2 * t)
        v = (math.sin(2 * math.pi * 220 * t) + 0.5 * math.sin(2 * math.pi * 440 * t) +
             0.25 * math.sin(2 * math.pi * 660 * t) + 0.12 * math.sin(2 * math.pi * 1320 * t))
        out.append((0.3 * swell * v,))
    return out


# The streamed tune, in beats of half a second: (start beat, length in beats, MIDI note).
TRACK_MELODY = [
    (0, 1, 69), (1, 1, 72), (2, 1, 76), (3, 1, 74),  # the opening, heard once
    (4, 2, 72), (6, 1, 71), (7, 1, 67),
    (8, 1, 69), (9, 0.5, 71), (9.5, 0.5, 72), (10, 1, 74), (11, 1, 76),  # the part that loops
    (12, 2, 77), (14, 1, 76), (15, 1, 74),
    (16, 1, 72), (17, 1, 74), (18, 1, 71), (19, 1, 67),
    (20, 3, 69), (23, 1, 64),
]
TRACK_BASS = [(b, 2, n) for b, n in zip(range(0, 24, 2),
                                        [45, 45, 41, 43, 45, 48, 41, 43, 41, 43, 45, 45])]


def pluck(t, f, length):
    """A plucked string: bright at first, then softer, faded out at the note's end."""
    if t < 0 or t > length:
        return 0.0
    env = min(1.0, t / 0.005) * math.exp(-t * 3.0) * min(1.0, (length - t) / 0.02)
    return env * (math.sin(2 * math.pi * f * t) + 0.3 * math.sin(4 * math.pi * f * t) *
                  math.exp(-t * 6))


def track():
    beat = 0.5
    n = RATE * TRACK_SECONDS
    out = []
    tick = Noise(3)
    for i in range(n):
        t = i / RATE
        b = t / beat
        lead = sum(pluck(t - s * beat, frequency(note), d * beat)
                   for s, d, note in TRACK_MELODY if s <= b < s + d + 0.1)
        bass = sum(0.8 * math.sin(2 * math.pi * frequency(note) * (t - s * beat)) *
                   min(1.0, (t - s * beat) / 0.01) * min(1.0, (s + d - b) * beat / 0.02)
                   for s, d, note in TRACK_BASS if s <= b < s + d)
        # A quiet tick on every half beat, from the loop part on.
        phase = (b * 2) % 1.0
        hat = tick.next() * math.exp(-phase * beat / 2 * 90) * 0.12 if b >= 8 else 0.0
        left = 0.28 * lead * 0.8 + 0.22 * bass + hat * 0.6
        right = 0.28 * lead * 1.0 + 0.22 * bass + hat * 1.0
        out.append((left, right))
    return out


# The MIDI piece: 8 bars of 4/4 at 112 beats a minute, 480 ticks a beat.
# Each part is a channel, a General MIDI program and its notes (start beat, beats, note, velocity).
THEME_TEMPO = 112
THEME_PARTS = [
    (0, 11, [  # vibraphone: the tune
        (0, 1, 76, 96), (1, 0.5, 74, 80), (1.5, 0.5, 72, 80), (2, 1, 74, 90), (3, 1, 79, 96),
        (4, 2, 76, 96), (6, 1, 72, 84), (7, 1, 69, 84),
        (8, 1, 71, 90), (9, 1, 72, 90), (10, 1, 74, 92), (11, 1, 76, 96),
        (12, 3, 74, 96), (15, 1, 67, 80),
        (16, 1, 76, 96), (17, 0.5, 77, 84), (17.5, 0.5, 76, 84), (18, 1, 74, 90), (19, 1, 72, 90),
        (20, 2, 81, 100), (22, 1, 79, 90), (23, 1, 76, 86),
        (24, 1, 74, 90), (25, 1, 72, 88), (26, 1, 71, 88), (27, 1, 74, 90),
        (28, 4, 72, 96),
    ]),
    (1, 48, [  # strings: one chord a bar
        (bar * 4, 4, note, 56)
        for bar, chord in enumerate([(60, 64, 67), (57, 60, 64), (55, 59, 62), (55, 60, 64),
                                     (53, 57, 60), (57, 60, 64), (55, 59, 62), (55, 60, 64)])
        for note in chord
    ]),
    (2, 33, [  # fingered bass: root and fifth
        (bar * 4 + beat, 1, root + (7 if beat in (1, 3) else 0), 92)
        for bar, root in enumerate([36, 45, 43, 36, 41, 45, 43, 36])
        for beat in range(4)
    ]),
    (9, 0, [  # drums: kick, snare, closed hat
        (b * 0.5, 0.25, 42, 60) for b in range(64)
    ] + [(bar * 4 + beat, 0.25, 36, 100) for bar in range(8) for beat in (0, 2)]
      + [(bar * 4 + beat, 0.25, 38, 90) for bar in range(8) for beat in (1, 3)]),
]


def vlq(value):
    """A MIDI variable-length number."""
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, (value & 0x7F) | 0x80)
        value >>= 7
    return bytes(out)


def track_chunk(events):
    """events: (tick, order, bytes); written in time order with delta times."""
    data, now = bytearray(), 0
    for tick, _, payload in sorted(events):
        data += vlq(tick - now) + payload
        now = tick
    data += vlq(0) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + bytes(data)


def theme():
    per_beat = 480
    tempo = int(60_000_000 / THEME_TEMPO)
    chunks = [track_chunk([(0, 0, b"\xff\x51\x03" + tempo.to_bytes(3, "big")),
                           (0, 1, b"\xff\x58\x04\x04\x02\x18\x08"),
                           (32 * per_beat, 2, b"\xff\x01\x00")])]  # the piece's end
    for channel, program, notes in THEME_PARTS:
        events = [(0, 0, bytes([0xC0 | channel, program]))]
        for start, beats, note, velocity in notes:
            on, off = int(start * per_beat), int((start + beats) * per_beat) - 10
            events.append((on, 2, bytes([0x90 | channel, note, velocity])))
            events.append((off, 1, bytes([0x80 | channel, note, 0])))
        chunks.append(track_chunk(events))
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(chunks), per_beat)
    return header + b"".join(chunks)


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--out", required=True)
    args = ap.parse_args()
    folder = os.path.join(args.out, "showcase")
    for name, make in (("chime", chime), ("step", step), ("hit", hit), ("hum", hum)):
        write(os.path.join(folder, "sounds", name + ".wav"), wav_bytes(1, make()))
    write(os.path.join(folder, "music", "track.wav"), wav_bytes(2, track()))
    write(os.path.join(folder, "theme.mid"), theme())


if __name__ == "__main__":
    main()
