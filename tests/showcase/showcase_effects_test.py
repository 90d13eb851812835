"""Frames of the showcase's effect scenes through the headless runner, compared exactly with
reference pictures: two effect blits, the primitives, the flames and the mosaic.

The scenes are reached with Right, one press every 30 frames so that each scene change's wipe
has ended (their place comes from the scene list in scenes.cpp), and Down (the variant); every
scene starts its animation when it is chosen, so a frame counted from there is the same picture
wherever the scene stands in the list.
"""
import os
import re
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "replay"))
import pictures  # noqa: E402

REPLAY = os.environ["MILTERRA_REPLAY"]
HERE = os.path.dirname(os.path.abspath(__file__))
REFERENCES = os.path.join(HERE, "reference")
SCENE_LIST = os.path.join(HERE, "..", "..", "app", "showcase", "scenes.cpp")

# name: (scene, variant, frames after the scene's last key)
MOMENTS = {
    "effects_fade": ("effectBlitsScene", 3, 50),
    "effects_blur": ("effectBlitsScene", 17, 90),
    "effects_primitives": ("primitivesScene", 0, 60),
    "effects_flames": ("filtersScene", 1, 150),
    "effects_mosaic": ("filtersScene", 6, 40),
}


def scene_place(name):
    with open(SCENE_LIST) as f:
        text = f.read()
    listed = re.search(r"showcaseScenes\[\]\s*=\s*\{(.*?)\};", text, re.S).group(1)
    return re.findall(r"&(\w+)", listed).index(name)


def press(lines, frame, key, every):
    lines += ["%d %s down" % (frame, key), "%d %s up" % (frame + 1, key)]
    return frame + every


class ShowcaseEffectsTest(unittest.TestCase):
    def test_effect_scenes_match_their_reference_pictures(self):
        work = tempfile.mkdtemp(prefix="milterra-showcase-")
        for name, (scene, variant, after) in MOMENTS.items():
            with self.subTest(name):
                lines, frame = [], 20
                for _ in range(scene_place(scene)):
                    frame = press(lines, frame, "RIGHT", 30)
                for _ in range(variant):
                    frame = press(lines, frame, "DOWN", 4)
                script = os.path.join(work, name + ".input")
                with open(script, "w") as f:
                    f.write("\n".join(lines) + "\n")
                shot = os.path.join(work, name + ".png")
                last = frame + after
                subprocess.run([REPLAY, "--program", "showcase", "--frames", str(last), "--input",
                                script, "--shot", "%d:%s" % (last, shot)],
                               cwd=work, check=True, timeout=300, capture_output=True)
                reference = os.path.join(REFERENCES, name + ".png")
                if os.environ.get("MILTERRA_UPDATE_REFERENCES"):
                    pictures.write_png(reference, pictures.read_png(shot))
                self.assertEqual(pictures.read_png(shot), pictures.read_png(reference),
                                 "%s differs from tests/showcase/reference; if the scene changed "
                                 "on purpose, rerun with MILTERRA_UPDATE_REFERENCES=1" % name)


if __name__ == "__main__":
    unittest.main()
