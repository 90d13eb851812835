"""The whole game through the headless runner: a scripted walk from the start to the dragon.

The script (boss_run.input) is made by tools/replay/plan_boss_run.py; make it again when the
world or the game's rules change.
"""
import json
import os
import shutil
import subprocess
import tempfile
import unittest

from tests.replay import pictures

REPLAY = os.environ["MILTERRA_REPLAY"]
OUT = os.environ["MILTERRA_OUT"]
HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "boss_run.input")
REFERENCES = os.path.join(HERE, "reference")
FRAMES = 9000
FIREBALL = 901


def last_frame_of(script):
    with open(script) as f:
        return max(int(line.split()[0]) for line in f if line.strip() and not line.startswith("#"))


class BossRunTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.mkdtemp(prefix="milterra-boss-")
        for name in ("stagedata.txt", "map01_data.txt", "map01_zk.txt", "map01_teki.txt"):
            shutil.copy(os.path.join(OUT, name), cls.dir)
        trace = os.path.join(cls.dir, "trace.jsonl")
        frames = max(FRAMES, last_frame_of(SCRIPT) + 60)
        subprocess.run([REPLAY, "--frames", str(frames), "--input", SCRIPT, "--trace", trace],
                       cwd=cls.dir, check=True, timeout=600)
        with open(trace) as f:
            cls.frames = [json.loads(line) for line in f]
        cls.boss = [f for f in cls.frames if f["bossActive"]]

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.dir)

    def test_the_walk_passes_the_rooms_to_the_boss_room(self):
        rooms = []
        for f in self.frames:
            room = (f["roomCol"], f["roomRow"])
            if not rooms or rooms[-1] != room:
                rooms.append(room)
        self.assertEqual(rooms, [(0, 0), (0, 1), (1, 1), (1, 2), (2, 2)])
        self.assertTrue(self.boss, "the dragon never started")
        first = self.boss[0]
        self.assertEqual((first["roomCol"], first["roomRow"]), (2, 2))
        self.assertEqual(first["damenzuState"], [8, 8, 8])  # she came in with all three
        self.assertGreater(first["player"]["hp"], 0)
        met = any(b["state"] in (2, 99) for f in self.frames for b in f["brawlers"] + f["prowlers"])
        self.assertTrue(met, "no enemy on the way noticed her")

    def test_the_entrance_lasts_about_fifteen_and_a_half_seconds_with_the_input_locked(self):
        entrance = [f for f in self.boss if f["dragon"]["phase"] == 0]
        self.assertAlmostEqual(len(entrance) / 60, 15.6, delta=0.1)
        self.assertTrue(all(f["player"]["inputLocked"] == 1 for f in entrance))
        after = self.boss[len(entrance)]
        self.assertEqual(after["dragon"]["phase"], 1)
        self.assertEqual(after["player"]["inputLocked"], 0)

    def test_the_attacks_come_in_their_order(self):
        phases = []
        for f in self.boss:
            if not phases or phases[-1] != f["dragon"]["phase"]:
                phases.append(f["dragon"]["phase"])
        self.assertEqual(phases[:9], [0, 1, 2, 1, 2, 1, 2, 3, 1])

    def test_a_hit_counts_once_and_the_dragon_is_immune_for_two_seconds(self):
        hp = [f["dragon"]["hp"] for f in self.boss]
        self.assertEqual(hp[0], 12)
        hit = next((i for i in range(1, len(hp)) if hp[i] < hp[i - 1]), None)
        self.assertIsNotNone(hit, "no damenzu hit the dragon")
        self.assertEqual(hp[hit], 11)
        hurt = [f["dragon"]["hurt"] for f in self.boss[hit:hit + 125]]
        immune = hurt.index(0) if 0 in hurt else len(hurt)
        self.assertAlmostEqual(immune / 60, 2.0, delta=2 / 60)
        self.assertTrue(all(f["dragon"]["hp"] == 11 for f in self.boss[hit:hit + immune]))

    def test_the_arena_keeps_the_princess_and_the_damenzu_low(self):
        for f in self.boss:
            self.assertGreaterEqual(f["player"]["y"], 200, f["frame"])
            for k in range(3):
                if f["damenzuState"][k] != 4:  # only a flying one may be higher
                    self.assertGreaterEqual(f["damenzu"][k]["y"], 200, (f["frame"], k))

    def test_pictures_of_the_entrance_a_sweep_and_a_fireball(self):
        def first(condition):
            return next(f["frame"] for f in self.boss if condition(f))
        moments = {
            "boss_entrance": first(lambda f: f["dragon"]["phase"] == 0 and f["dragon"]["step"] == 4),
            "boss_sweep": first(lambda f: f["dragon"]["phase"] == 1 and f["dragon"]["step"] == 3
                                and f["dragon"]["bodyX"] < 80),
            # A fireball a third of a second after the breath.
            "boss_fireball": 20 + first(lambda f: any(s["kind"] == FIREBALL for s in f["shots"])),
        }
        args = [REPLAY, "--frames", str(max(moments.values())), "--input", SCRIPT]
        for name, frame in moments.items():
            args += ["--shot", "%d:%s" % (frame, os.path.join(self.dir, name + ".png"))]
        subprocess.run(args, cwd=self.dir, check=True, timeout=600, capture_output=True)
        for name in moments:
            with self.subTest(name):
                shot = os.path.join(self.dir, name + ".png")
                why = pictures.compare_with_reference(shot, os.path.join(REFERENCES, name + ".png"))
                self.assertIsNone(why, why)


if __name__ == "__main__":
    unittest.main()
