"""The showcase's sound scenes, played headless and checked in what they played: the chime as it
is, a pan that empties each side in turn, volume falling 3 dB a step, the echo's repeats, the
streamed tune sample for sample and round its loop, and a MIDI piece that starts again."""
import array
import json
import math
import os
import subprocess
import tempfile
import unittest
import wave

from tests.showcase.scene_list import place, press, reach

REPLAY = os.environ["MILTERRA_REPLAY"]
OUT = os.environ["MILTERRA_OUT"]
RATE = 44100
# A frame of the program takes 16 ms of the clock (its budget at 60 frames a second), while the
# scenes count 1/60 s of their own time in each: a second of scene time is 0.96 s of sound.
FRAME_SECONDS = 0.016
SCENE_SECOND = 60 * FRAME_SECONDS


def read_wave(path):
    """(rate, channels, samples as an array of 16-bit values)."""
    with wave.open(path) as w:
        samples = array.array("h", w.readframes(w.getnframes()))
        return w.getframerate(), w.getnchannels(), samples


def rms(values):
    return math.sqrt(sum(v * v for v in values) / max(1, len(values)))


class ShowcaseSound(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.plan = {}  # scene name -> the frame it is entered
        events, frame, current = [], 20, 0  # after the first scene's own fade-in
        stay = {"sound_play": 150, "sound_pan": 300, "sound_steps": 330, "sound_echo": 150,
                "sound_stream": 900, "sound_midi": 1260}
        for name in stay:
            # Each Right starts a scene change that takes some 20 frames (a fade out and in).
            for _ in range(place(name) - current):
                frame = press(events, frame, "RIGHT", 30)
            current = place(name)
            frame += stay[name]
        cls.dir = tempfile.mkdtemp(prefix="milterra-sound-")
        script = os.path.join(cls.dir, "tour.input")
        with open(script, "w") as f:
            f.write("\n".join(events) + "\n")
        cls.sound = os.path.join(cls.dir, "tour.wav")
        trace = os.path.join(cls.dir, "trace.jsonl")
        cls.result = subprocess.run(
            [REPLAY, "--program", "showcase", "--frames", str(frame), "--input", script,
             "--trace", trace, "--sound", cls.sound],
            capture_output=True, text=True, timeout=600)
        with open(trace) as f:
            cls.trace = [json.loads(line) for line in f]
        # Frame N's idle pass runs at (N - 1) frames of the clock after the sound began.
        for name in stay:
            cls.plan[name] = next(t["frame"] for t in cls.trace if t["scene"] == place(name)) - 1
        cls.rate, cls.channels, samples = read_wave(cls.sound)
        cls.left, cls.right = samples[0::2], samples[1::2]

    @classmethod
    def tearDownClass(cls):
        for name in os.listdir(cls.dir):
            os.remove(os.path.join(cls.dir, name))
        os.rmdir(cls.dir)

    def window(self, scene, start, seconds, channel=None):
        """Samples of a channel (the left by default) from `start` seconds into a scene."""
        first = int((self.plan[scene] * FRAME_SECONDS + start) * RATE)
        source = self.right if channel == "right" else self.left
        return source[first:first + int(seconds * RATE)]

    def test_the_tour_runs_without_an_error_in_cd_quality_stereo(self):
        self.assertEqual(self.result.returncode, 0, self.result.stderr)
        self.assertEqual((self.rate, self.channels), (RATE, 2))
        self.assertTrue(all(t["errors"] == 0 for t in self.trace))

    def test_the_play_scene_sounds_the_chime_as_it_is(self):
        _, _, chime = read_wave(os.path.join(OUT, "showcase", "sounds", "chime.wav"))
        heard = self.window("sound_play", -0.05, 1.6)
        self.assertEqual(max(abs(v) for v in heard), max(abs(v) for v in chime))

    def test_the_pan_sweep_empties_each_side_in_turn(self):
        # The sweep is a sine of four scene seconds: hard right at one, hard left at three.
        for at, silent, heard in ((SCENE_SECOND, None, "right"), (3 * SCENE_SECOND, "right", None)):
            quiet = rms(self.window("sound_pan", at - 0.02, 0.04, silent))
            loud = rms(self.window("sound_pan", at - 0.02, 0.04, heard))
            self.assertGreater(loud, 1000, at)
            self.assertLess(quiet, 2, at)

    def test_the_volume_steps_fall_three_decibels_each(self):
        step = SCENE_SECOND / 2
        levels = [rms(self.window("sound_steps", step * k + 0.05, step - 0.1))
                  for k in range(1, 8)]
        for k in range(1, len(levels)):
            ratio = levels[k] / levels[k - 1]
            self.assertAlmostEqual(20 * math.log10(ratio), -3.0, delta=0.3, msg=str(levels))

    def test_the_echo_repeats_every_three_hundred_milliseconds_each_five_decibels_down(self):
        # What was heard is the chime, and copies of it 300 ms of scene time apart (18 frames;
        # the frame it starts in counts towards the first), each 5 dB below the one before;
        # rebuilt from the chime's samples, sample for sample.
        _, _, chime = read_wave(os.path.join(OUT, "showcase", "sounds", "chime.wav"))
        ratio = RATE // 22050
        entry = int(self.plan["sound_echo"] * FRAME_SECONDS * RATE)
        heard = self.left

        def copy_at(j, start):  # output sample j of a copy started at output frame `start`
            i, half = divmod(j - start, ratio)
            if j < start or i >= len(chime):
                return 0.0
            a = chime[i]
            b = chime[i + 1] if i + 1 < len(chime) else 0
            return a + (b - a) * half / ratio

        def best_start(predicted, gains, starts, span, width):
            def error(start):
                return sum(abs(heard[j] - sum(g * copy_at(j, s) for g, s in
                                              zip(gains, starts + [start])))
                           for j in range(predicted, predicted + span, 3))
            return min(range(predicted - width, predicted + width), key=error)

        starts, gains = [], []
        frame = FRAME_SECONDS * RATE
        after = [0, 17, 35, 53]  # frames from the entry
        for k in range(4):
            gains.append(10 ** (-5 * k / 20))
            width = 900 if k == 0 else 40  # the entry's sample is found, the rest follow it
            starts.append(best_start(entry + round(after[k] * frame) if k == 0 else
                                     starts[0] + round(after[k] * frame), gains, starts, 2000, width))
        for k in range(1, 4):
            self.assertLessEqual(abs(starts[k] - starts[0] - after[k] * frame), 1, starts)
        end = starts[0] + round(70 * frame)
        worst = max(abs(heard[j] - sum(g * copy_at(j, s) for g, s in zip(gains, starts)))
                    for j in range(starts[0], end))
        self.assertLessEqual(worst, 2)

    def test_the_stream_plays_the_tune_sample_for_sample_and_loops_from_four_seconds(self):
        track_rate, _, track = read_wave(os.path.join(OUT, "showcase", "music", "track.wav"))
        track_left = track[0::2]
        ratio = RATE // track_rate
        heard = self.window("sound_stream", -0.05, 15)
        # Where the tune starts: within a frame of the scene's entry, 50 ms into `heard`.
        probe = range(0, 4000, 3)

        def mismatch(offset):
            return sum(abs(heard[offset + i * ratio] - track_left[i]) for i in probe)
        offset = min(range(int(0.03 * RATE), int(0.07 * RATE)), key=mismatch)
        seconds = len(track_left) // track_rate
        for i in range(0, seconds * track_rate, 7):
            self.assertEqual(heard[offset + i * ratio], track_left[i], i / track_rate)
        loop_from = 4 * track_rate
        for i in range(0, 2 * track_rate, 7):
            self.assertEqual(heard[offset + (seconds * track_rate + i) * ratio],
                             track_left[loop_from + i], 12 + i / track_rate)

    def last_readout(self, scene):
        return [t for t in self.trace if t["scene"] == place(scene)][-1]["readout"]

    def test_the_midi_piece_plays_and_starts_again_after_its_end(self):
        for at in (2, 8, 14, 19):  # the piece is 17.1 seconds long
            self.assertGreater(rms(self.window("sound_midi", at, 0.5)), 300, at)
        is_open, looping, position, length, passes = self.last_readout("sound_midi")[:5]
        self.assertEqual((is_open, looping, passes), (1, 1, 2))
        self.assertAlmostEqual(length, 17143, delta=20)
        self.assertLess(position, 4000)  # early in its second pass

    def test_the_stream_scene_counts_its_passes(self):
        cursor, delivered, total, passes, playing = self.last_readout("sound_stream")[:5]
        self.assertEqual((total, passes, playing), (22050 * 4 * 12, 2, 1))
        self.assertLess(cursor, 22050 * 4 * 4)


class WithoutAUsableSoundFont(unittest.TestCase):
    def test_the_midi_scene_plays_nothing_says_why_once_and_goes_on(self):
        events, frame = reach("sound_midi")
        events += ["%d RETURN down" % (frame + 30), "%d RETURN up" % (frame + 32)]
        with tempfile.TemporaryDirectory(prefix="milterra-nosf-") as d:
            script, sound = os.path.join(d, "in.txt"), os.path.join(d, "out.wav")
            bogus = os.path.join(d, "bogus.sf2")
            with open(script, "w") as f:
                f.write("\n".join(events) + "\n")
            with open(bogus, "wb") as f:
                f.write(b"RIFF\x04\x00\x00\x00sfbk")
            env = dict(os.environ, MILTERRA_SOUNDFONT=bogus)
            result = subprocess.run(
                [REPLAY, "--program", "showcase", "--frames", str(frame + 120), "--input", script,
                 "--sound", sound], capture_output=True, text=True, timeout=300, env=env)
            self.assertEqual(result.returncode, 0, result.stderr)
            lines = [l for l in result.stderr.splitlines() if l.startswith("midi:")]
            self.assertEqual(len(lines), 1, result.stderr)
            self.assertIn("cannot be loaded", lines[0])
            self.assertNotIn("エラー", result.stderr)
            _, _, samples = read_wave(sound)
            tail = samples[-(60 * 16 * 2 * RATE // 1000):]  # the last 60 frames
            self.assertEqual(max(abs(v) for v in tail), 0)


if __name__ == "__main__":
    unittest.main()
