"""The showcase's moving-effect scenes, played headless: a few frames against reference pictures,
and every scene and variant for a while without an error box.

Scenes are reached as a player reaches them, with Right (and Down for a variant); their places
in the list are read from app/showcase/scenes.cpp, so that scenes added elsewhere in the list do
not matter. The captions above row 56 name the scene's place and are left out of the comparison.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import pictures  # noqa: E402

REPLAY = os.environ["MILTERRA_REPLAY"]
OUT = os.environ["MILTERRA_OUT"]
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
REFERENCES = os.path.join(os.path.dirname(__file__), "reference")
CAPTION_ROWS = 56


def scene_list():
    with open(os.path.join(ROOT, "app", "showcase", "scenes.cpp")) as f:
        text = f.read()
    body = text[text.index("showcaseScenes[] = {"):]
    body = body[:body.index("};")]
    return re.findall(r"&(\w+)", body)


def input_script(scene, variant):
    """Key presses that reach a scene and variant from the first scene; the last press's frame."""
    lines, frame = [], 2
    for key, times in (("RIGHT", scene), ("DOWN", variant)):
        for _ in range(times):
            lines += [f"{frame} {key} down", f"{frame + 1} {key} up"]
            frame += 3
    return "\n".join(lines) + "\n", frame


class MotionScenes(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="milterra-motion-")
        self.scenes = scene_list()

    def tearDown(self):
        shutil.rmtree(self.dir)

    def play(self, name, variant, frames, shots=()):
        """Plays `frames` frames of the scene after reaching it; returns the trace lines and
        the pictures shot `shots` frames after it was reached."""
        script, start = input_script(self.scenes.index(name), variant)
        path = os.path.join(self.dir, "input.txt")
        with open(path, "w") as f:
            f.write(script)
        trace = os.path.join(self.dir, "trace.jsonl")
        args = [REPLAY, "--program", "showcase", "--frames", str(start + frames), "--input", path,
                "--trace", trace]
        shot_files = []
        for n in shots:
            shot_files.append(os.path.join(self.dir, f"shot{n}.png"))
            args += ["--shot", f"{start + n}:{shot_files[-1]}"]
        result = subprocess.run(args, cwd=OUT, capture_output=True, text=True, timeout=300)
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(trace) as f:
            lines = f.read().splitlines()
        return lines, [pictures.read_png(p) for p in shot_files]

    def assert_matches(self, picture, reference_name):
        reference = os.path.join(REFERENCES, reference_name)
        if os.environ.get("MILTERRA_UPDATE_REFERENCES"):
            pictures.write_png(reference, picture)
        width, height, rgb = picture
        expected = pictures.read_png(reference)
        self.assertEqual((width, height), expected[:2])
        start = CAPTION_ROWS * width * 3
        self.assertTrue(rgb[start:] == expected[2][start:],
                        f"the frame differs from tests/replay/reference/{reference_name} below the "
                        "captions; if the scene changed on purpose, rerun with "
                        "MILTERRA_UPDATE_REFERENCES=1")

    def test_frames_match_their_reference_pictures(self):
        cases = [
            ("floorScene", 0, 40, "showcase_floor.png"),
            ("tunnelScene", 0, 40, "showcase_tunnel.png"),
            ("starsScene", 0, 20, "showcase_stars.png"),
            ("rippleScene", 0, 30, "showcase_ripple.png"),
            ("hazeScene", 0, 30, "showcase_haze.png"),
        ]
        for name, variant, frame, reference in cases:
            with self.subTest(name):
                lines, shots = self.play(name, variant, frame, shots=[frame])
                self.assertIn(f'"variant":{variant}', lines[-1])
                self.assert_matches(shots[0], reference)

    def test_every_scene_and_variant_runs_without_an_error(self):
        variants = {"wavesScene": 4, "rowsScene": 4, "drumScene": 2, "mirrorStretchScene": 2,
                    "floorScene": 4, "rippleScene": 2, "wipesScene": 9, "smearScene": 4,
                    "hazeScene": 3, "tunnelScene": 4, "starsScene": 3}
        for name, count in variants.items():
            for variant in range(count):
                with self.subTest(f"{name} {variant}"):
                    lines, _ = self.play(name, variant, 90)
                    self.assertIn(f'"scene":{self.scenes.index(name)}', lines[-1])
                    self.assertIn(f'"variant":{variant}', lines[-1])
                    self.assertIn('"errors":0', lines[-1])

    def test_a_wipe_closes_the_picture_and_choosing_again_starts_from_the_whole(self):
        # Pattern 7 at 300 pixels a second moves each edge 6 pixels a frame, so after 19 frames
        # only the middle 800 - 2 x 114 columns can show anything. Choosing pattern 8 then ends
        # that wipe at once: two frames later its edges are 12 pixels in, and the desert behind
        # the scene shows in the left columns again.
        script, start = input_script(self.scenes.index("wipesScene"), 6)
        script += f"{start + 20} DOWN down\n{start + 21} DOWN up\n"
        path = os.path.join(self.dir, "input.txt")
        with open(path, "w") as f:
            f.write(script)
        during = os.path.join(self.dir, "during.png")
        after = os.path.join(self.dir, "after.png")
        result = subprocess.run(
            [REPLAY, "--program", "showcase", "--frames", str(start + 23), "--input", path,
             "--shot", f"{start + 19}:{during}", "--shot", f"{start + 22}:{after}"],
            cwd=OUT, capture_output=True, text=True, timeout=300)
        self.assertEqual(result.returncode, 0, result.stderr)

        def lit(picture, columns):
            width, height, rgb = picture
            return sum(1 for y in range(CAPTION_ROWS, height - 30) for x in columns
                       if rgb[(y * width + x) * 3:(y * width + x) * 3 + 3] != b"\0\0\0")

        self.assertEqual(lit(pictures.read_png(during), list(range(0, 110)) + list(range(690, 800))), 0)
        self.assertGreater(lit(pictures.read_png(during), range(300, 500)), 0)
        self.assertGreater(lit(pictures.read_png(after), range(20, 100)), 0)

if __name__ == "__main__":
    unittest.main()
