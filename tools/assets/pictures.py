"""Every picture the game loads: file name, size, colour key, cell grid, and how it is made."""
from tools.assets import sheet_damenzu
from tools.assets import sheet_dragon
from tools.assets import sheet_effects
from tools.assets import sheet_enemies
from tools.assets import sheet_frame
from tools.assets import sheet_princess

BLACK_KEY, CORNER_KEY = "black", "top-left"


class Picture:
    def __init__(self, name, size, key, build, cell=None, used=None, parts=None):
        self.name, self.size, self.key, self.build = name, size, key, build
        self.cell = cell or size
        self.used = used    # cells (column, row) that must show something; None: the whole picture
        # (count, part, assemble) for a picture drawn in parts: assemble([part(0), part(1), …])
        # draws the same picture as build().
        self.parts = parts


def _grid(cols, rows):
    return [(c, r) for r in range(rows) for c in cols]


PRINCESS_CELLS = [(c, r) for r in range(8) for c in (0, 1, 2, 3, 4, 5, 6, 7, 8, 11)] + [(c, 8) for c in range(6)]
DAMENZU_CELLS = _grid(range(13), 4) + [(c, r) for r in (4, 5) for c in range(8)]
WALKER_CELLS = _grid(range(7), 4) + [(c, 4) for c in range(5)]

PICTURES = [
    Picture("BMP/en.BMP", (16, 16), BLACK_KEY, sheet_effects.unused_dot),
    Picture("BMP/en1.BMP", (16, 16), BLACK_KEY, sheet_effects.unused_dot),
    Picture("BMP/m_cp.bmp", None, BLACK_KEY, None, cell=(8, 8)),          # made by the world compiler
    Picture("BMP/boss01/dragon_fireball.BMP", (56, 56), BLACK_KEY, sheet_effects.fireball),
    Picture("BMP/waku.BMP", (800, 600), BLACK_KEY, sheet_frame.build),
    Picture("BMP/kake.bmp", (48, 16), BLACK_KEY, sheet_effects.shadow),
    Picture("BMP/item.bmp", (96, 48), BLACK_KEY, sheet_effects.items, (48, 48), [(0, 0), (1, 0)]),
    Picture("BMP/biribiri.bmp", (250, 250), BLACK_KEY, sheet_effects.shock_field),
    Picture("BMP/g_a1.bmp", (48, 32), BLACK_KEY, lambda: sheet_effects.burst(48, 32)),
    Picture("BMP/g_a2.bmp", (32, 48), BLACK_KEY, lambda: sheet_effects.burst(32, 48)),
    Picture("BMP/Ya.bmp", (48, 12), BLACK_KEY, sheet_effects.arrows, (12, 12), _grid(range(4), 1)),
    Picture("BMP/atya.bmp", (240, 240), BLACK_KEY, sheet_enemies.build_archer, (48, 48),
            _grid(range(5), 4) + [(0, 4), (1, 4)]),
    Picture("BMP/tate1.bmp", (96, 240), BLACK_KEY, sheet_enemies.build_sentry, (48, 48),
            [(0, 0), (1, 0), (0, 4), (1, 4)]),
    Picture("BMP/enemy00_00.bmp", (336, 240), CORNER_KEY, lambda: sheet_enemies.build_walker(sheet_enemies.brawler),
            (48, 48), WALKER_CELLS),
    Picture("BMP/enemy00_01.bmp", (336, 240), CORNER_KEY, lambda: sheet_enemies.build_walker(sheet_enemies.prowler),
            (48, 48), WALKER_CELLS),
    Picture("BMP/boss01/sakebi.bmp", (160, 80), CORNER_KEY, sheet_effects.roar),
    Picture("BMP/boss01/d_kage.bmp", (260, 80), CORNER_KEY, sheet_effects.dragon_shadow),
    Picture("BMP/boss01/dragon_head.bmp", (540, 500), CORNER_KEY, sheet_dragon.build_head, (180, 250),
            _grid(range(3), 2)),
] + [
    Picture(f"BMP/boss01/dragon_haba0{n}.bmp", (600, 250), CORNER_KEY, lambda n=n: sheet_dragon.build_body(n))
    for n in range(5)
] + [
    Picture("BMP/princess.bmp", (1152, 864), CORNER_KEY, sheet_princess.build, (96, 96), PRINCESS_CELLS,
            parts=(sheet_princess.PARTS, sheet_princess.build_part, sheet_princess.assemble)),
] + [
    Picture(f"BMP/damenzu_0{k}.bmp", (728, 336), CORNER_KEY, lambda k=k: sheet_damenzu.build_sheet(k), (56, 56),
            DAMENZU_CELLS)
    for k in range(3)
] + [
    Picture("BMP/damenzu_ef00.bmp", (448, 112), CORNER_KEY, sheet_damenzu.build_effect, (56, 56),
            [(c, r) for r in range(2) for c in range(8)]),
]

# Cells that must differ from each other so a player can read facing and action.
DISTINCT_CELLS = {
    "BMP/princess.bmp": [[(0, r) for r in range(8)], [(c, 0) for c in (0, 2, 3, 6, 7, 8, 11)]],
    "BMP/enemy00_00.bmp": [[(0, r) for r in range(4)], [(c, 0) for c in range(7)]],
    "BMP/enemy00_01.bmp": [[(0, r) for r in range(4)], [(c, 0) for c in range(7)]],
    "BMP/atya.bmp": [[(0, r) for r in range(4)], [(c, 0) for c in range(5)]],
    "BMP/damenzu_00.bmp": [[(0, r) for r in range(4)], [(c, 0) for c in (0, 2, 6, 8, 9, 11)],
                           [(c, 4) for c in range(8)]],
    "BMP/damenzu_01.bmp": [[(0, r) for r in range(4)], [(c, 4) for c in range(8)]],
    "BMP/damenzu_02.bmp": [[(0, r) for r in range(4)], [(c, 4) for c in range(8)]],
    "BMP/boss01/dragon_head.bmp": [[(c, 0) for c in range(3)], [(0, 0), (0, 1)]],
}
DISTINCT_PICTURES = [[f"BMP/boss01/dragon_haba0{n}.bmp" for n in range(5)],
                     [f"BMP/damenzu_0{k}.bmp" for k in range(3)],
                     ["BMP/enemy00_00.bmp", "BMP/enemy00_01.bmp"]]
