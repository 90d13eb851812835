"""Finds the passages between rooms in the attribute map and proves each one walkable."""
from tools.world.walk_sim import Walker, reachable
from tools.world.world_source import ROOM_CELLS_X, ROOM_CELLS_Y, ROOMS

MIN_WIDTH = 10
DEPTH = 4          # cells that must be free on each side of the border


class Passage:
    def __init__(self, a, b, vertical, first, last):
        self.a, self.b = a, b                  # rooms: a left of / above b
        self.vertical = vertical               # True: on a vertical border (rooms side by side)
        self.first, self.last = first, last    # cell rows (vertical) or columns (horizontal)

    @property
    def width(self):
        return self.last - self.first + 1

    def describe(self):
        if self.vertical:
            return (f"rooms {self.a}-{self.b}, border at cell column {96 * self.b[0]}, "
                    f"cell rows {self.first}..{self.last}")
        return (f"rooms {self.a}-{self.b}, border at cell row {72 * self.b[1]}, "
                f"cell columns {self.first}..{self.last}")

    def approach(self, room):
        """Sprite position (screen) in `room`, 64 px before the border, centred on the passage."""
        mid = (self.first + self.last + 1) * 4          # world pixel along the border
        cx, cy = room[0] * 768, room[1] * 576
        if self.vertical:
            border = 768 * self.b[0]
            feet_x = border - 64 if room == self.a else border + 64
            return feet_x - cx + 16 - 48, mid - cy + 12 - 60
        border = 576 * self.b[1]
        feet_y = border - 64 if room == self.a else border + 64
        return mid - cx + 16 - 48, feet_y - cy + 12 - 60

    def direction(self, room):
        """Arrow keys that cross the border from `room`."""
        sign = 1 if room == self.a else -1
        return (sign, 0) if self.vertical else (0, sign)


def _runs(flags, offset):
    runs, start = [], None
    for k, ok in enumerate(flags + [False]):
        if ok and start is None:
            start = k
        elif not ok and start is not None:
            runs.append((offset + start, offset + k - 1))
            start = None
    return runs


def find_passages(world):
    """All openings across room borders: (passages, openings narrower than MIN_WIDTH)."""
    found, narrow = [], []
    for j in range(ROOMS):
        for i in range(ROOMS - 1):
            b = ROOM_CELLS_X * (i + 1)
            rows = range(ROOM_CELLS_Y * j, ROOM_CELLS_Y * (j + 1))
            flags = [all(not world.blocked(c, r) for c in range(b - DEPTH, b + DEPTH)) for r in rows]
            for first, last in _runs(flags, rows.start):
                (found if last - first + 1 >= MIN_WIDTH else narrow).append(
                    Passage((i, j), (i + 1, j), True, first, last))
    for i in range(ROOMS):
        for j in range(ROOMS - 1):
            b = ROOM_CELLS_Y * (j + 1)
            cols = range(ROOM_CELLS_X * i, ROOM_CELLS_X * (i + 1))
            flags = [all(not world.blocked(c, r) for r in range(b - DEPTH, b + DEPTH)) for c in cols]
            for first, last in _runs(flags, cols.start):
                (found if last - first + 1 >= MIN_WIDTH else narrow).append(
                    Passage((i, j), (i, j + 1), False, first, last))
    return found, narrow


def walk_through(world, passage, room):
    """Walks straight across from `room`; returns (landing position, problem or None)."""
    x, y = passage.approach(room)
    w = Walker(world, room, x, y)
    dx, dy = passage.direction(room)
    for _ in range(400):
        if w.step(dx, dy) is not None:
            break
    else:
        return None, f"from room {room}: stuck at screen ({w.x:.0f}, {w.y:.0f}) before the room change"
    landing = (w.x, w.y)
    sx, sy = w.x, w.y
    for _ in range(40):
        w.step(dx, dy)
    moved = abs(w.x - sx) + abs(w.y - sy)
    if moved < 48:
        return landing, f"from room {room}: after the room change she moved only {moved:.0f} px onward"
    return landing, None


def near(positions, p, step=4):
    px, py = int(round(p[0] / step)) * step, int(round(p[1] / step)) * step
    return any((px + dx, py + dy) in positions for dx in (-step, 0, step) for dy in (-step, 0, step))


def room_connections(world, passages, start_room, start_pos):
    """Which passages can be reached on foot from the start: returns (reached rooms, problems)."""
    problems = []
    landings = {}
    for p in passages:
        for room in (p.a, p.b):
            landing, problem = walk_through(world, p, room)
            if problem:
                problems.append(f"passage {p.describe()}: {problem}")
            else:
                other = p.b if room == p.a else p.a
                landings.setdefault(other, []).append((landing, p))
    reached_rooms, reached_passages = {start_room}, set()
    todo = [(start_room, start_pos)]
    done = set()
    while todo:
        room, pos = todo.pop()
        key = (room, int(pos[0]), int(pos[1]))
        if key in done:
            continue
        done.add(key)
        area = reachable(world, room, [pos])
        for p in passages:
            if room not in (p.a, p.b) or (id(p), room) in reached_passages:
                continue
            if near(area, p.approach(room)):
                reached_passages.add((id(p), room))
                other = p.b if room == p.a else p.a
                for landing, lp in landings.get(other, []):
                    if lp is p:
                        reached_rooms.add(other)
                        todo.append((other, landing))
    for p in passages:
        for room in (p.a, p.b):
            if room in reached_rooms and (id(p), room) not in reached_passages:
                problems.append(f"passage {p.describe()}: no open ground leads to it inside room {room}")
    return reached_rooms, problems
