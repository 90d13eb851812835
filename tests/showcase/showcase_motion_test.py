"""The showcase's moving-effect scenes through the headless runner: frames compared exactly with
reference pictures, every scene and variant played without an error box, and the wipe scene's
clip rectangle followed through the trace, across a change of variant and of scene.

The scenes are reached with Right, one press every 30 frames so that each scene change's wipe
has ended (their place comes from the showcase's list of scenes), and Down (the variant). Every
scene starts its animation when it is chosen, so a frame counted from there is the same picture
wherever the scene stands in the list. The reference pictures leave out the captions above row
56, which count the scenes.
"""
import os
import unittest

from tests.replay import pictures
from tests.showcase.scene_list import names, place, press, reach, variants
from tests.showcase.showcase_test import REFERENCES, ShowcaseCase

CAPTION_ROWS = 56

# name: (scene, variant, frames after the scene's last key)
MOMENTS = {
    "motion_floor": ("floor", 0, 40),
    "motion_tunnel": ("tunnel", 0, 40),
    "motion_stars": ("stars", 0, 20),
    "motion_ripple": ("ripple", 0, 30),
    "motion_haze": ("haze", 0, 30),
}
# The moving-effect scenes, each played through all its variants.
MOVING = ["waves", "rows", "drum", "mirror_stretch", "floor", "ripple", "wipes", "smear", "haze",
          "tunnel", "stars"]


class MotionScenesTest(ShowcaseCase):
    def test_frames_match_their_reference_pictures(self):
        for name, (scene, variant, after) in MOMENTS.items():
            with self.subTest(name):
                lines, frame = reach(scene, variant)
                t = self.play(frame + after, lines, shots=[(frame + after, "shot.png")])
                shot = self.picture("shot.png")
                self.assertEqual((t[frame + after]["scene"], t[frame + after]["variant"]),
                                 (place(scene), variant))
                width, height, rgb = shot
                below = (width, height - CAPTION_ROWS, rgb[CAPTION_ROWS * width * 3:])
                why = pictures.check_against_reference(below,
                                                       os.path.join(REFERENCES, name + ".png"))
                self.assertIsNone(why, why)

    def test_every_variant_of_every_scene_runs_without_an_error(self):
        for scene in MOVING:
            with self.subTest(scene):
                count = variants(scene)
                self.assertGreater(count, 1)
                lines, frame = reach(scene)
                seen = []
                for variant in range(count):
                    seen.append(frame + 39)
                    frame = press(lines, frame + 40, "DOWN", 4)
                t = self.play(frame + 40, lines)  # with no error box in any frame
                self.assertEqual([(t[n]["scene"], t[n]["variant"]) for n in seen],
                                 [(place(scene), v) for v in range(count)])

    def test_the_wipe_scene_closes_the_clip_rectangle_and_every_start_is_whole(self):
        # Pattern 7 closing at 300 pixels a second: every edge 6 pixels a frame.
        lines, frame = reach("wipes", 6)
        pattern8 = frame + 20
        press(lines, pattern8, "DOWN", 4)
        t = self.play(pattern8 + 10, lines)
        k = next(n for n in range(frame - 4, frame + 4) if t[n]["variant"] == 6)
        steps = [t[k + i]["clip"] for i in range(10)]
        first = steps[0][0]
        self.assertEqual(steps, [[first + 6 * i, first + 6 * i, 800 - first - 6 * i,
                                  600 - first - 6 * i] for i in range(10)])
        self.assertEqual({t[n]["wipeState"] for n in range(k, pattern8)}, {2})
        # Choosing pattern 8 starts it from the whole picture, not from where 7 had come.
        self.assertEqual(t[pattern8]["variant"], 7)
        self.assertEqual(t[pattern8]["clip"], [6, 0, 794, 600])

    def test_leaving_the_wipe_scene_leaves_the_next_scene_whole(self):
        # Pattern 1 closes the picture in 100 frames from its arrival, 20 frames before the last
        # key's frame, and stays closed for 30; leaving while it
        # closes, the main loop ends the wipe; leaving when it is closed, the showcase opens it.
        for leave, state in ((40, 2), (90, -1)):
            with self.subTest(state=state):
                lines, frame = reach("wipes")
                press(lines, frame + leave, "RIGHT", 30)
                t = self.play(frame + leave + 40, lines)
                self.assertEqual(t[frame + leave - 1]["wipeState"], state)
                after = t[frame + leave + 40]
                self.assertEqual(after["scene"], (place("wipes") + 1) % len(names()))
                self.assertEqual((after["wipeState"], after["clip"]), (0, [0, 0, 800, 600]))


if __name__ == "__main__":
    unittest.main()
