"""A program of its own (own_program.cpp) through the runner library, as any program on the engine
would test itself: its frames, pictures and the engine's trace, with no game or showcase in it."""
import json
import os
import shutil
import subprocess
import tempfile
import unittest

from tests.replay import pictures

PROGRAM = os.environ["OWN_PROGRAM"]


class OwnProgramTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="milterra-own-")

    def tearDown(self):
        shutil.rmtree(self.dir)

    def run_program(self, *args):
        return subprocess.run([PROGRAM, *args], cwd=self.dir, capture_output=True, text=True,
                              timeout=60)

    def test_the_runner_plays_the_program_with_its_keys_pictures_and_the_engines_trace(self):
        script = os.path.join(self.dir, "input.txt")
        with open(script, "w") as f:
            f.write("40 SPACE down\n41 SPACE up\n")
        trace = os.path.join(self.dir, "trace.jsonl")
        early, late = os.path.join(self.dir, "early.bmp"), os.path.join(self.dir, "late.bmp")
        result = self.run_program("--frames", "200", "--input", script, "--trace", trace,
                                  "--shot", f"10:{early}", "--shot", f"199:{late}")
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(trace) as f:
            frames = [json.loads(line) for line in f]
        self.assertEqual([f["frame"] for f in frames], list(range(1, 201)))
        self.assertEqual(list(frames[0]), ["frame", "scene", "nextScene", "fadeLevel",
                                           "fadeDirection", "scrollActive", "wipeState", "errors"])
        scenes = [f["scene"] for f in frames]
        self.assertEqual(scenes[:40], [1] * 40)
        self.assertEqual(scenes[-1], 2, "the fade-out never reached the next scene")
        self.assertTrue(any(f["fadeLevel"] for f in frames[40:]), "Space started no fade")
        self.assertEqual(frames[-1]["errors"], 0)

        width, height, rgb = pictures.read_bmp(early)
        self.assertEqual((width, height), (800, 600))
        at = lambda x, y: tuple(rgb[3 * (y * width + x): 3 * (y * width + x) + 3])
        # Frame 10 drew the square from x = 9; the colour is the display's value of (255, 200, 0).
        self.assertEqual(at(9, 120), (255, 203, 0))
        self.assertEqual(at(58, 149), (255, 203, 0))
        self.assertEqual(at(8, 120), (0, 0, 0))
        self.assertEqual(at(59, 120), (0, 0, 0))
        _, _, rgb = pictures.read_bmp(late)
        self.assertEqual(at(400, 300), (0, 0, 255))

    def test_a_single_program_offers_no_choice_of_program(self):
        result = self.run_program("--program", "square")
        self.assertEqual(result.returncode, 2)
        self.assertIn("own-program: unknown option --program", result.stderr)
        self.assertNotIn("--program", result.stderr.split("\n", 1)[1])


if __name__ == "__main__":
    unittest.main()
