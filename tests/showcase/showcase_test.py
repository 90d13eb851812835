"""The engine's showcase played headless through the runner: scene changes through the engine's
fade-out, each scene's behaviour through the trace, scripted joysticks, and reference pictures."""
import json
import os
import shutil
import subprocess
import tempfile
import unittest

from tests.replay import pictures
from tests.showcase import scene_list

REPLAY = os.environ["MILTERRA_REPLAY"]
REFERENCES = os.path.join(os.path.dirname(__file__), "reference")


def presses(*events):
    """Input lines for (frame, key) presses held for one frame."""
    lines = []
    for frame, key in events:
        lines += [f"{frame} {key} down", f"{frame + 1} {key} up"]
    return "\n".join(lines) + "\n"


def go_to(name, start=20):
    """Presses of Right that reach the scene, one every 30 frames from `start`; returns (input
    lines, the first frame of that scene)."""
    lines, after = scene_list.reach(name, start=start)
    arrival = after - 20 if lines else 1  # the fade-out of the last press takes 10 frames
    return "".join(line + "\n" for line in lines), arrival


class ShowcaseCase(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="milterra-showcase-")

    def tearDown(self):
        shutil.rmtree(self.dir)

    def play(self, frames, inputs="", shots=(), extra=(), env=None, expect=0):
        trace = os.path.join(self.dir, "trace.jsonl")
        script = os.path.join(self.dir, "input.txt")
        with open(script, "w") as f:
            f.write(inputs if isinstance(inputs, str) else "".join(l + "\n" for l in inputs))
        args = [REPLAY, "--program", "showcase", "--frames", str(frames), "--input", script,
                "--trace", trace, *extra]
        for frame, name in shots:
            args += ["--shot", f"{frame}:{os.path.join(self.dir, name)}"]
        result = subprocess.run(args, cwd=self.dir, capture_output=True, text=True, timeout=300,
                                env={**os.environ, **(env or {})})
        self.assertEqual(result.returncode, expect, result.stderr)
        if expect:
            return result
        with open(trace) as f:
            frames = [json.loads(line) for line in f]
        self.assertEqual(len(frames), frames and frames[-1]["frame"])
        for f in frames:
            self.assertEqual(f["errors"], 0, f)
        return {f["frame"]: f for f in frames}

    def picture(self, name):
        return pictures.read_png(os.path.join(self.dir, name))

    def assertMatchesReference(self, name, scene=None, rows=None):
        """The picture against its reference, without the scene's counter (a whole picture of
        `scene`) or only the rows given."""
        shot = self.picture(name)
        leave_out = [scene_list.counter(scene)] if scene else []
        if rows:  # only these rows of the picture
            width, _, rgb = shot
            shot = (width, rows[1] - rows[0], rgb[rows[0] * width * 3: rows[1] * width * 3])
            name = name.replace(".png", "_rows.png")
        why = pictures.check_against_reference(shot, os.path.join(REFERENCES, name), leave_out)
        self.assertIsNone(why, why)


class SceneChangeTest(ShowcaseCase):
    def test_right_runs_a_ten_frame_fade_out_then_the_next_scene_fades_in(self):
        t = self.play(60, presses((20, "RIGHT")))
        self.assertEqual([t[n]["fadeDirection"] for n in range(1, 12)], [-1] * 9 + [0, 0])
        self.assertEqual(t[19]["engineScene"], 1)
        # Frame 20 starts the fade-out; the main loop then presents only its steps.
        self.assertEqual([t[n]["fadeDirection"] for n in range(20, 30)], [1] * 9 + [0])
        self.assertEqual({t[n]["engineScene"] for n in range(20, 30)}, {1})
        self.assertEqual((t[30]["engineScene"], t[30]["scene"], t[30]["fadeDirection"]), (2, 1, -1))
        self.assertEqual(t[40]["fadeLevel"], 0)

    def test_left_from_the_first_scene_reaches_the_last(self):
        t = self.play(40, presses((15, "LEFT")))
        self.assertEqual(t[25]["scene"], len(scene_list.names()) - 1)

    def test_a_key_held_through_the_fade_changes_the_scene_once(self):
        t = self.play(80, "20 RIGHT down\n70 RIGHT up\n")
        self.assertEqual(t[79]["scene"], 1)

    def test_joystick_buttons_three_and_four_change_the_scene(self):
        script = "1 JOY0 plug\n20 JOY0 B4 down\n21 JOY0 B4 up\n50 JOY0 B3 down\n51 JOY0 B3 up\n"
        t = self.play(80, script)
        self.assertEqual((t[45]["scene"], t[75]["scene"]), (1, 0))

    def test_up_and_down_step_through_the_variants(self):
        keys, arrival = go_to("transitions")
        t = self.play(arrival + 40, keys + presses((arrival + 15, "DOWN"), (arrival + 20, "DOWN"),
                                                  (arrival + 25, "UP"), (arrival + 30, "UP"),
                                                  (arrival + 35, "UP")))
        self.assertEqual([t[arrival + n]["variant"] for n in (15, 20, 25, 30, 35)], [1, 2, 1, 0, 12])


class TransitionsSceneTest(ShowcaseCase):
    def test_enter_fades_out_to_the_other_picture_and_space_fades_back(self):
        keys, arrival = go_to("transitions")
        enter, space = arrival + 20, arrival + 40
        t = self.play(space + 15, keys + presses((arrival + 15, "DOWN"), (enter, "RETURN"),
                                                 (space, "SPACE")))
        self.assertEqual(t[enter]["readout"][:3], [1, 1, 0])  # type 1 at level 1, day shown
        self.assertEqual([t[enter + n]["fadeDirection"] for n in range(10)], [1] * 9 + [0])
        self.assertEqual(t[enter + 10]["readout"][2], 1)  # night is the scene's own now
        self.assertEqual([t[space + n]["fadeDirection"] for n in range(10)], [-1] * 9 + [0])
        self.assertEqual(t[space]["readout"][2], 0)

    def test_halves_part_on_a_fade_in_reference(self):
        keys, arrival = go_to("transitions")
        down = [(arrival + 12 + 3 * i, "DOWN") for i in range(9)]  # type 9
        space = arrival + 50
        self.play(space + 4, keys + presses(*down, (space, "SPACE")),
                  shots=[(space + 4, "transition_halves.png")])
        self.assertMatchesReference("transition_halves.png", "transitions")


class ScrollPageSceneTest(ShowcaseCase):
    def test_the_page_takes_the_keys_until_enter_puts_it_away(self):
        keys, arrival = go_to("scroll_page")
        on = arrival + 15
        script = keys + presses((on, "RETURN")) + f"{on + 10} DOWN down\n{on + 40} DOWN up\n"
        script += presses((on + 50, "RIGHT"), (on + 60, "RETURN"))
        t = self.play(on + 90, script, shots=[(on + 45, "scroll_page.png")])
        self.assertEqual(t[on]["scrollActive"], 1)
        self.assertEqual(t[on + 45]["readout"][1], 50)  # 30 frames at 100 pixels a second
        self.assertEqual(t[on + 55]["readout"][1], 55)  # Right: one frame at 300 a second
        self.assertEqual(t[on + 55]["scene"], scene_list.place("scroll_page"),
                         "Right went to the page, not to the showcase")
        self.assertEqual(t[on + 59]["runs"], 1)
        self.assertEqual(t[on + 61]["scrollActive"], 0)
        self.assertEqual(t[on + 89]["scrollActive"], 0, "the Enter that closed it did not reopen it")
        self.assertLess(t[on + 45]["readout"][2], 0)  # the tiles drift left
        self.assertMatchesReference("scroll_page.png", "scroll_page")


class PacksSceneTest(ShowcaseCase):
    def test_swap_keeps_the_object_and_restore_brings_every_picture_back(self):
        keys, arrival = go_to("packs")
        swap, restore = arrival + 15, arrival + 30
        t = self.play(restore + 5, keys + presses((swap, "RETURN"), (swap + 5, "DOWN"),
                                                  (restore, "RETURN")),
                      shots=[(swap + 2, "packs.png"), (restore - 2, "before.png"),
                             (restore + 2, "after.png")])
        cover, gem, shades = t[swap - 1]["readout"][:3]
        self.assertTrue(cover and gem and shades)
        self.assertEqual(t[swap + 1]["readout"][1], gem)
        self.assertEqual(t[swap + 1]["readout"][3], 1)  # the green gem
        self.assertEqual(t[restore + 2]["readout"][:3], [cover, gem, shades])
        self.assertEqual(t[restore + 2]["readout"][4:6], [1, 1])  # restored once, still from the pack
        # Above the status line (which counts the restores) nothing changed.
        width, _, before = self.picture("before.png")
        self.assertEqual(before[:570 * width * 3], self.picture("after.png")[2][:570 * width * 3])
        self.assertMatchesReference("packs.png", "packs")

    def test_pack_pixels_follow_the_display_format(self):
        keys, arrival = go_to("packs")
        for depth, colour in (("16", (181, 138, 57)), ("32", (181, 140, 57))):
            self.play(arrival + 15, keys, shots=[(arrival + 15, f"packs{depth}.png")],
                      env={"MILTERRA_DEPTH": depth})
            width, _, rgb = self.picture(f"packs{depth}.png")
            at = (142 * width + 82) * 3  # inside the cover's frame (180, 140, 60 in the BMP)
            self.assertEqual(tuple(rgb[at:at + 3]), colour, depth)


class JoystickSceneTest(ShowcaseCase):
    def test_a_scripted_pad_drives_the_readout(self):
        keys, arrival = go_to("joystick")
        push = arrival + 15
        script = keys + "1 JOY0 plug\n1 JOY1 plug\n"
        script += f"{push} JOY0 X 65535\n{push} JOY0 Y 0\n{push} JOY0 B2 down\n"
        script += f"{push + 40} JOY0 X 32767\n{push + 40} JOY0 Y 32767\n{push + 40} JOY0 B2 up\n"
        script += f"{push + 60} JOY1 unplug\n"
        t = self.play(push + 70, script, shots=[(push + 20, "joystick.png")])
        pad, x, y, speed_x, speed_y, hold_1, state_1, pad_1 = t[push]["readout"]
        self.assertEqual((pad, x, y, speed_x, speed_y), (9, 65535, 0, 3, -3))
        self.assertEqual(t[push]["padStates"], [0, 1, 0, 0])
        self.assertEqual(t[push + 1]["padStates"], [0, 3, 0, 0])
        self.assertEqual(t[push + 29]["readout"][3], 100)
        self.assertEqual(t[push + 40]["padStates"][1], 2)
        self.assertEqual(t[push + 40]["readout"][:3], [5, 32767, 32767])
        self.assertEqual(t[push + 40]["readout"][3], 96)  # dying away at the same rate
        self.assertEqual(t[push + 59]["readout"][7], 5)
        self.assertEqual(t[push + 61]["readout"][7], 5)  # unplugged: the read fails, centre
        self.assertMatchesReference("joystick.png", "joystick")

    def test_button_one_runs_the_scene(self):
        keys, arrival = go_to("joystick")
        script = keys + f"1 JOY0 plug\n{arrival + 15} JOY0 B1 down\n{arrival + 25} JOY0 B1 up\n"
        t = self.play(arrival + 30, script)
        self.assertEqual(t[arrival + 29]["runs"], 1)


class ServicesSceneTest(ShowcaseCase):
    def test_the_date_of_a_wednesday(self):
        keys, arrival = go_to("services")
        t = self.play(arrival + 15, keys, extra=["--seed", "1704283200"],
                      shots=[(arrival + 15, "services_date.png")])
        self.assertEqual(t[arrival + 15]["readout"][:4], [2024, 1, 3, 120000])
        # The date line, weekday 水 included (the machine's figures below it differ from run to run).
        self.assertMatchesReference("services_date.png", rows=(96, 120))

    def test_choice_answers_on_the_release(self):
        keys, arrival = go_to("services")
        a = arrival + 15
        script = keys + presses((a, "DOWN")) + f"{a + 5} RETURN down\n{a + 10} RETURN up\n"
        script += presses((a + 15, "SPACE"))
        t = self.play(a + 20, script)
        self.assertEqual(t[a + 9]["readout"][:2], [0, 0])
        self.assertEqual(t[a + 10]["readout"][:2], [0x0D, 1])
        self.assertEqual(t[a + 16]["readout"][:2], [0x20, 2])

    def test_key_count_counts_space_releases(self):
        keys, arrival = go_to("services")
        a = arrival + 15
        script = keys + presses((a, "DOWN"), (a + 3, "DOWN")) + presses(
            *[(a + 10 + 3 * i, "SPACE") for i in range(4)])
        t = self.play(a + 30, script)
        self.assertEqual(t[a + 29]["readout"][0], 4)

    def test_diverted_input_keeps_esc_from_ending_the_program(self):
        keys, arrival = go_to("services")
        a = arrival + 15
        script = keys + presses((a, "UP")) + presses((a + 5, "RETURN"), (a + 10, "ESCAPE"),
                                                     (a + 15, "LEFT"), (a + 20, "RETURN"))
        t = self.play(a + 40, script)
        self.assertEqual(t[a + 6]["inputDiverted"], 1)
        self.assertEqual(t[a + 10]["readout"][:2], [1, 0x1B])
        services = scene_list.place("services")
        self.assertEqual(t[a + 16]["scene"], services, "Left was diverted too")
        self.assertEqual(t[a + 20]["inputDiverted"], 0)
        self.assertEqual(t[a + 39]["scene"], services)


class PadScriptTest(ShowcaseCase):
    def test_bad_joystick_lines_are_usage_errors(self):
        for line in ["5 JOY2 plug", "5 JOY0 X 65536", "5 JOY0 X -1", "5 JOY0 B0 down", "5 JOY0 B33 up",
                     "5 JOY0 B1 sideways", "0 JOY0 plug", "5 JOY0 Z 3", "5 JOY0 plug now", "5 JOY",
                     # frame numbers past 64 bits, which must not wrap round to a small frame
                     "18446744073709551619 JOY0 plug", "18446744073709551616 JOY0 plug",
                     "5 JOY0 X 4294967297", "5 JOY0 B4294967297 down"]:
            result = self.play(5, "1 RIGHT down\n" + line + "\n", expect=2)
            self.assertIn("line 2", result.stderr, line)


if __name__ == "__main__":
    unittest.main()
