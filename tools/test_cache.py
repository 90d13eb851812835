"""The shared cache of generated files: what a piece of work is made from, when it is made again,
and what is copied into a build tree.

    python3 -m unittest discover -s tools -t . -p 'test_*.py'   (from the repository root)
"""
import os
import shutil
import tempfile
import unittest

from tools import cache as C
from tools.assets import build_assets as B


class SourcesTest(unittest.TestCase):
    def test_a_module_brings_the_tools_modules_it_imports_and_no_others(self):
        files = {os.path.relpath(f, C.REPOSITORY) for f in C.module_sources(["tools.assets.sheet_dragon"])}
        for needed in ("tools/assets/sheet_dragon.py", "tools/assets/sculpt.py", "tools/assets/raster.py",
                       "tools/assets/palette.py"):
            self.assertIn(needed, files)
        for other in ("tools/assets/sheet_princess.py", "tools/assets/pictures.py", "tools/world/terrain_art.py"):
            self.assertNotIn(other, files)

    def test_a_sheet_changed_makes_only_its_own_pictures_again(self):
        def depending_on(module):
            path = C.module_file(module)
            out = []
            for pic in B.PICTURES:
                if pic.build is None:
                    continue
                modules, files = B.picture_sources(pic)
                if path in C.module_sources(modules) + files:
                    out.append(pic.name)
            return out
        self.assertEqual(depending_on("tools.assets.sheet_dragon"),
                         ["BMP/boss01/dragon_head.bmp"] + [f"BMP/boss01/dragon_haba0{n}.bmp" for n in range(5)])
        self.assertEqual(depending_on("tools.assets.sheet_princess"), ["BMP/princess.bmp"])
        self.assertEqual(depending_on("tools.assets.sheet_frame"), ["BMP/waku.BMP"])
        self.assertEqual(len(depending_on("tools.assets.pictures")), 27)   # the list itself: all of them
        world_modules, _ = B.world_sources(B.DEFAULT_WORLD_DIR)
        self.assertNotIn(C.module_file("tools.assets.sheet_dragon"), C.module_sources(world_modules))
        self.assertIn(C.module_file("tools.world.terrain_art"), C.module_sources(world_modules))


class CacheTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="milterra-cache-")
        self.folder = os.path.join(self.dir, "cache")
        self.source = os.path.join(self.dir, "source.txt")
        self.write(self.source, b"one")

    def tearDown(self):
        shutil.rmtree(self.dir)

    def write(self, path, data):
        with open(path, "wb") as f:
            f.write(data)

    def test_work_is_stale_until_made_and_again_when_a_source_or_an_output_changes(self):
        with C.Cache(self.folder) as cache:
            key = cache.key(files=[self.source])
            self.assertTrue(cache.stale("job", key, ["out.txt"]))
            cache.write_atomic("out.txt", b"made")
            cache.made("job", key)
            self.assertFalse(cache.stale("job", key, ["out.txt"]))
        with C.Cache(self.folder) as cache:          # the record outlives the run
            self.assertFalse(cache.stale("job", cache.key(files=[self.source]), ["out.txt"]))
            self.assertNotEqual(cache.key(files=[self.source], extra="other"), key)
        self.write(self.source, b"two")
        C._file_digest.cache_clear()
        with C.Cache(self.folder) as cache:
            self.assertTrue(cache.stale("job", cache.key(files=[self.source]), ["out.txt"]))
        os.remove(os.path.join(self.folder, "out.txt"))
        with C.Cache(self.folder) as cache:
            self.assertTrue(cache.stale("job", key, ["out.txt"]))

    def test_install_copies_what_differs_and_leaves_the_rest(self):
        out = os.path.join(self.dir, "out")
        with C.Cache(self.folder) as cache:
            cache.write_atomic("a/x.bmp", b"x")
            cache.write_atomic("y.txt", b"y")
            self.assertEqual(cache.install(["a/x.bmp", "y.txt"], out), 2)
            self.assertEqual(cache.install(["a/x.bmp", "y.txt"], out), 0)
            cache.write_atomic("y.txt", b"y, made again")
            self.assertEqual(cache.install(["a/x.bmp", "y.txt"], out), 1)
        with open(os.path.join(out, "y.txt"), "rb") as f:
            self.assertEqual(f.read(), b"y, made again")
        self.assertEqual(sorted(os.listdir(out)), ["a", "y.txt"])   # no partial files left behind


if __name__ == "__main__":
    unittest.main()
