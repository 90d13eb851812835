"""The showcase's story scene through the headless runner: the paragraph types itself out, Enter
shows it whole, and the smooth variant types it again; three moments match their reference
pictures exactly."""
import json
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
REFERENCES = os.path.join(os.path.dirname(__file__), "reference")
SCENES = os.path.join(os.path.dirname(__file__), "..", "..", "app", "showcase", "scenes.cpp")

# Frame numbers of the script below: the scene is reached at once, Enter comes at 150, Down at 200.
MOMENTS = {"story_typing.png": 120, "story_whole.png": 160, "story_smooth.png": 400}


def story_index():
    """Where the story scene stands in the showcase's list of scenes (Right presses from the first)."""
    with open(SCENES) as f:
        listed = re.findall(r"&(\w+),", f.read().split("showcaseScenes[]")[1])
    return listed.index("storyScene")


def script():
    lines, frame = [], 2
    for _ in range(story_index()):
        lines += [f"{frame} RIGHT down", f"{frame + 1} RIGHT up"]
        frame += 2
    lines += ["150 RETURN down", "151 RETURN up", "200 DOWN down", "201 DOWN up"]
    return "\n".join(lines) + "\n"


class StorySceneTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="milterra-story-")
        inputs = os.path.join(cls.dir, "input.txt")
        with open(inputs, "w") as f:
            f.write(script())
        trace = os.path.join(cls.dir, "trace.jsonl")
        shots = [a for name, n in MOMENTS.items() for a in ("--shot", f"{n}:{os.path.join(cls.dir, name)}")]
        cls.result = subprocess.run([REPLAY, "--program", "showcase", "--frames", "400", "--input", inputs,
                                     "--trace", trace, *shots],
                                    cwd=cls.dir, capture_output=True, text=True, timeout=240)
        with open(trace) as f:
            cls.frames = [json.loads(line) for line in f]

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir)

    def test_the_scene_is_reached_and_enter_and_down_are_taken(self):
        self.assertEqual(self.result.returncode, 0, self.result.stderr)
        at = {f["frame"]: f for f in self.frames}
        self.assertEqual((at[120]["scene"], at[120]["variant"], at[120]["runs"]), (story_index(), 0, 0))
        self.assertEqual((at[160]["variant"], at[160]["runs"]), (0, 1))
        self.assertEqual((at[400]["variant"], at[400]["runs"]), (1, 0))
        self.assertTrue(all(f["errors"] == 0 for f in self.frames))

    def test_typing_shows_more_of_the_window_as_it_goes(self):
        def lit_in_window(name):
            width, _, rgb = pictures.read_png(os.path.join(self.dir, name))
            count = 0
            for y in range(404, 560):
                row = rgb[(y * width + 48) * 3:(y * width + 760) * 3]
                count += sum(1 for i in range(0, len(row), 3) if row[i] > 200 and row[i + 1] > 200)
            return count
        typing, whole = lit_in_window("story_typing.png"), lit_in_window("story_whole.png")
        self.assertGreater(typing, 200)
        self.assertGreater(whole, 3 * typing)

    def test_three_moments_match_their_references(self):
        for name in MOMENTS:
            with self.subTest(name):
                shot = os.path.join(self.dir, name)
                reference = os.path.join(REFERENCES, name)
                if os.environ.get("MILTERRA_UPDATE_REFERENCES"):
                    pictures.write_png(reference, pictures.read_png(shot))
                self.assertEqual(pictures.read_png(shot), pictures.read_png(reference),
                                 f"the story scene differs from tests/replay/reference/{name}; if the "
                                 "scene or the text changed on purpose, rerun with "
                                 "MILTERRA_UPDATE_REFERENCES=1")


if __name__ == "__main__":
    unittest.main()
