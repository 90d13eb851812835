"""The suggested walk from the princess's start to the boss room, and its proof by walking it.

assets/world/route.txt lists waypoints "COL ROW X Y": the princess's sprite position on the
screen of room (COL, ROW). She walks to each in turn holding the arrows that point at it
(both while both axes differ, then one); crossing a room border changes the room.
"""
import os

from tools.world.walk_sim import Walker

DEFAULT_ROUTE = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                              "..", "..", "assets", "world", "route.txt"))


def load_route(path):
    points = []
    with open(path) as f:
        for n, line in enumerate(f, 1):
            line = line.split(";")[0].strip()
            if line:
                col, row, x, y = (int(v) for v in line.split())
                points.append(((col, row), x, y, n))
    return points


def check_route(world, path=None):
    path = path or DEFAULT_ROUTE
    if not os.path.isfile(path):
        return [f"route file {path} is missing"]
    points = load_route(path)
    if not points:
        return ["the route is empty"]
    (room, x, y, _), rest = points[0], points[1:]
    start = [(c, r) for r in range(len(world.markers)) for c in range(len(world.markers[0]))
             if world.markers[r][c] == 1]
    if start:
        c, r = start[0]
        sx, sy = 8 * c - 24 - 768 * room[0], 8 * r - 24 - 576 * room[1]
        if (room != (world.stage[0], world.stage[1])) or abs(sx - x) > 1 or abs(sy - y) > 1:
            return [f"the route starts at room {room} ({x}, {y}), the princess at ({sx}, {sy})"]
    w = Walker(world, room, x, y)
    for target_room, tx, ty, line in rest:
        for _ in range(4):               # a leg may cross one border before its target
            if w.room == target_room:
                break
            crossed = w.walk_to(tx + 768 * (target_room[0] - w.room[0]), ty + 576 * (target_room[1] - w.room[1]))
            if crossed is None:
                return [f"route line {line}: stuck at room {w.room} ({w.x:.0f}, {w.y:.0f}) heading for room "
                        f"{target_room} ({tx}, {ty})"]
        if w.room != target_room or w.walk_to(tx, ty) is None:
            return [f"route line {line}: stuck at room {w.room} ({w.x:.0f}, {w.y:.0f}) heading for ({tx}, {ty})"]
    boss = (world.stage[2], world.stage[2])
    if w.room != boss:
        return [f"the route ends in room {w.room}, not in the boss room {boss}"]
    return []
