"""The shipped game links no part of the engine's showcase: none of the symbols the showcase's
library defines is in the game, while the showcase's own program holds every one of them (so the
check finds a showcase wherever one is linked).

Usage: game_without_showcase_test.py SHOWCASE_LIBRARY GAME SHOWCASE_PROGRAM"""
import subprocess
import sys
import unittest

# Strong definitions only: code, data, read-only data, zeroed data. A weak symbol (an inline
# function, a template) may be defined by the game as well.
DEFINED = set("TDBRGS")


def defined_symbols(path):
    """The mangled names of the external symbols `path` (an archive or a program) defines."""
    out = subprocess.run(["nm", "--extern-only", "--defined-only", path], check=True,
                         capture_output=True, text=True).stdout
    symbols = set()
    for line in out.splitlines():
        fields = line.split()
        if len(fields) == 3 and fields[1] in DEFINED:
            symbols.add(fields[2])
    return symbols


class GameWithoutShowcase(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        library, game, program = sys.argv[1:4]
        cls.showcase = defined_symbols(library)
        cls.game = defined_symbols(game)
        cls.program = defined_symbols(program)

    def test_the_showcase_library_defines_its_scene_list(self):
        self.assertIn("showcaseScenes", self.showcase)
        self.assertIn("showcaseProgram", self.showcase)

    def test_the_showcase_program_holds_the_whole_library(self):
        self.assertEqual(sorted(self.showcase - self.program), [])

    def test_the_game_holds_none_of_it(self):
        self.assertEqual(sorted(self.showcase & self.game), [])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
