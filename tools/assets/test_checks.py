"""Tests that the asset checker catches the faults it is there for.

    python3 -m unittest discover -s tools/assets -t . -p 'test_*.py'   (from the repository root)
"""
import os
import tempfile
import unittest

from tools.assets import image_io
from tools.assets import picture_checks
from tools.world import world_checks
from tools.world.passages import find_passages, walk_through
from tools.assets.pictures import BLACK_KEY, CORNER_KEY, Picture
from tools.world.walk_sim import Walker
from tools.world.world_files import WorldFiles
from tools.world.world_source import MAP_H, MAP_W


def fake_world(stage=(0, 0, 2, 0)):
    """An all-free world with a solid outer ring and solid room borders, no markers."""
    w = object.__new__(WorldFiles)
    w.stage = list(stage)
    w.tiles = [[0] * MAP_W for _ in range(MAP_H)]
    w.markers = [[0] * MAP_W for _ in range(MAP_H)]
    w.attr = [[1 if (c % 96 in (0, 95) or r % 72 in (0, 71)) else 0 for c in range(MAP_W)] for r in range(MAP_H)]
    return w


def open_vertical(w, border_col, rows):
    for r in rows:
        for c in range(border_col - 4, border_col + 4):
            w.attr[r][c] = 0


class PictureKeyTest(unittest.TestCase):
    CASES = [  # (key, colour next to the background, fault expected)
        (BLACK_KEY, 0x040204, True),     # truncates to black: it would vanish
        (BLACK_KEY, 0x0C0A10, False),    # the darkest safe ink
        (BLACK_KEY, 0x07FF07, False),
        (CORNER_KEY, 0xFA02FA, True),    # same 5-6-5 value as the magenta key
        (CORNER_KEY, 0xFF04FF, False),
    ]

    def test_keys_after_display_truncation(self):
        for key, colour, expected in self.CASES:
            bg = 0 if key == BLACK_KEY else 0xFF00FF
            px = [bg, colour, bg, colour]
            pic = Picture("x.bmp", (2, 2), key, lambda: None)
            with self.subTest(key=key, colour=hex(colour)):
                self.assertEqual(bool(picture_checks.key_faults(pic, 2, 2, px)), expected)

    def test_top_down_bmp_is_rejected(self):
        data = bytearray(image_io.bmp_bytes(2, 2, [1, 2, 3, 4]))
        data[22:26] = (-2).to_bytes(4, "little", signed=True)
        with tempfile.NamedTemporaryFile(suffix=".bmp", delete=False) as f:
            f.write(data)
        try:
            self.assertTrue(any("top-down" in p for p in picture_checks.header_faults(f.name)))
        finally:
            os.unlink(f.name)

    def test_bmp_round_trip(self):
        px = [0x123456, 0xABCDEF, 0x000001, 0xFFFFFF, 0x00FF00, 0x808080]
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "p.bmp")
            image_io.write_bmp(path, 3, 2, px)
            self.assertEqual(image_io.read_bmp(path), (3, 2, px))
            self.assertEqual(picture_checks.header_faults(path), [])

    def test_empty_used_cell_is_reported(self):
        pic = Picture("s.bmp", (8, 4), CORNER_KEY, lambda: None, (4, 4), [(0, 0), (1, 0)])
        bg = 0xFF00FF
        px = [bg] * 32
        for y in range(4):
            for x in range(4):
                px[y * 8 + x] = 0x336699 if (x, y) != (0, 0) else bg
        faults = picture_checks.cell_faults(pic, 8, 4, px)
        self.assertEqual(len(faults), 1)   # cell (0, 0) shows 15 pixels, cell (1, 0) none
        self.assertIn("cell (1, 0)", faults[0])


class PassageTest(unittest.TestCase):
    def test_wide_opening_is_a_walkable_passage(self):
        w = fake_world()
        open_vertical(w, 96, range(30, 42))
        found, narrow = find_passages(w)
        self.assertEqual([(p.first, p.last) for p in found], [(30, 41)])
        self.assertEqual(narrow, [])
        for room in ((0, 0), (1, 0)):
            landing, problem = walk_through(w, found[0], room)
            self.assertIsNone(problem, problem)

    def test_narrow_opening_is_reported(self):
        w = fake_world()
        open_vertical(w, 96, range(30, 36))
        found, narrow = find_passages(w)
        self.assertEqual(found, [])
        self.assertEqual([(p.first, p.last) for p in narrow], [(30, 35)])

    def test_wall_just_past_the_border_blocks_the_walk(self):
        w = fake_world()
        open_vertical(w, 96, range(30, 42))
        for r in range(20, 52):
            w.attr[r][99] = 1           # right behind the opening, inside room (1, 0)
        found, _ = find_passages(w)
        self.assertEqual(found, [])     # 4 free cells are needed on each side
        for r in range(20, 52):
            w.attr[r][99] = 0
            w.attr[r][104] = 1          # a wall where she lands after the room change
        found, _ = find_passages(w)
        _, problem = walk_through(w, found[0], (0, 0))
        self.assertIsNotNone(problem)


class WalkerTest(unittest.TestCase):
    def test_room_change_to_the_right_lands_past_the_left_edge(self):
        w = Walker(fake_world(), (0, 0), 737.0, 200.0)
        self.assertEqual(w.room_change(), (1, 0))
        self.assertAlmostEqual(w.x, 737.0 - 737.0 * 61 / 60, places=3)

    def test_room_change_upward_lands_at_508(self):
        w = Walker(fake_world(), (0, 1), 300.0, -37.0)
        self.assertEqual(w.room_change(), (0, 0))
        self.assertAlmostEqual(w.y, 508.0, places=3)

    def test_no_room_change_at_the_world_edge(self):
        w = Walker(fake_world(), (0, 0), -40.0, 200.0)
        self.assertIsNone(w.room_change())

    def test_wall_stops_walking(self):
        world = fake_world()
        for r in range(MAP_H):
            world.attr[r][30] = 1       # a wall at world x 240..247
        w = Walker(world, (0, 0), 100.0, 200.0)
        for _ in range(300):
            w.step(1, 0)
        self.assertLessEqual(w.x + 72 - 16, 241.0)   # feet stop at the wall


class MarkerTest(unittest.TestCase):
    def start_room_world(self):
        w = fake_world()
        w.markers[20][40] = 1
        for code, c in ((2, 34), (3, 46), (4, 40)):
            w.markers[24][c] = code
        for code, (c, r) in zip((5, 6, 7, 8), ((130, 30), (140, 30), (150, 30), (160, 30))):
            w.markers[r][c] = code
        return w

    def test_valid_start_room_passes(self):
        self.assertEqual(world_checks.marker_faults(self.start_room_world()), [])

    def test_faults_in_the_start_room(self):
        cases = [
            ("enemy in the start room", lambda w: w.markers[40].__setitem__(40, 5), "in the start room"),
            ("damenzu too far away", lambda w: (w.markers[24].__setitem__(46, 0), w.markers[60].__setitem__(80, 3)),
             "from the princess"),
            ("second princess", lambda w: w.markers[50].__setitem__(20, 1), "2 princess markers"),
            ("kind missing", lambda w: w.markers[30].__setitem__(160, 0), "no sentry"),
            ("enemy in a wall", lambda w: w.attr[33].__setitem__(132, 1), "blocked ground"),
        ]
        for name, breaks, message in cases:
            w = self.start_room_world()
            breaks(w)
            with self.subTest(name):
                self.assertTrue(any(message in f for f in world_checks.marker_faults(w)),
                                world_checks.marker_faults(w))

    def test_arena_must_be_open(self):
        w = fake_world()
        for r in range(144, 216):
            for c in range(192, 288):
                w.attr[r][c] = 0 if 0 < r < 215 and c < 287 else 1
        self.assertEqual(world_checks.arena_faults(w), [])
        w.attr[200][250] = 1
        self.assertEqual(len(world_checks.arena_faults(w)), 1)
        w.attr[200][250] = 0
        w.markers[190][250] = 5
        self.assertEqual(len(world_checks.arena_faults(w)), 1)


if __name__ == "__main__":
    unittest.main()
