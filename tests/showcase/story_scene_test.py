"""The showcase's story scene through the headless runner: the paragraph types itself out one
character every three frames, Enter shows it whole, the smooth variant types it again; three
moments match their reference pictures exactly."""
import unittest

from tests.showcase import scene_list
from tests.showcase.showcase_test import ShowcaseCase, go_to, presses

STORY = scene_list.place("story")
CHARACTERS = 156  # 158 in the paragraph; the two "、" that hang past the right limit have no box


class StorySceneTest(ShowcaseCase):
    def setUp(self):
        super().setUp()
        keys, self.arrival = go_to("story")
        a = self.arrival
        self.enter, self.down = a + 130, a + 180
        self.moments = {"story_typing.png": a + 100, "story_whole.png": a + 140,
                        "story_smooth.png": a + 380}
        self.t = self.play(a + 380, keys + presses((self.enter, "RETURN"), (self.down, "DOWN")),
                           shots=[(n, name) for name, n in self.moments.items()])

    def readout(self, frame):
        reveal, revealed, boxes = self.t[frame]["readout"][:3]
        return reveal, revealed, boxes

    def test_the_paragraph_types_itself_out_one_character_every_three_frames(self):
        a = self.arrival
        self.assertEqual(self.t[a + 20]["scene"], STORY)
        self.assertEqual(self.readout(a + 20)[2], CHARACTERS + 1)
        # An interval of 0.05 s is three frames of 1/60 s.
        counts = [self.readout(a + 20 + n)[1] for n in range(31)]
        self.assertEqual(counts[30] - counts[0], 10)
        self.assertTrue(all(b - c in (0, 1) for c, b in zip(counts, counts[1:])))
        self.assertEqual(self.readout(a + 100)[0], 0)

    def test_enter_shows_the_whole_paragraph_and_down_types_it_smoothly(self):
        self.assertLess(self.readout(self.enter - 1)[1], CHARACTERS)
        self.assertEqual(self.t[self.enter]["runs"], 1)
        self.assertEqual(self.readout(self.enter), (1, CHARACTERS + 2, CHARACTERS + 1))
        self.assertEqual(self.t[self.down]["variant"], 1)
        # The smooth block breaks its lines before the same characters, at its own limit: the
        # same two "、" hang past it without boxes.
        reveal, revealed, boxes = self.readout(self.down + 100)
        self.assertEqual((reveal, boxes), (0, CHARACTERS + 1))
        self.assertGreater(revealed, 20)

    def test_three_moments_match_their_references(self):
        for name in self.moments:
            with self.subTest(name):
                self.assertMatchesReference(name, "story")


if __name__ == "__main__":
    unittest.main()
