"""Frames of the showcase's effect scenes through the headless runner, compared exactly with
reference pictures: two effect blits, the primitives, the flames and the mosaic.

The scenes are reached with Right, one press every 30 frames so that each scene change's wipe
has ended (their place comes from the showcase's list of scenes), and Down (the variant); every
scene starts its animation when it is chosen, so a frame counted from there is the same picture
wherever the scene stands in the list.
"""
import os
import subprocess
import tempfile
import unittest

from tests.replay import pictures
from tests.showcase import scene_list

REPLAY = os.environ["MILTERRA_REPLAY"]
HERE = os.path.dirname(os.path.abspath(__file__))
REFERENCES = os.path.join(HERE, "reference")

# name: (scene, variant, frames after the scene's last key)
MOMENTS = {
    "effects_fade": ("effect_blits", 3, 50),
    "effects_blur": ("effect_blits", 17, 90),
    "effects_primitives": ("primitives", 0, 60),
    "effects_flames": ("filters", 1, 150),
    "effects_mosaic": ("filters", 6, 40),
}


class ShowcaseEffectsTest(unittest.TestCase):
    def test_effect_scenes_match_their_reference_pictures(self):
        work = tempfile.mkdtemp(prefix="milterra-showcase-")
        for name, (scene, variant, after) in MOMENTS.items():
            with self.subTest(name):
                lines, frame = scene_list.reach(scene, variant)
                script = os.path.join(work, name + ".input")
                with open(script, "w") as f:
                    f.write("\n".join(lines) + "\n")
                shot = os.path.join(work, name + ".png")
                last = frame + after
                subprocess.run([REPLAY, "--program", "showcase", "--frames", str(last), "--input",
                                script, "--shot", "%d:%s" % (last, shot)],
                               cwd=work, check=True, timeout=300, capture_output=True)
                why = pictures.check_against_reference(pictures.read_png(shot),
                                                       os.path.join(REFERENCES, name + ".png"),
                                                       [scene_list.counter(scene)])
                self.assertIsNone(why, why)


if __name__ == "__main__":
    unittest.main()
