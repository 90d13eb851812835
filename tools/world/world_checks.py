"""Rules the four world files must keep: shapes, markers, the start room, the arena, passages."""
import math
import os

from tools.world.passages import find_passages, room_connections
from tools.world.route import check_route
from tools.world.world_files import WorldFileError, WorldFiles
from tools.world.world_source import MAP_H, MAP_W, ROOM_CELLS_X, ROOM_CELLS_Y, ROOMS

ENEMY_KINDS = {5: "brawler", 6: "archer", 7: "prowler", 8: "sentry"}
MAX_PER_KIND = 100
COMPANION_REACH = 150
ARENA_TOP = 190


def room_of_cell(c, r):
    return c // ROOM_CELLS_X, r // ROOM_CELLS_Y


def marker_cells(world, code):
    return [(c, r) for r in range(MAP_H) for c in range(MAP_W) if world.markers[r][c] == code]


def _box_free(world, x0, y0, w, h):
    """All cells under the world-pixel box are free."""
    return all(not world.blocked(c, r) for r in range(y0 // 8, (y0 + h - 1) // 8 + 1)
               for c in range(x0 // 8, (x0 + w - 1) // 8 + 1))


def marker_faults(world):
    faults = []
    values = {v for row in world.markers for v in row}
    if values - set(range(9)):
        faults.append(f"map01_teki.txt: unknown marker codes {sorted(values - set(range(9)))}")
    start = (world.stage[0], world.stage[1])
    for code, kind in ENEMY_KINDS.items():
        cells = marker_cells(world, code)
        if not cells:
            faults.append(f"no {kind} (marker {code}) anywhere")
        if len(cells) > MAX_PER_KIND:
            faults.append(f"{len(cells)} {kind}s: the game has room for {MAX_PER_KIND}")
        for c, r in cells:
            if room_of_cell(c, r) == start:
                faults.append(f"{kind} at cell ({c}, {r}) in the start room")
            if not _box_free(world, 8 * c + 4, 8 * r + 24, 40, 20):
                faults.append(f"{kind} at cell ({c}, {r}) stands on blocked ground")
    names = {1: "princess", 2: "damenzu 0", 3: "damenzu 1", 4: "damenzu 2"}
    centres = {}
    for code, name in names.items():
        cells = marker_cells(world, code)
        if len(cells) != 1:
            faults.append(f"{len(cells)} {name} markers, expected exactly one")
            continue
        c, r = cells[0]
        if room_of_cell(c, r) != start:
            faults.append(f"{name} marker at cell ({c}, {r}) lies outside the start room {start}")
        if code == 1:
            centres[code] = (8 * c + 24, 8 * r + 24)
            if not _box_free(world, 8 * c, 8 * r + 24, 48, 24):
                faults.append(f"the princess starts on blocked ground at cell ({c}, {r})")
        else:
            centres[code] = (8 * c + 28, 8 * r + 28)
            if not _box_free(world, 8 * c + 8, 8 * r + 32, 48, 24):
                faults.append(f"{name} starts on blocked ground at cell ({c}, {r})")
    if 1 in centres:
        for code in (2, 3, 4):
            if code in centres:
                d = math.dist(centres[1], centres[code])
                if d > COMPANION_REACH:
                    faults.append(f"{names[code]} starts {d:.0f} px from the princess (at most {COMPANION_REACH})")
    return faults


def arena_faults(world):
    b = world.stage[2]
    if not 0 <= b < ROOMS:
        return [f"stagedata.txt: boss room {b} is not 0..{ROOMS - 1}"]
    faults = []
    top = 576 * b + ARENA_TOP
    blocked = []
    for r in range(ROOM_CELLS_Y * b, ROOM_CELLS_Y * (b + 1)):
        if 8 * r + 7 < top:
            continue
        for c in range(ROOM_CELLS_X * b, ROOM_CELLS_X * (b + 1)):
            on_edge = r in (0, MAP_H - 1) or c in (0, MAP_W - 1)
            if world.attr[r][c] and not on_edge:
                blocked.append((c, r))
            if world.markers[r][c] in ENEMY_KINDS:
                faults.append(f"enemy marker at cell ({c}, {r}) in the dragon's arena")
    if blocked:
        faults.append(f"{len(blocked)} blocked cells in the dragon's arena (below world y {top}), "
                      f"e.g. cell {blocked[0]}")
    return faults


def border_faults(world):
    open_cells = [(c, r) for r in range(MAP_H) for c in range(MAP_W)
                  if (r in (0, MAP_H - 1) or c in (0, MAP_W - 1)) and world.attr[r][c] == 0]
    if open_cells:
        return [f"{len(open_cells)} free cells on the world's outer border, e.g. cell {open_cells[0]}"]
    return []


def tile_faults(world, assets_dir):
    path = os.path.join(assets_dir, "BMP", "m_cp.bmp")
    if not os.path.isfile(path):
        return []
    with open(path, "rb") as f:
        head = f.read(26)
    width, height = int.from_bytes(head[18:22], "little", signed=True), int.from_bytes(head[22:26], "little", signed=True)
    count = (width // 8) * (abs(height) // 8)
    bad = [(c, r) for r in range(MAP_H) for c in range(MAP_W) if not 0 <= world.tiles[r][c] < count]
    if bad:
        return [f"{len(bad)} tile numbers outside the {count} tiles of m_cp.bmp, e.g. at cell {bad[0]}"]
    return []


def stage_faults(world):
    faults = []
    col, row, boss, extra = world.stage
    if not (0 <= col < ROOMS and 0 <= row < ROOMS):
        faults.append(f"stagedata.txt: start room ({col}, {row}) lies outside the 3 x 3 rooms")
    if extra != 0:
        faults.append(f"stagedata.txt: fourth value is {extra}, expected 0")
    if (col, row) == (boss, boss):
        faults.append("stagedata.txt: the princess starts in the boss room")
    return faults


def passage_faults(world):
    passages, narrow = find_passages(world)
    faults = [f"opening {p.describe()} is only {p.width} cells wide (at least 10)" for p in narrow]
    starts = marker_cells(world, 1)
    if len(starts) != 1:
        return faults, passages
    c, r = starts[0]
    start_room = (world.stage[0], world.stage[1])
    pos = (8 * c - 24 - 768 * start_room[0], 8 * r - 24 - 576 * start_room[1])
    reached, problems = room_connections(world, passages, start_room, pos)
    faults += problems
    boss = (world.stage[2], world.stage[2])
    for i in range(ROOMS):
        for j in range(ROOMS):
            if (i, j) not in reached:
                faults.append(f"room ({i}, {j}) cannot be reached on foot from the start"
                              + (" (it is the boss room)" if (i, j) == boss else ""))
    return faults, passages


def check_world(assets_dir, route_path=None):
    try:
        world = WorldFiles(assets_dir)
    except (OSError, WorldFileError) as e:
        return [f"world files: {e}"]
    faults = stage_faults(world) + marker_faults(world) + arena_faults(world) + border_faults(world)
    faults += tile_faults(world, assets_dir)
    pf, _ = passage_faults(world)
    faults += pf
    faults += check_route(world, route_path)
    return faults
