"""The showcase's scenes as its program lists them (`milterra-showcase --list-scenes`: a name and
a variant count a line, in the order Left and Right visit them), and the input lines of the
runner that reach one of them."""
import functools
import os
import subprocess


@functools.cache
def listed():
    """[(name, variant count)] of every scene, in order."""
    out = subprocess.run([os.environ["SHOWCASE_BINARY"], "--list-scenes"], check=True,
                         capture_output=True, text=True, timeout=60).stdout
    scenes = []
    for line in out.splitlines():
        name, variants = line.split()
        scenes.append((name, int(variants)))
    return scenes


def names():
    return [name for name, _ in listed()]


def place(name):
    """The scene's index, as the trace's "scene" counts it."""
    return names().index(name)


def variants(name):
    return dict(listed())[name]


def counter(name):
    """The scene's counter in its caption ("N/COUNT" at the top left, characters 8 x 16 pixels):
    its rectangle (x, y, width, height). A scene added to the list changes the count only."""
    text = "%d/%d" % (place(name) + 1, len(listed()))
    return 8, 8, 8 * len(text), 16


def press(lines, frame, key, every):
    """Appends the lines of `key` pressed at `frame` and let go a frame later; returns the frame
    `every` frames on."""
    lines += ["%d %s down" % (frame, key), "%d %s up" % (frame + 1, key)]
    return frame + every


def reach(name, variant=0, start=20):
    """Input lines that reach the scene from the first one with Right, one press every 30 frames
    from `start` (each scene change's wipe has ended by the next), then the variant with Down,
    one press every 4 frames; and the frame after the last key."""
    lines, frame = [], start
    for _ in range(place(name)):
        frame = press(lines, frame, "RIGHT", 30)
    for _ in range(variant):
        frame = press(lines, frame, "DOWN", 4)
    return lines, frame
