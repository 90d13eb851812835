"""The princess's walking as the game moves her: feet probes, 100 px/s steps, room changes.

Positions are her sprite's screen position (x, y) in the current room, as the game keeps them.
"""
import math

FRAME = 1.0 / 60.0
WALK_SPEED = 100.0
PROBES = {
    "up": [(28, 48), (36, 48), (44, 48), (52, 48), (60, 48), (68, 48)],
    "down": [(28, 72), (36, 72), (44, 72), (52, 72), (60, 72), (68, 72)],
    "left": [(24, 52), (24, 60), (24, 68)],
    "right": [(72, 52), (72, 60), (72, 68)],
}
# held arrows -> walking angle in degrees (none for contradictory sets)
ANGLES = {(0, -1): 270, (1, 0): 0, (1, -1): 315, (0, 1): 90, (1, 1): 45, (-1, 0): 180,
          (-1, -1): 225, (-1, 1): 135}


def _trunc_div(a, b):
    return int(a / b) if a >= 0 else -int(-a / b)


class Walker:
    def __init__(self, world, room, x, y):
        self.world, self.room = world, room
        self.x, self.y = float(x), float(y)

    @property
    def camera(self):
        return self.room[0] * 768, self.room[1] * 576

    def flags(self):
        cx, cy = self.camera
        x0, y0 = int(self.x + cx - 16), int(self.y + cy - 12)
        out = {}
        for side, probes in PROBES.items():
            out[side] = any(self.world.blocked(_trunc_div(x0 + dx, 8), _trunc_div(y0 + dy, 8)) for dx, dy in probes)
        return out

    def step(self, dx, dy):
        """One frame holding the arrows (dx, dy) in -1..1; returns the room change made, if any."""
        angle = ANGLES.get((dx, dy))
        if angle is not None:
            f = self.flags()
            a = angle * 3.141592 / 180
            c, s = math.cos(a), math.sin(a)
            if (c > 0 and not f["right"]) or (c < 0 and not f["left"]):
                self.x += c * FRAME * WALK_SPEED
            if (s > 0 and not f["down"]) or (s < 0 and not f["up"]):
                self.y += s * FRAME * WALK_SPEED
        return self.room_change()

    def room_change(self):
        """Applies the game's room change when a threshold is passed, as its slide ends."""
        col, row = self.room
        if self.y < -36 and row != 0:
            speed, frames, axis, new = 544 - (self.y + 36), 60, "y", (col, row - 1)
        elif self.y > 540 and row != 2:
            speed, frames, axis, new = -self.y, 60, "y", (col, row + 1)
        elif self.x < -32 and col != 0:
            speed, frames, axis, new = 736 - (self.x + 32), 61, "x", (col - 1, row)
        elif self.x > 736 and col != 2:
            speed, frames, axis, new = -self.x, 61, "x", (col + 1, row)
        else:
            return None
        for _ in range(frames):
            if axis == "x":
                self.x += FRAME * speed
            else:
                self.y += FRAME * speed
        self.room = new
        return new

    def walk_to(self, tx, ty, max_frames=3000, tolerance=1.0):
        """Holds the arrows toward (tx, ty) until there; returns frames used or None if stuck."""
        still = 0
        for frame in range(max_frames):
            dx = 0 if abs(tx - self.x) <= tolerance else (1 if tx > self.x else -1)
            dy = 0 if abs(ty - self.y) <= tolerance else (1 if ty > self.y else -1)
            if dx == 0 and dy == 0:
                return frame
            before = (self.x, self.y, self.room)
            if self.step(dx, dy) is not None:
                return frame + 1
            still = still + 1 if (self.x, self.y, self.room) == before else 0
            if still > 5:
                return None
        return None


def reachable(world, room, starts, step=4):
    """Sprite positions of one room reachable on foot from `starts`, on a grid of `step` px."""
    seen = set()
    frontier = []
    for sx, sy in starts:
        p = (int(round(sx / step)) * step, int(round(sy / step)) * step)
        seen.add(p)
        frontier.append(p)
    w = Walker(world, room, 0, 0)
    while frontier:
        x, y = frontier.pop()
        for dx, dy, side in ((step, 0, "right"), (-step, 0, "left"), (0, step, "down"), (0, -step, "up")):
            nx, ny = x + dx, y + dy
            if (nx, ny) in seen or not (-40 <= nx <= 740 and -40 <= ny <= 545):
                continue
            ok = True
            for k in range(step):      # the game tests before each small move
                w.x, w.y = x + dx * k / step, y + dy * k / step
                if w.flags()[side]:
                    ok = False
                    break
            if ok:
                seen.add((nx, ny))
                frontier.append((nx, ny))
    return seen
