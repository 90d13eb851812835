"""The headless runner: its interface, and the game's behaviour traced frame by frame."""
import json
import os
import resource
import shutil
import signal
import subprocess
import tempfile
import unittest

from tests.replay import pictures

REPLAY = os.environ["MILTERRA_REPLAY"]
OUT = os.environ["MILTERRA_OUT"]  # the bundled world and pictures
REFERENCES = os.path.join(os.path.dirname(__file__), "reference")
WORLD_FILES = ("stagedata.txt", "map01_data.txt", "map01_zk.txt", "map01_teki.txt")


def blank_map(marks=None):
    """216 lines of 288 zeros, with marks {(column, row): value}."""
    marks = marks or {}
    rows = []
    for r in range(216):
        rows.append(" ".join(str(marks.get((c, r), 0)) for c in range(288)))
    return "\n".join(rows) + "\n"


class Run:
    def __init__(self, directory, frames, inputs=None, extra=()):
        self.trace_path = os.path.join(directory, "trace.jsonl")
        args = [REPLAY, "--frames", str(frames), "--trace", self.trace_path, *extra]
        if inputs is not None:
            path = os.path.join(directory, "input.txt")
            with open(path, "w") as f:
                f.write(inputs)
            args += ["--input", path]
        self.result = subprocess.run(args, cwd=directory, capture_output=True, text=True, timeout=300)
        self.frames = []
        if os.path.exists(self.trace_path):
            with open(self.trace_path) as f:
                self.frames = [json.loads(line) for line in f]


class ReplayCase(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="milterra-replay-")

    def tearDown(self):
        shutil.rmtree(self.dir)

    def bundled_world(self):
        for name in WORLD_FILES:
            shutil.copy(os.path.join(OUT, name), self.dir)

    def world(self, stage="0 0 2 0", tiles=None, attrs=None, markers=None):
        files = {"stagedata.txt": stage, "map01_data.txt": tiles or blank_map(),
                 "map01_zk.txt": attrs or blank_map(), "map01_teki.txt": markers or blank_map()}
        for name, text in files.items():
            with open(os.path.join(self.dir, name), "w") as f:
                f.write(text)

    def run_game(self, frames, inputs=None, extra=()):
        run = Run(self.dir, frames, inputs, extra)
        self.assertEqual(run.result.returncode, 0, run.result.stderr)
        return run


class InterfaceTest(ReplayCase):
    def test_usage_errors_exit_with_two(self):
        bad_inputs = ["1 LEFT sideways\n", "0 LEFT down\n", "x LEFT down\n", "3 NOKEY down\n", "5 LEFT\n",
                      "+5 LEFT down\n", "-0 LEFT down\n", "0x5 LEFT down\n", "10000001 LEFT down\n",
                      "18446744073709551621 LEFT down\n", "5 LEFT down now\n"]
        for text in bad_inputs:
            run = Run(self.dir, 5, text)
            self.assertEqual(run.result.returncode, 2, text)
            self.assertIn("line 1", run.result.stderr, text)
        for args in (["--frames"], ["--frames", "-1"], ["--bogus"], ["--shot", "7"], ["--shot", "0:a.bmp"],
                     ["--seed", "x"], ["--input", os.path.join(self.dir, "missing.txt")],
                     ["--frames", " 5"], ["--frames", "+5"], ["--frames", "5 "], ["--frames", "0x10"],
                     ["--frames", "10000001"], ["--frames", "18446744073709551616"], ["--seed", "-1"],
                     ["--seed", "4294967296"], ["--shot", "+3:a.bmp"], ["--shot", "10000001:a.bmp"],
                     ["--trace-from", "0"], ["--trace-from", "-2"], ["--input", self.dir], ["--trace", ""]):
            result = subprocess.run([REPLAY, *args], cwd=self.dir, capture_output=True, text=True, timeout=60)
            self.assertEqual(result.returncode, 2, args)
            self.assertIn("usage: milterra-replay", result.stderr, args)

    def test_the_usage_lists_every_option_and_the_limits(self):
        result = subprocess.run([REPLAY, "--bogus"], capture_output=True, text=True, timeout=60)
        for option in ("--program", "--frames", "--input", "--seed", "--trace", "--shot", "--trace-from"):
            self.assertEqual(result.stderr.count(option + " "), 2, option)  # in the synopsis and its own line
        self.assertIn("0 to 10000000", result.stderr)
        self.assertIn("0 to 4294967295", result.stderr)

    def test_the_largest_numbers_are_taken(self):
        self.world()
        run = self.run_game(2, "2 LEFT down\n10000000 LEFT up\n", ["--seed", "4294967295", "--trace-from", "2"])
        self.assertEqual([f["frame"] for f in run.frames], [2])

    def test_an_unwritable_trace_says_so(self):
        self.world()
        for path, status, said in ((os.path.join(self.dir, "no", "such", "trace.jsonl"), 2, "cannot write the trace"),
                                   ("/dev/full", 1, "writing the trace to /dev/full failed")):
            result = subprocess.run([REPLAY, "--frames", "3", "--trace", path], cwd=self.dir, capture_output=True,
                                    text=True, timeout=60)
            self.assertEqual(result.returncode, status, result.stderr)
            self.assertIn(said, result.stderr)

    def test_a_shot_past_the_last_frame_warns(self):
        self.world()
        shot = os.path.join(self.dir, "late.bmp")
        run = self.run_game(5, extra=["--shot", "5:" + os.path.join(self.dir, "ok.bmp"), "--shot", "6:" + shot])
        self.assertIn("--shot 6:" + shot + " is past the last frame (5)", run.result.stderr)
        self.assertNotIn("--shot 5:", run.result.stderr)
        self.assertFalse(os.path.exists(shot))
        # A run that Esc ends early warns for the frames it never reached.
        run = self.run_game(50, "3 ESCAPE down\n", ["--shot", "20:" + shot])
        self.assertIn("is past the last frame (2)", run.result.stderr)

    def test_one_trace_line_per_frame_with_the_records(self):
        self.bundled_world()
        run = self.run_game(30)
        self.assertEqual([f["frame"] for f in run.frames], list(range(1, 31)))
        first = run.frames[0]
        for key in ("roomCol", "roomRow", "cameraX", "cameraY", "cameraVX", "cameraVY", "shiftState",
                    "shiftX", "shiftY", "bossActive", "errors", "player", "damenzuState", "damenzuSlot",
                    "damenzu", "brawlers", "prowlers", "archers", "sentries", "items", "shots"):
            self.assertIn(key, first)
        self.assertNotIn("dragon", first)
        self.assertEqual(first["errors"], 0)
        self.assertEqual(first["player"]["hp"], 18)
        self.assertIn("runKey", first["player"])
        self.assertEqual(len(first["damenzu"]), 3)
        self.assertEqual(len(first["damenzu"][0]), 34)

    def test_escape_ends_the_run_before_its_frame(self):
        self.bundled_world()
        run = self.run_game(100, "# leave early\n10 ESCAPE down\n")
        self.assertEqual(len(run.frames), 9)

    def test_the_same_seed_gives_the_same_run(self):
        self.bundled_world()
        inputs = "5 DOWN down\n200 DOWN up\n"
        a = Run(self.dir, 300, inputs, ["--seed", "7"]).frames
        b = Run(self.dir, 300, inputs, ["--seed", "7"]).frames
        self.assertEqual(a, b)

    def test_a_seed_line_starts_the_run_from_its_seed_and_seed_wins_over_it(self):
        self.bundled_world()
        with open(os.path.join(os.path.dirname(__file__), "boss_run.input")) as f:
            walk = "".join(line for line in f if not line.strip() or line.split()[0] == "#"
                           or int(line.split()[0]) <= 300)
        # The walk meets random choices within 300 frames: the seed shows in the trace.
        one = Run(self.dir, 300, walk, ["--seed", "1"]).frames
        two = Run(self.dir, 300, walk, ["--seed", "2"]).frames
        self.assertNotEqual(one, two)
        self.assertEqual(self.run_game(300, "seed 2 # recorded\n" + walk).frames, two)
        self.assertEqual(self.run_game(300, walk + "seed 2\n").frames, two)
        self.assertEqual(self.run_game(300, "seed 2\n" + walk, ["--seed", "1"]).frames, one)

    def test_malformed_seed_lines_and_system_key_lines_are_refused_by_line(self):
        for text, line in (("seed\n", 1), ("seed x\n", 1), ("seed 4294967296\n", 1), ("seed 1 2\n", 1),
                           ("seed -1\n", 1), ("seed 1\n3 LEFT down\nseed 1\n", 3),
                           ("# c\n3 LEFT down ctrl\n", 2), ("3 LEFT down alt alt\n", 1)):
            run = Run(self.dir, 5, text)
            self.assertEqual(run.result.returncode, 2, text)
            self.assertIn("line %d" % line, run.result.stderr, text)

    def test_a_key_line_with_alt_sends_a_system_key_that_the_game_swallows(self):
        self.bundled_world()
        # Esc ends the run on its key-down; as a system key (Alt held) it is dropped.
        self.assertEqual(len(self.run_game(60, "10 ESCAPE down\n").frames), 9)
        self.assertEqual(len(self.run_game(60, "10 ESCAPE down alt\n12 ESCAPE up alt\n").frames), 60)

    def test_shots_are_written_as_bmp_and_png(self):
        self.bundled_world()
        bmp, png = os.path.join(self.dir, "f.bmp"), os.path.join(self.dir, "f.png")
        self.run_game(3, extra=["--shot", "2:" + bmp, "--shot", "2:" + png])
        a, b = pictures.read_bmp(bmp), pictures.read_png(png)
        self.assertEqual((a[0], a[1]), (800, 600))
        self.assertEqual(a, b)
        self.assertLess(os.path.getsize(png), os.path.getsize(bmp) // 4)  # compressed

    def test_missing_pictures_are_counted_as_errors(self):
        self.world()
        lonely = os.path.join(self.dir, "bin")
        os.mkdir(lonely)
        shutil.copy(REPLAY, lonely)  # beside no pictures
        result = subprocess.run([os.path.join(lonely, os.path.basename(REPLAY)), "--frames", "2",
                                 "--trace", "t.jsonl"], cwd=self.dir, capture_output=True, text=True,
                                timeout=60)
        self.assertEqual(result.returncode, 0)
        with open(os.path.join(self.dir, "t.jsonl")) as f:
            frames = [json.loads(line) for line in f]
        self.assertEqual(frames[0]["errors"], 24)
        self.assertIn("elDraw::LoadObject : BMPファイルを読み込めません", result.stderr)
        reports = [line for line in result.stderr.splitlines() if line.startswith("エラー発生: ")]
        self.assertEqual(len(reports), 24)  # one line each
        # And one line each naming the file the program looked for and why it failed.
        named = [line for line in result.stderr.splitlines() if line.startswith("picture not loaded: ")]
        self.assertEqual(len(named), 24, result.stderr)
        self.assertIn("picture not loaded: %s/BMP/en.BMP: not found" % os.path.realpath(lonely), named)


class OutputFileTest(ReplayCase):
    """What the runner writes: whole files only, and never through a link or into another user's
    file in a folder that every user may write to."""

    # Each kind of output, by the name it is written under.
    OUTPUTS = (("--trace", "out.jsonl"), ("--sound", "out.wav"), ("--shot", "out.bmp"), ("--shot", "out.png"))
    NOBODY = 65534

    @staticmethod
    def output(option, path):
        return [option, "2:" + path] if option == "--shot" else [option, path]

    def runner(self, args, limit=None):
        def small_files():
            resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
        return subprocess.run([REPLAY, "--frames", "3", *args], cwd=self.dir, capture_output=True, text=True,
                              timeout=60, preexec_fn=small_files if limit else None)

    def shared_folder(self):
        folder = os.path.join(self.dir, "shared")
        os.mkdir(folder)
        os.chmod(folder, 0o1777)
        return folder

    @staticmethod
    def text(path):
        with open(path) as f:
            return f.read()

    def test_a_runner_killed_while_writing_leaves_no_half_file(self):
        self.bundled_world()
        for option, name in self.OUTPUTS:
            with self.subTest(name):
                path = os.path.join(self.dir, name)
                # The kernel ends the runner once a file it writes reaches 4 KiB.
                result = self.runner(self.output(option, path), limit=4096)
                self.assertEqual(result.returncode, -signal.SIGXFSZ, result.stderr)
                self.assertFalse(os.path.exists(path), "a half file stands under the name")

    def test_a_link_in_a_shared_folder_is_not_followed(self):
        self.bundled_world()
        shared = self.shared_folder()
        for option, name in self.OUTPUTS:
            with self.subTest(name):
                victim, link = os.path.join(self.dir, "victim-" + name), os.path.join(shared, name)
                with open(victim, "w") as f:
                    f.write("untouched")
                os.symlink(victim, link)
                result = self.runner(self.output(option, link))
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(link + ": a symbolic link in a folder that every user may write to", result.stderr)
                self.assertEqual(self.text(victim), "untouched")
                self.assertTrue(os.path.islink(link))

    @unittest.skipUnless(os.geteuid() == 0, "a file of another user needs root to make")
    def test_another_users_file_in_a_shared_folder_is_left_alone(self):
        self.bundled_world()
        shared = self.shared_folder()
        for option, name in self.OUTPUTS:
            with self.subTest(name):
                theirs = os.path.join(shared, name)
                with open(theirs, "w") as f:
                    f.write("their words")
                os.chmod(theirs, 0o666)
                os.chown(theirs, self.NOBODY, self.NOBODY)
                result = self.runner(self.output(option, theirs))
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(theirs + ": another user's file", result.stderr)
                self.assertEqual(self.text(theirs), "their words")
                self.assertEqual(os.stat(theirs).st_uid, self.NOBODY)

    def test_a_device_at_the_name_is_written_into_and_stays(self):
        self.bundled_world()
        for option, name in self.OUTPUTS:
            result = self.runner(self.output(option, "/dev/null"))
            self.assertEqual(result.returncode, 0, (name, result.stderr))
        self.assertTrue(os.path.exists("/dev/null") and not os.path.isfile("/dev/null"))


class CutScriptTest(ReplayCase):
    """A recording whose program ended abruptly may end in a line cut short."""

    WHOLE = "seed 3\n5 RIGHT down\n40 RIGHT up\n"

    def test_a_last_line_cut_short_is_passed_over_with_a_warning(self):
        self.bundled_world()
        expected = self.run_game(60, self.WHOLE).frames
        for cut in ("4", "45 RIG", "45 RIGHT d", "45 JOY0 X 1x", "45 PAD0 le", "se"):
            with self.subTest(cut):
                run = Run(self.dir, 60, self.WHOLE + cut)
                self.assertEqual(run.result.returncode, 0, run.result.stderr)
                self.assertIn("warning", run.result.stderr)
                self.assertIn("line 4", run.result.stderr)
                self.assertIn("cut short", run.result.stderr)
                self.assertEqual(run.frames, expected)

    def test_only_a_last_line_without_its_end_is_taken_for_one_cut_short(self):
        self.bundled_world()
        expected = self.run_game(60, self.WHOLE).frames
        self.assertEqual(self.run_game(60, self.WHOLE[:-1]).frames, expected)  # a whole last line is read
        for text, line in ((self.WHOLE + "45 RIG\n", 4), ("seed 3\n5 RIG\n40 RIGHT up", 2)):
            run = Run(self.dir, 60, text)
            self.assertEqual(run.result.returncode, 2, text)
            self.assertIn("line %d" % line, run.result.stderr, text)
            self.assertNotIn("warning", run.result.stderr, text)


class WorldTest(ReplayCase):
    def test_stage_file_names_the_start_room(self):
        self.world(stage="1 2 2 2\n", markers=blank_map({(100, 150): 1}))
        first = self.run_game(1).frames[0]
        self.assertEqual((first["roomCol"], first["roomRow"]), (1, 2))
        self.assertEqual((first["cameraX"], first["cameraY"]), (768, 1152))
        # The princess is placed after the camera: her screen position is relative to it.
        self.assertEqual((first["player"]["x"], first["player"]["y"]), (8, 24))

    def test_stage_files_outside_the_world_are_refused_and_the_game_runs_on(self):
        # Each of these once wrote outside the back buffer or overflowed the camera arithmetic.
        for stage, named in (("0 -3728270 2 0", "row -3728270"), ("2796203 0 2 0", "column 2796203"),
                             ("-2796202 0 2 0", "column -2796202"), ("99999999999 0 2 0", "column 99999999999"),
                             ("3 3", "column 3"), ("5 0", "column 5"), ("-1 -1", "column -1")):
            with self.subTest(stage=stage):
                self.bundled_world()
                with open(os.path.join(self.dir, "stagedata.txt"), "w") as f:
                    f.write(stage + "\n")
                run = Run(self.dir, 40, "2 RIGHT down\n3 DOWN down\n")
                self.assertEqual(run.result.returncode, 0, run.result.stderr)
                refusals = [line for line in run.result.stderr.splitlines() if "stagedata.txt" in line]
                self.assertEqual(len(refusals), 1, run.result.stderr)
                self.assertIn(named, refusals[0])
                self.assertIn("outside the 3 x 3 world", refusals[0])
                self.assertEqual(len(run.frames), 40)
                self.assertTrue(all((f["roomCol"], f["roomRow"], f["cameraX"], f["cameraY"]) == (0, 0, 0, 0)
                                    for f in run.frames))

    def test_each_world_file_that_gives_nothing_is_named_with_the_folder(self):
        with open(os.path.join(self.dir, "stagedata.txt"), "w"):
            pass
        run = self.run_game(2)
        lines = [line for line in run.result.stderr.splitlines() if "world file" in line]
        self.assertEqual(len(lines), 4, run.result.stderr)
        for line, name in zip(lines, WORLD_FILES):
            self.assertIn(name, line)
            self.assertIn(os.path.realpath(self.dir), line)
        self.assertIn("is empty", lines[0])
        self.assertIn("not found in", lines[1])

    def test_markers_fill_the_tables_in_reading_order(self):
        self.world(markers=blank_map({(60, 20): 5, (10, 30): 5, (20, 20): 6, (30, 40): 8, (40, 50): 7}))
        first = self.run_game(1).frames[0]
        # Brawlers may take their first wandering step in frame 1.
        self.assertEqual([b["i"] for b in first["brawlers"]], [0, 1])
        self.assertAlmostEqual(first["brawlers"][0]["x"], 480, delta=1)
        self.assertAlmostEqual(first["brawlers"][0]["y"], 160, delta=1)
        self.assertAlmostEqual(first["brawlers"][1]["x"], 80, delta=1)
        self.assertAlmostEqual(first["brawlers"][1]["y"], 240, delta=1)
        self.assertEqual([a["i"] for a in first["archers"]], [0])
        self.assertEqual(len(first["sentries"]), 1)
        self.assertEqual(len(first["prowlers"]), 1)


class MovementTest(ReplayCase):
    def setUp(self):
        super().setUp()
        # An open world: the princess in room (0, 0) with the damenzu beside her.
        self.world(markers=blank_map({(40, 30): 1, (36, 36): 2, (42, 36): 3, (48, 36): 4}))

    def test_walks_a_hundred_and_runs_three_hundred_pixels_a_second(self):
        run = self.run_game(140, "2 RIGHT down\n63 RIGHT up\n70 B down\n71 DOWN down\n132 DOWN up\n")
        x = [f["player"]["x"] for f in run.frames]
        y = [f["player"]["y"] for f in run.frames]
        self.assertEqual(x[1], x[0])  # frame 2: the press itself does not move
        self.assertAlmostEqual(x[61] - x[1], 100, delta=0.01)
        self.assertAlmostEqual(y[130] - y[70], 300, delta=0.05)

    def test_a_horizontal_change_slides_61_frames_and_a_vertical_one_60(self):
        run = self.run_game(600, "2 B down\n3 RIGHT down\n300 RIGHT up\n320 DOWN down\n450 DOWN up\n")
        frames = run.frames
        horizontal = [f for f in frames if f["cameraVX"] != 0]
        vertical = [f for f in frames if f["cameraVY"] != 0]
        self.assertEqual(len(horizontal), 61)
        self.assertEqual(len(vertical), 60)
        rooms = []
        for f in frames:
            if not rooms or rooms[-1] != (f["roomCol"], f["roomRow"]):
                rooms.append((f["roomCol"], f["roomRow"]))
        self.assertEqual(rooms, [(0, 0), (1, 0), (1, 1)])
        # Gathering first: the slide starts once all three damenzu are carried.
        start = next(i for i, f in enumerate(frames) if f["shiftState"] == 1)
        first_slide = next(i for i, f in enumerate(frames) if f["cameraVX"] != 0)
        self.assertGreater(first_slide, start)
        self.assertEqual(frames[first_slide]["damenzuState"], [7, 7, 7])
        self.assertTrue(all(f["player"]["inputLocked"] == 1 for f in frames[start:first_slide + 61]))
        end = frames[first_slide + 61]
        self.assertEqual((end["shiftState"], end["cameraX"], end["player"]["inputLocked"]), (0, 768, 0))
        self.assertEqual(end["damenzuState"], [8, 8, 8])


class ScreenTest(ReplayCase):
    def test_start_room_matches_its_reference_picture(self):
        self.bundled_world()
        shot = os.path.join(self.dir, "start.png")
        self.run_game(30, extra=["--shot", "30:" + shot])
        why = pictures.compare_with_reference(shot, os.path.join(REFERENCES, "start_room.png"))
        self.assertIsNone(why, why)


class PictureComparisonTest(unittest.TestCase):
    """The comparison says where two pictures differ, and keeps the picture taken."""

    def test_names_the_first_differing_pixel_and_how_many_differ(self):
        grey = bytes([9, 9, 9]) * 12
        changed = bytearray(grey)
        changed[3 * 6:3 * 6 + 3] = bytes([200, 10, 0])     # (2, 1) of a 4 x 3 picture
        changed[3 * 11:3 * 11 + 3] = bytes([1, 2, 3])
        self.assertIsNone(pictures.difference((4, 3, grey), (4, 3, grey)))
        self.assertEqual(pictures.difference((4, 3, bytes(changed)), (4, 3, grey)),
                         "2 pixels differ; the first at (2, 1) is RGB (200, 10, 0), its reference RGB (9, 9, 9)")
        self.assertEqual(pictures.difference((3, 4, grey), (4, 3, grey)),
                         "the picture is 3 x 4, its reference 4 x 3")

    def test_writes_the_picture_taken_beside_its_reference(self):
        folder = tempfile.mkdtemp(prefix="milterra-compare-")
        try:
            shot, reference = os.path.join(folder, "shot.png"), os.path.join(folder, "ref.png")
            pictures.write_png(reference, (2, 1, bytes(6)))
            pictures.write_png(shot, (2, 1, bytes([0, 0, 0, 0, 0, 7])))
            why = pictures.compare_with_reference(shot, reference)
            self.assertIn("(1, 0)", why)
            self.assertEqual(pictures.read_png(os.path.join(folder, "ref.actual.png")), (2, 1, bytes([0, 0, 0, 0, 0, 7])))
            os.remove(os.path.join(folder, "ref.actual.png"))
            pictures.write_png(shot, (2, 1, bytes(6)))
            self.assertIsNone(pictures.compare_with_reference(shot, reference))
            self.assertFalse(os.path.exists(os.path.join(folder, "ref.actual.png")))
        finally:
            shutil.rmtree(folder)


if __name__ == "__main__":
    unittest.main()
