"""The game in headless Chromium: the page loads and presents frames, keys move the princess, and
the scripted walk to the dragon plays in the page exactly as in the headless runner, frame for
frame (the whole trace) and picture for picture (exact, text included: the glyph atlas holds the
desktop's glyphs). Drawn by the page's canvas instead (fonts the atlas lacks), text differs from
the desktop's inside its boxes only, and that difference is measured and bounded.
"""
import base64
import json
import os
import shutil
import subprocess
import struct
import sys
import tempfile
import unittest
import urllib.parse
import wave

from tests.replay import pictures
from tests.web.browser import Page, Server, js_heap

PAGE = os.environ["MILTERRA_WEB_PAGE"]
REPLAY = os.environ["MILTERRA_REPLAY"]
OUT = os.environ["MILTERRA_OUT"]
HERE = os.path.dirname(os.path.abspath(__file__))
BOSS_RUN = os.path.join(HERE, "..", "replay", "boss_run.input")
WORLD = ("stagedata.txt", "map01_data.txt", "map01_zk.txt", "map01_teki.txt")
WIDTH, HEIGHT = 800, 600
# The garden with its numbers, the way into the dragon's room, and the frame of the first hit.
SHOTS = (60, 1400, 2699)
LAST = 2710
BOSS = 1333  # the first frame of the dragon's room
# The engine's text box, dark blue, as 16-bit and as 32-bit pixels show it.
TEXT_BACK = {16: (0, 0, 132), 32: (0, 0, 128)}
# Counts the message channels the page makes, from before its own scripts run.
COUNT_CHANNELS = """(() => {
  const Made = window.MessageChannel;
  window.channelsMade = 0;
  window.MessageChannel = function () { ++window.channelsMade; return new Made(); };
})();"""


def player(trace_line):
    return json.loads(trace_line)["player"]


def differences(a, b, path=""):
    """The paths at which two decoded trace lines differ, with both values."""
    if isinstance(a, dict) and isinstance(b, dict):
        out = []
        for k in sorted(set(a) | set(b)):
            out += differences(a.get(k), b.get(k), f"{path}.{k}")
        return out
    if isinstance(a, list) and isinstance(b, list) and len(a) == len(b):
        return [d for i, (x, y) in enumerate(zip(a, b)) for d in differences(x, y, f"{path}[{i}]")]
    return [] if a == b else [(path, a, b)]


def text_area(frames, depth=16):
    """Pixels within 2 of a text box pixel (TEXT_BACK) of any of the frames."""
    back = bytes(TEXT_BACK[depth])
    near = bytearray(WIDTH * HEIGHT)
    for rgb in frames:
        for y in range(HEIGHT):
            row = rgb[y * WIDTH * 3:(y + 1) * WIDTH * 3]
            x = row.find(back)
            while x >= 0:
                if x % 3 == 0:
                    px = x // 3
                    for yy in range(max(0, y - 2), min(HEIGHT, y + 3)):
                        base = yy * WIDTH
                        for xx in range(max(0, px - 2), min(WIDTH, px + 3)):
                            near[base + xx] = 1
                x = row.find(back, x + 1)
    return near


def compare(want, got, depth=16):
    """(differing pixels near text boxes, text-box area pixels, differing pixels elsewhere)."""
    near = text_area((want, got), depth)
    inside = outside = 0
    for i in range(WIDTH * HEIGHT):
        if want[3 * i:3 * i + 3] != got[3 * i:3 * i + 3]:
            if near[i]:
                inside += 1
            else:
                outside += 1
    return inside, sum(near), outside


def rgb_of(rgba_base64):
    rgba = base64.b64decode(rgba_base64)
    out = bytearray(WIDTH * HEIGHT * 3)
    out[0::3], out[1::3], out[2::3] = rgba[0::4], rgba[1::4], rgba[2::4]
    return bytes(out)


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = Server(PAGE, {"boss_run.input": BOSS_RUN})

    @classmethod
    def tearDownClass(cls):
        cls.server.close()

    def open(self, query="", before_load=None):
        page = Page(self.server.url(query), before_load=before_load)
        self.addCleanup(page.close)
        return page

    def folder(self):
        """A fresh folder, removed after the test."""
        work = tempfile.mkdtemp(prefix="milterra-web-")
        self.addCleanup(shutil.rmtree, work)
        return work

    def scene_script(self, work, name, scene, then=""):
        """A showcase session in `work` that steps on to the scene numbered `scene` (from 0),
        a scene each 20 frames, then plays the lines `then`; served as /extra/`name`."""
        script = os.path.join(work, name)
        with open(script, "w") as f:
            for k in range(scene):
                f.write(f"{20 + 20 * k} RIGHT down\n{22 + 20 * k} RIGHT up\n")
            f.write(then)
        self.server.add(name, script)
        return script

    def test_the_page_loads_and_presents_frames(self):
        page = self.open("?trace=1000")
        self.assertTrue(page.wait_for("window.milterra && milterra.frames >= 30", 60),
                        page.evaluate("window.milterra && milterra.problems"))
        self.assertEqual(page.evaluate("[canvas.width, canvas.height]"), [WIDTH, HEIGHT])
        self.assertEqual(page.evaluate("document.title"), "ミルテラ！")
        first = json.loads(page.evaluate("milterra.trace(1)"))
        self.assertEqual(first["frame"], 1)
        self.assertEqual((first["roomCol"], first["roomRow"]), (0, 0))  # the castle garden
        # The frames are painted: the canvas holds the garden's green, not the page's black.
        green = page.evaluate("""(() => {
            const d = canvas.getContext('2d').getImageData(0, 0, 800, 600).data;
            let n = 0;
            for (let i = 0; i < d.length; i += 4) if (d[i + 1] > d[i] && d[i + 1] > d[i + 2]) ++n;
            return n; })()""")
        self.assertGreater(green, WIDTH * HEIGHT // 4)
        self.assertEqual(page.evaluate("milterra.problems"), [])
        # Every font the game makes is in the glyph atlas: no face file is fetched.
        self.assertEqual(page.evaluate("milterra.facesFetched"), [])

    def test_message_boxes_are_modal_on_the_page_and_answer_the_button_pressed(self):
        page = self.open()
        self.assertTrue(page.wait_for("window.milterra && milterra.frames >= 10", 60))
        for buttons, press, answer in ((["はい", "いいえ"], 1, 0), (["はい", "いいえ"], 0, 1),
                                       (["OK"], 0, 1)):
            with self.subTest(buttons=buttons, press=press):
                page.evaluate(f"""window.boxAnswer = undefined;
                    Module.milterraPage.messageBox('本文', '見出し', {str(len(buttons) == 2).lower()})
                        .then((a) => {{ window.boxAnswer = a; }}); 0""")
                shown = page.evaluate("""[getComputedStyle(document.getElementById('box')).display,
                    document.getElementById('box-caption').textContent,
                    document.getElementById('box-text').textContent,
                    [...document.querySelectorAll('#box-buttons button')].map(b => b.textContent)]""")
                self.assertEqual(shown, ["flex", "見出し", "本文", buttons])
                page.evaluate(f"document.querySelectorAll('#box-buttons button')[{press}].click()")
                self.assertEqual(page.wait_for("window.boxAnswer !== undefined && "
                                               "String(window.boxAnswer)", 5), str(answer))
                self.assertEqual(page.evaluate(
                    "getComputedStyle(document.getElementById('box')).display"), "none")

    def test_keys_move_the_princess(self):
        page = self.open("?trace=1")
        self.assertTrue(page.wait_for("window.milterra && milterra.frames >= 60", 60))
        for code, sign in (("ArrowRight", 1), ("ArrowDown", 1), ("ArrowLeft", -1)):
            with self.subTest(key=code):
                start = player(page.evaluate("milterra.trace()"))
                frame = page.evaluate("milterra.frames")
                page.key(code, True)
                self.assertTrue(page.wait_for(f"milterra.frames >= {frame + 30}", 30))
                page.key(code, False)
                self.assertTrue(page.wait_for(f"milterra.frames >= {frame + 40}", 30))
                end = player(page.evaluate("milterra.trace()"))
                axis = "y" if code == "ArrowDown" else "x"
                self.assertGreater((end[axis] - start[axis]) * sign, 20, (start, end))
                # Let go, she stands: the key's flag is down again.
                key_flag = {"ArrowRight": "keyRight", "ArrowDown": "keyDown",
                            "ArrowLeft": "keyLeft"}[code]
                self.assertEqual(end[key_flag], 0)

    def plug_pad(self, page, mapping="standard"):
        """Puts a controller of the given layout into the page's Gamepad API, as window.pad:
        its `buttons[i]` and `axes[i]` are what the page reads next; `window.padPlugged = false`
        pulls it out."""
        page.evaluate(f"""window.pad = {{ id: 'test pad', index: 0, connected: true,
                mapping: '{mapping}', timestamp: 0, axes: [0, 0, 0, 0],
                buttons: Array.from({{ length: 17 }},
                                    () => ({{ pressed: false, touched: false, value: 0 }})) }};
            window.padPlugged = true;
            Object.defineProperty(navigator, 'getGamepads', {{ configurable: true,
                value: () => [window.padPlugged ? window.pad : null] }}); 0""")

    def frames_on(self, page, count):
        frame = page.evaluate("milterra.frames")
        self.assertTrue(page.wait_for(f"milterra.frames >= {frame + count}", 30))
        return player(page.evaluate("milterra.trace()"))

    def test_a_controller_moves_the_princess_as_the_arrow_keys_do(self):
        page = self.open("?trace=1")
        self.assertTrue(page.wait_for("window.milterra && milterra.frames >= 60", 60))
        self.plug_pad(page)
        cases = (("the cross, right", "pad.buttons[15] = { pressed: true, value: 1 }",
                  "pad.buttons[15] = { pressed: false, value: 0 }", "x", 1, "keyRight"),
                 ("the stick, left", "pad.axes[0] = -1", "pad.axes[0] = 0", "x", -1, "keyLeft"),
                 ("the stick, down", "pad.axes[1] = 1", "pad.axes[1] = 0", "y", 1, "keyDown"))
        for name, press, release, axis, sign, flag in cases:
            with self.subTest(name):
                start = self.frames_on(page, 1)
                page.evaluate(press)
                held = self.frames_on(page, 30)
                self.assertGreater(held[flag], 0)
                page.evaluate(release)
                end = self.frames_on(page, 10)
                self.assertGreater((end[axis] - start[axis]) * sign, 20, (start, end))
                self.assertEqual(end[flag], 0)
        # Pulled out while the cross is held: the key is let go of, she stands.
        page.evaluate("pad.buttons[15] = { pressed: true, value: 1 }")
        self.assertGreater(self.frames_on(page, 10)["keyRight"], 0)
        page.evaluate("window.padPlugged = false")
        standing = self.frames_on(page, 5)
        self.assertEqual(standing["keyRight"], 0)
        self.assertEqual(self.frames_on(page, 10)["x"], standing["x"])

    def test_the_joystick_service_reads_a_controller_of_any_layout(self):
        # The joystick scene (the fifth): a controller without the standard layout is a joystick
        # only (no keys: the scene stays), its stick up and right, its first button held.
        work = self.folder()
        self.scene_script(work, "joystick.input", 4)
        page = self.open("?program=showcase&input=/extra/joystick.input&trace=1")
        self.assertTrue(page.wait_for("window.milterra && milterra.frames >= 110", 60))
        self.plug_pad(page, mapping="")
        page.evaluate("pad.axes[0] = 1; pad.axes[1] = -1;"
                      "pad.buttons[0] = { pressed: true, value: 1 }; 0")
        frame = page.evaluate("milterra.frames")
        self.assertTrue(page.wait_for(f"milterra.frames >= {frame + 20}", 30))
        shown = json.loads(page.evaluate("milterra.trace()"))
        self.assertEqual(shown["scene"], 4)
        _, x, y, _, _, hold = shown["readout"][:6]
        self.assertEqual((x, y), (65535, 0))
        self.assertGreater(hold, 10)

    def test_mouse_buttons_on_the_canvas_are_the_programs_choices(self):
        # The services scene's second variant waits for a choice of Enter, Space or a mouse
        # button: clicks on the canvas answer 1 (left) and 2 (right).
        work = self.folder()
        self.scene_script(work, "choice.input", 5, "130 DOWN down\n132 DOWN up\n")
        page = self.open("?program=showcase&input=/extra/choice.input&trace=1")
        self.assertTrue(page.wait_for("window.milterra && milterra.frames >= 150", 60))
        box = page.evaluate("(({ x, y, width, height }) => [x, y, width, height])"
                            "(canvas.getBoundingClientRect())")
        for button, answer, count in (("left", 1, 1), ("right", 2, 2), ("left", 1, 3)):
            with self.subTest(button=button, count=count):
                page.click(box[0] + box[2] / 2, box[1] + box[3] / 2, button)
                frame = page.evaluate("milterra.frames")
                self.assertTrue(page.wait_for(f"milterra.frames >= {frame + 5}", 30))
                shown = json.loads(page.evaluate("milterra.trace()"))
                self.assertEqual((shown["scene"], shown["variant"]), (5, 1))
                self.assertEqual(shown["readout"][:2], [answer, count])

    def test_losing_the_focus_lets_go_of_the_keys(self):
        page = self.open("?trace=1")
        self.assertTrue(page.wait_for("window.milterra && milterra.frames >= 30", 60))
        page.key("ArrowRight", True)
        frame = page.evaluate("milterra.frames")
        self.assertTrue(page.wait_for(f"milterra.frames >= {frame + 10}", 30))
        self.assertGreater(player(page.evaluate("milterra.trace()"))["keyRight"], 0)
        page.evaluate("window.dispatchEvent(new FocusEvent('blur')); 0")
        # The game keeps running without the focus (as its window does), with the key let go
        # of, though it is still held down on the keyboard: she stands.
        frame = page.evaluate("milterra.frames")
        self.assertTrue(page.wait_for(f"milterra.frames >= {frame + 10}", 30))
        standing = player(page.evaluate("milterra.trace()"))
        self.assertEqual(standing["keyRight"], 0)
        frame = page.evaluate("milterra.frames")
        self.assertTrue(page.wait_for(f"milterra.frames >= {frame + 10}", 30))
        self.assertEqual(player(page.evaluate("milterra.trace()"))["x"], standing["x"])
        page.evaluate("window.dispatchEvent(new FocusEvent('focus')); 0")
        page.key("ArrowRight", False)

    def test_the_showcase_sounds_through_the_audio_worklet(self):
        # Through the scenes to the sound scene (the 23rd), which plays its chime (1.4 s) on
        # entry; Enter plays it again once the first has ended. The samples handed to the
        # worklet peak where the runner's recording of the same run does. (Chimes that overlap
        # would sum as far apart as the page's frames happened to come, not as the runner's.)
        work = self.folder()
        script = self.scene_script(work, "sound.input", 22, "580 RETURN down\n582 RETURN up\n")
        frames = 640  # the second chime still sounds
        recording, trace = os.path.join(work, "sound.wav"), os.path.join(work, "trace.jsonl")
        subprocess.run([REPLAY, "--program", "showcase", "--frames", str(frames), "--input",
                        script, "--sound", recording, "--trace", trace], cwd=OUT, check=True,
                       timeout=300, stderr=subprocess.DEVNULL)
        with wave.open(recording) as w:
            self.assertEqual((w.getsampwidth(), w.getnchannels()), (2, 2))
            rate = w.getframerate()
            data = w.readframes(w.getnframes())
        peak = max(abs(v) for v in struct.unpack(f"<{len(data) // 2}h", data))
        self.assertGreater(peak, 1000)
        with open(trace) as f:
            native = json.loads(f.readlines()[-1])
        # One copy playing, the next play on the third copy, not looping.
        self.assertEqual((native["scene"], native["readout"][:3]), (22, [1, 2, 0]))

        page = self.open("?program=showcase&input=/extra/sound.input&trace=1000")
        self.assertTrue(page.wait_for(f"window.milterra && milterra.frames >= {frames}", 60))
        web = json.loads(page.evaluate(f"milterra.trace({frames})"))
        self.assertEqual((web["scene"], web["readout"][:3]), (22, native["readout"][:3]))
        sound = page.evaluate("milterra.sound()")
        self.assertTrue(sound["running"] and sound["worklet"], sound)
        self.assertEqual(sound["rate"], rate)
        self.assertEqual(sound["peak"], peak)
        # The worklet keeps up: it has played all but the little handed over ahead of it.
        self.assertGreater(sound["played"], rate)
        self.assertLess(sound["sent"] - sound["played"], rate // 5)

    def test_a_session_it_cannot_play_is_refused_with_the_reason(self):
        work = self.folder()
        large = os.path.join(work, "large.input")
        with open(large, "wb") as f:
            f.write(b"# " + b"x" * (16 << 20) + b"\n")
        bad = os.path.join(work, "bad.input")
        with open(bad, "w") as f:
            f.write("20 RIGHT down\n30 NOSUCHKEY up\n")
        self.server.add("large.input", large)
        self.server.add("bad.input", bad)
        cases = (("large.input", "larger than 16 MiB", None),
                 ("bad.input", "/milterra/session.input: ", 2),
                 ("missing.input", "cannot read /extra/missing.input", None))
        for name, reason, status in cases:
            with self.subTest(name):
                page = self.open(f"?input=/extra/{name}")
                self.assertTrue(page.wait_for("window.milterra && milterra.problems.length", 60))
                self.assertIn(reason, page.evaluate("milterra.problems[0]"))
                self.assertEqual(page.evaluate("milterra.exited"), status)
                self.assertEqual(page.evaluate("milterra.frames"), 0)

    def test_a_session_is_read_from_the_pages_own_server_only_and_in_time(self):
        # Elsewhere, or in the address itself (data:), a session is refused before anything is
        # asked for; one that trickles in (a byte a second) is given up after 20 seconds.
        other = Server(PAGE, {"boss_run.input": BOSS_RUN})
        self.addCleanup(other.close)
        own = "this page's server"
        cases = ((f"http://127.0.0.1:{other.port}/extra/boss_run.input", own),
                 ("data:text/plain,20 RIGHT down", own),
                 ("/slow/boss_run.input", "did not arrive within 20 seconds"))
        for address, reason in cases:
            with self.subTest(address):
                page = self.open("?input=" + urllib.parse.quote(address, safe=""))
                self.assertTrue(page.wait_for("window.milterra && milterra.problems.length", 40))
                self.assertIn(reason, page.evaluate("milterra.problems[0]"))
                self.assertIn(reason, page.evaluate("document.getElementById('status')"
                                                    ".textContent"))
                self.assertEqual(page.evaluate("[milterra.frames, milterra.exited]"), [0, None])
        self.assertEqual(other.asked, [])
        self.assertIn("/slow/boss_run.input", self.server.asked)

    def test_a_long_run_keeps_neither_channels_nor_memory(self):
        # Over a thousand frames of the game the page makes no message channel (its waits have
        # the one they made at the start), and its JS heap, after a collection, stays where it
        # was: no trace line, nor anything else, is kept for every frame.
        page = self.open(before_load=COUNT_CHANNELS)
        self.assertTrue(page.wait_for("window.milterra && milterra.frames >= 200", 60))

        def now():
            return [js_heap(page)] + page.evaluate("[milterra.frames, window.channelsMade]")

        heap, frame, channels = now()
        self.assertTrue(page.wait_for(f"milterra.frames >= {frame + 1000}", 60))
        heap_after, _, channels_after = now()
        self.assertLessEqual(channels_after, 1)
        self.assertEqual(channels_after, channels)
        self.assertLess(heap_after - heap, 1 << 20, (heap, heap_after))

    def test_trace_lines_are_made_and_kept_only_when_asked_for(self):
        # By default the program tells the page of its frames without their trace lines; with
        # ?trace=N it tells them, and the page keeps those of the latest N frames only.
        for query, kept in (("", 0), ("?trace=5", 5)):
            with self.subTest(query):
                page = self.open(query)
                self.assertTrue(page.wait_for("window.milterra && milterra.frames >= 100", 60))
                page.evaluate("""window.told = [0, 0];
                    const shown = Module.milterraPage.frameShown;
                    Module.milterraPage.frameShown = (frame, line, ...costs) => {
                      ++told[0];
                      if (line !== null) ++told[1];
                      return shown(frame, line, ...costs);
                    }; 0""")
                frame = page.evaluate("milterra.frames")
                self.assertTrue(page.wait_for(f"milterra.frames >= {frame + 20}", 30))
                frames, told, lines, traced, older = page.evaluate("""(() => {
                    const n = milterra.frames;
                    return [n, told[0], told[1],
                            milterra.traceLines(1, n).map((l) => JSON.parse(l).frame),
                            milterra.trace(n - milterra.traced)];
                  })()""")
                self.assertGreaterEqual(told, 20)
                self.assertEqual(lines, told if kept else 0)
                self.assertEqual(traced, list(range(frames - kept + 1, frames + 1)))
                self.assertIsNone(older)

    def test_a_played_session_shows_the_runners_date_and_time(self):
        # The services scene (the sixth) shows the date and time: in a session played from a
        # seed, the runner's calendar (the seed, in UTC), not the browser's clock.
        work = self.folder()
        script = self.scene_script(work, "services.input", 5)
        seed, frames = "1700000000", 140
        trace = os.path.join(work, "trace.jsonl")
        subprocess.run([REPLAY, "--program", "showcase", "--frames", str(frames), "--input",
                        script, "--seed", seed, "--trace", trace], cwd=OUT, check=True,
                       timeout=300, stderr=subprocess.DEVNULL)
        with open(trace) as f:
            native = json.loads(f.readlines()[-1])
        self.assertEqual(native["scene"], 5)
        self.assertEqual(native["readout"][:4], [2023, 11, 14, 221320])

        page = self.open(f"?program=showcase&input=/extra/services.input&seed={seed}&trace=1000")
        self.assertTrue(page.wait_for(f"window.milterra && milterra.frames >= {frames}", 60))
        web = json.loads(page.evaluate(f"milterra.trace({frames})"))
        self.assertEqual((web["scene"], web["readout"][:4]), (5, native["readout"][:4]))

    def test_the_midi_scene_finds_no_synthesizer_as_the_desktop_without_one(self):
        # Through the scenes to the MIDI scene (the 28th), Enter in it: the page has no
        # synthesizer, so the piece neither opens nor plays, as in the runner given a SoundFont
        # that cannot be loaded; the page says so once.
        work = self.folder()
        script = self.scene_script(work, "midi.input", 27, "600 RETURN down\n602 RETURN up\n")
        frames = 660
        bogus = os.path.join(work, "bogus.sf2")
        with open(bogus, "wb") as f:
            f.write(b"RIFF\x04\x00\x00\x00sfbk")
        trace = os.path.join(work, "trace.jsonl")
        subprocess.run([REPLAY, "--program", "showcase", "--frames", str(frames), "--input",
                        script, "--trace", trace], cwd=OUT, check=True, timeout=300,
                       stderr=subprocess.DEVNULL, env=dict(os.environ, MILTERRA_SOUNDFONT=bogus))
        with open(trace) as f:
            native = [json.loads(line) for line in f]

        page = self.open("?program=showcase&input=/extra/midi.input&trace=2000")
        self.assertTrue(page.wait_for(f"window.milterra && milterra.frames >= {frames}", 60))
        web = [json.loads(line) for line in page.evaluate(f"milterra.traceLines(1, {frames})")]
        self.assertEqual(web[-1]["scene"], 27)
        for n in (590, 610, frames - 1):  # before Enter, just after it, at the end
            with self.subTest(frame=n + 1):
                self.assertEqual((web[n]["scene"], web[n]["readout"]),
                                 (native[n]["scene"], native[n]["readout"]))
        self.assertEqual(web[-1]["readout"][2:4], [0, 0])  # no position, no length
        said = [line for line in page.evaluate("milterra.errors") if "MIDI" in line]
        self.assertEqual(said, ["no MIDI synthesizer in the browser: MIDI plays nothing"])

    def test_the_showcase_draws_its_primitives_as_the_desktop_does(self):
        # The primitives scene (the ninth): lines of every width, outlines, hatched and even-odd
        # stars, Bézier curves. The page rasterises them itself; only pixels on a shape's very
        # edge may differ from the desktop's, and only a few.
        work = self.folder()
        script = self.scene_script(work, "primitives.input", 8)
        shot = os.path.join(work, "250.bmp")
        subprocess.run([REPLAY, "--program", "showcase", "--frames", "250", "--input", script,
                        "--shot", f"250:{shot}"], cwd=OUT, check=True, timeout=300,
                       stderr=subprocess.DEVNULL)
        page = self.open("?program=showcase&input=/extra/primitives.input&shots=250&atlas=0"
                         "&trace=1000")
        self.assertTrue(page.wait_for("window.milterra && milterra.frames >= 250", 60))
        self.assertEqual(json.loads(page.evaluate("milterra.trace(250)"))["scene"], 8)
        _, _, want = pictures.read_bmp(shot)
        inside, text, outside = compare(want, rgb_of(page.evaluate("milterra.shots[250]")))
        print(f"primitives: {outside} pixels differ outside text, {inside} of {text} inside",
              file=sys.stderr)
        self.assertLessEqual(outside, 60)
        self.assertLessEqual(inside, text // 20)

    def test_32_bit_surfaces_and_canvas_glyphs_show_the_same_frame_but_for_text(self):
        work = self.folder()
        for name in WORLD:
            shutil.copy(os.path.join(OUT, name), work)
        shot = os.path.join(work, "60.bmp")
        # Neither names a seed: both play from the script's own (or the runner's default).
        subprocess.run([REPLAY, "--frames", "60", "--input", BOSS_RUN, "--shot",
                        f"60:{shot}"], cwd=work, check=True, timeout=300,
                       stderr=subprocess.DEVNULL, env=dict(os.environ, MILTERRA_DEPTH="32"))
        _, _, want = pictures.read_bmp(shot)
        for atlas in ("1", "0"):
            with self.subTest(atlas=atlas):
                page = self.open(f"?input=/extra/boss_run.input&shots=60&depth=32"
                                 f"&atlas={atlas}")
                self.assertTrue(page.wait_for("window.milterra && milterra.frames >= 60", 60))
                got = rgb_of(page.evaluate("milterra.shots[60]"))
                inside, text, outside = compare(want, got, 32)
                print(f"32-bit frame 60, atlas {atlas}: {inside} of {text} text-box pixels "
                      f"differ, {outside} elsewhere", file=sys.stderr)
                self.assertEqual(outside, 0)
                self.assertGreater(text, 0)
                if atlas == "1":
                    self.assertEqual(inside, 0)
                else:
                    self.assertGreater(inside, 0)  # the canvas's glyphs are not the desktop's
                    self.assertLessEqual(inside, text // 20)

    def test_the_boss_walk_plays_frame_for_frame_as_in_the_runner(self):
        work = self.folder()
        for name in WORLD:
            shutil.copy(os.path.join(OUT, name), work)
        trace = os.path.join(work, "trace.jsonl")
        shots = []
        for n in SHOTS:
            shots += ["--shot", f"{n}:{os.path.join(work, f'{n}.bmp')}"]
        subprocess.run([REPLAY, "--frames", str(LAST), "--input", BOSS_RUN, "--seed", "1",
                        "--trace", trace] + shots, cwd=work, check=True, timeout=600,
                       stderr=subprocess.DEVNULL)
        with open(trace) as f:
            native = [line.rstrip("\n") for line in f]

        page = self.open("?input=/extra/boss_run.input&seed=1&trace=5000&shots=" +
                         ",".join(str(n) for n in SHOTS))
        self.assertTrue(page.wait_for(f"window.milterra && milterra.frames >= {LAST}", 300,
                                      poll=0.5),
                        page.evaluate("window.milterra && [milterra.frames, milterra.problems]"))
        web = page.evaluate(f"milterra.traceLines(1, {LAST})")
        self.assertEqual(len(web), LAST)
        # Every field of every frame is the runner's. The C libraries' single-precision sine,
        # cosine and arc tangent may differ in their last place (the page's are not the
        # desktop's): such floats may differ by a few units of their last place, nothing else.
        ulp_frames = 0
        for n, (a, b) in enumerate(zip(native, web), 1):
            if a == b:
                continue
            wrong = [(path, x, y) for path, x, y in differences(json.loads(a), json.loads(b))
                     if not (isinstance(x, float) and isinstance(y, float) and
                             abs(x - y) <= 1e-6 * max(abs(x), abs(y)))]
            self.assertEqual(wrong, [], f"frame {n} (path, runner, page)")
            ulp_frames += 1
        print(f"{ulp_frames} of {LAST} frames differ in a float's last places", file=sys.stderr)
        # The dragon comes on the same frame, and takes its first hit on the same frame.
        boss = [json.loads(line) for line in web if json.loads(line)["bossActive"]]
        self.assertEqual(boss[0]["frame"], BOSS)
        hp = [f["dragon"]["hp"] for f in boss]
        hit = next(boss[i]["frame"] for i in range(1, len(hp)) if hp[i] < hp[i - 1])
        self.assertEqual(hit, SHOTS[2])

        for n in SHOTS:
            with self.subTest(frame=n):
                w, h, want = pictures.read_bmp(os.path.join(work, f"{n}.bmp"))
                self.assertEqual((w, h), (WIDTH, HEIGHT))
                got = rgb_of(page.evaluate(f"milterra.shots[{n}]"))
                inside, text, outside = compare(want, got)
                self.assertGreater(text, 0)
                self.assertEqual((inside, outside), (0, 0))


if __name__ == "__main__":
    unittest.main()
