"""Frames of the showcase's effect scenes through the headless runner, compared exactly with
reference pictures (but for the captions' scene counter): two effect blits, the primitives, the
flames and the mosaic.

The scenes are reached with Right, one press every 30 frames so that each scene change's wipe
has ended (their place comes from the showcase's list of scenes), and Down (the variant); every
scene starts its animation when it is chosen, so a frame counted from there is the same picture
wherever the scene stands in the list.
"""
import unittest

from tests.showcase.scene_list import reach
from tests.showcase.showcase_test import ShowcaseCase

# name: (scene, variant, frames after the scene's last key)
MOMENTS = {
    "effects_fade": ("effect_blits", 3, 50),
    "effects_blur": ("effect_blits", 17, 90),
    "effects_primitives": ("primitives", 0, 60),
    "effects_flames": ("filters", 1, 150),
    "effects_mosaic": ("filters", 6, 40),
}


class ShowcaseEffectsTest(ShowcaseCase):
    def test_effect_scenes_match_their_reference_pictures(self):
        for name, (scene, variant, after) in MOMENTS.items():
            with self.subTest(name):
                lines, frame = reach(scene, variant)
                self.play(frame + after, lines, shots=[(frame + after, name + ".png")])
                self.assertMatchesReference(name + ".png", scene)


if __name__ == "__main__":
    unittest.main()
