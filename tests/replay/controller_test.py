"""Scripted game controllers in the runner act exactly as the keys they stand for."""
import os
import unittest

from tests.replay.replay_test import ReplayCase, Run

KEYS = """5 RIGHT down
60 B down
120 RIGHT up
120 B up
121 DOWN down
170 DOWN up
180 C down
184 C up
230 V down
236 V up
260 LEFT down
262 UP down
320 UP up
320 LEFT up
"""

# The same with a controller: the d-pad, then the stick, a shoulder and a trigger for B.
PAD = """1 PAD0 plug
5 PAD0 right down
60 PAD0 leftshoulder down
120 PAD0 right up
120 PAD0 leftshoulder up
121 PAD0 lefty 30000
170 PAD0 lefty 200
180 PAD0 south down
184 PAD0 south up
230 PAD0 east down
236 PAD0 east up
260 PAD0 leftx -32768
262 PAD0 lefty -20000
320 PAD0 leftx 0
320 PAD0 lefty 0
"""


class ControllerTest(ReplayCase):
    FRAMES = 340

    def assertSameRun(self, got, expected):
        """Traces compared frame by frame, naming the first that differs (a full diff is slow)."""
        self.assertEqual(len(got), len(expected), "runs of different lengths")
        for a, b in zip(got, expected):
            if a != b:
                self.fail("frame %d differs: %s" % (a["frame"], {k: (a[k], b.get(k)) for k in a if a[k] != b.get(k)}))

    def test_a_controller_plays_as_the_keyboard_does(self):
        self.bundled_world()
        keys = self.run_game(self.FRAMES, KEYS).frames
        pad = self.run_game(self.FRAMES, PAD).frames
        still = self.run_game(self.FRAMES).frames
        self.assertEqual(len(keys), self.FRAMES)
        self.assertNotEqual(keys, still, "the keys did nothing: the comparison would say nothing")
        self.assertSameRun(pad, keys)

    def test_west_calls_and_a_trigger_runs_as_east_and_a_shoulder_do(self):
        self.bundled_world()
        east = self.run_game(self.FRAMES, PAD).frames
        west = PAD.replace("east", "west").replace("leftshoulder down", "righttrigger 20000") \
                  .replace("leftshoulder up", "righttrigger 0")
        self.assertSameRun(self.run_game(self.FRAMES, west).frames, east)

    def test_a_key_held_on_both_goes_up_when_both_let_go(self):
        self.bundled_world()
        both = "5 RIGHT down\n1 PAD0 plug\n50 PAD0 right down\n100 RIGHT up\n200 PAD0 right up\n"
        one = "5 RIGHT down\n200 RIGHT up\n"
        self.assertSameRun(self.run_game(260, both).frames, self.run_game(260, one).frames)

    def test_back_and_start_together_end_the_run_as_escape_does(self):
        self.bundled_world()
        run = self.run_game(100, "1 PAD3 plug\n4 PAD3 back down\n7 PAD3 back up\n8 PAD3 start down\n"
                                 "10 PAD3 back down\n")
        self.assertEqual(len(run.frames), 9)

    def test_a_controller_pulled_out_lets_go_and_one_not_plugged_in_gives_nothing(self):
        self.bundled_world()
        pulled = self.run_game(200, "1 PAD0 plug\n5 PAD0 right down\n100 PAD0 unplug\n").frames
        self.assertSameRun(pulled, self.run_game(200, "5 RIGHT down\n100 RIGHT up\n").frames)
        unplugged = self.run_game(200, "5 PAD1 right down\n").frames
        self.assertSameRun(unplugged, self.run_game(200).frames)

    def test_the_setting_turns_the_controller_off(self):
        self.bundled_world()
        os.environ["MILTERRA_PAD_KEYS"] = "off"
        try:
            off = self.run_game(self.FRAMES, PAD).frames
        finally:
            del os.environ["MILTERRA_PAD_KEYS"]
        self.assertSameRun(off, self.run_game(self.FRAMES).frames)

    def test_bad_controller_lines_exit_with_two(self):
        for text in ("1 PAD8 plug\n", "1 PAD0 jump down\n", "1 PAD0 south sideways\n", "1 PAD0 leftx 32768\n",
                     "1 PAD0 leftx -32769\n", "1 PAD0 lefttrigger -1\n", "1 PAD0 lefty +5\n", "0 PAD0 plug\n",
                     "1 PAD0 plug now\n", "1 PAD0 south\n", "1 PADX plug\n"):
            run = Run(self.dir, 5, "2 LEFT down\n" + text)
            self.assertEqual(run.result.returncode, 2, text)
            self.assertIn("line 2", run.result.stderr, text)
            self.assertIn("FRAME PADn", run.result.stderr, text)


if __name__ == "__main__":
    unittest.main()
