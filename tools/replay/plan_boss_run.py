#!/usr/bin/env python3
"""Plans a replay script that plays the bundled world from the start to the dragon.

The game is deterministic under the headless runner, so the plan is made in closed loop: run the
script so far, look at the last traced frame, choose the keys for the next few frames, append them,
and run again. The result is a plain input script for milterra-replay.

    python3 -m tools.replay.plan_boss_run --runner build/out/milterra-replay \
        --world build/out --route assets/world/route.txt --out tests/replay/boss_run.input
"""
import argparse
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile

STEP = 12          # frames between decisions
HITS_WANTED = 1    # counted hits on the dragon
AFTER_BOSS = 3900  # frames to keep playing once the dragon has started: all eight attacks
ARROWS = ("LEFT", "RIGHT", "UP", "DOWN")


class Planner:
    def __init__(self, runner, world, route):
        self.dir = tempfile.mkdtemp(prefix="milterra-plan-")
        # A private copy of the runner and the pictures beside it: a rebuild meanwhile changes nothing.
        runner = os.path.abspath(runner)
        shutil.copytree(os.path.join(os.path.dirname(runner), "BMP"), os.path.join(self.dir, "BMP"))
        self.runner = os.path.join(self.dir, os.path.basename(runner))
        shutil.copy(runner, self.runner)
        for name in ("stagedata.txt", "map01_data.txt", "map01_zk.txt", "map01_teki.txt"):
            shutil.copy(os.path.join(world, name), self.dir)
        self.route = route
        self.events = []       # (frame, key, down)
        self.held = set()
        self.frame = 0         # frames decided so far
        self.waypoint = 0
        self.boss_started_at = None

    def run(self, frames):
        script = os.path.join(self.dir, "plan.input")
        with open(script, "w") as f:
            f.write(self.script())
        trace = os.path.join(self.dir, "trace.jsonl")
        subprocess.run([self.runner, "--frames", str(frames), "--input", script, "--trace", trace,
                        "--trace-from", str(frames)], cwd=self.dir, check=True, capture_output=True)
        with open(trace) as f:
            return json.loads(f.read().splitlines()[-1])

    def script(self):
        lines = ["# A walk from the princess's start to the dragon, made by tools/replay/plan_boss_run.py."]
        lines += ["%d %s %s" % (f, k, "down" if d else "up") for f, k, d in self.events]
        return "\n".join(lines) + "\n"

    def hold(self, keys):
        """From the next frame on exactly `keys` are down."""
        at = self.frame + 1
        for k in sorted(self.held - keys):
            self.events.append((at, k, False))
        for k in sorted(keys - self.held):
            self.events.append((at, k, True))
        self.held = set(keys)

    def tap(self, key):
        self.events.append((self.frame + 1, key, True))
        self.events.append((self.frame + 2, key, False))

    @staticmethod
    def arrows_towards(px, py, tx, ty, slack=3):
        keys = set()
        if tx > px + slack:
            keys.add("RIGHT")
        elif tx < px - slack:
            keys.add("LEFT")
        if ty > py + slack:
            keys.add("DOWN")
        elif ty < py - slack:
            keys.add("UP")
        return keys

    @staticmethod
    def pace(px, py, tx, ty):
        """Run when far, walk when near; hold the keys about as long as the way takes."""
        distance = max(abs(tx - px), abs(ty - py))
        run = distance > 60
        per_frame = 3.5 if run else 1.1
        frames = int(max(2, min(STEP, distance / per_frame)))
        return run, frames

    def walk_route(self, s):
        p = s["player"]
        if p["inputLocked"]:
            return set()  # sliding into the next room: she passes points without reaching them
        while self.waypoint < len(self.route):
            col, row, x, y = self.route[self.waypoint]
            if (s["roomCol"], s["roomRow"]) != (col, row):
                # Already beyond this point (a room change took her on).
                if self.waypoint + 1 < len(self.route) and self.route[self.waypoint + 1][:2] == (s["roomCol"], s["roomRow"]):
                    self.waypoint += 1
                    continue
                break
            if abs(p["x"] - x) <= 4 and abs(p["y"] - y) <= 4:
                self.waypoint += 1
                continue
            break
        if self.waypoint >= len(self.route):
            return set()
        _, _, x, y = self.route[self.waypoint]
        keys = self.arrows_towards(p["x"], p["y"], x, y)
        run, self.next_step = self.pace(p["x"], p["y"], x, y)
        return keys | {"B"} if keys and run else keys

    def fight(self, s):
        """Under the dragon: bring a resting damenzu into the upward swing and swing."""
        p, d = s["player"], s["dragon"]
        if p["inputLocked"] or p["swinging"]:
            return set()
        box_centre = d["bodyX"] + 275
        ready = [k for k in range(3) if s["damenzuState"][k] in (2, 3)
                 and abs(s["damenzu"][k]["x"] + 28 - box_centre) < 80]
        attack_window = d["phase"] in (2, 3) and not d["hurt"]
        if not ready:
            # Stand under the body's middle: the damenzu come and rest around her.
            keys = self.arrows_towards(p["x"], p["y"], box_centre - 48, 320)
            _, self.next_step = self.pace(p["x"], p["y"], box_centre - 48, 320)
            if not keys and s["damenzuState"] != [2, 2, 2]:
                self.tap("V")
            return keys
        k = ready[0]
        tx = s["damenzu"][k]["x"] + 28 - 36 - 48  # her centre 36 px left of the damenzu's
        keys = self.arrows_towards(p["x"], p["y"], tx, 200, slack=6)
        if keys - {"UP"}:
            _, self.next_step = self.pace(p["x"], p["y"], tx, p["y"])
            return keys
        if attack_window:
            if p["direction"] != 2 or p["keyUp"] != 3:
                return {"UP"}
            self.tap("C")
        return {"UP"} if p["direction"] != 2 else set()

    def plan(self):
        hits = 0
        while True:
            self.next_step = STEP
            s = self.run(self.frame) if self.frame else None
            if s is None:
                keys = set()
            elif s["player"]["hp"] < 1:
                sys.exit("the princess was defeated at frame %d; adjust the route" % self.frame)
            elif not s["bossActive"]:
                keys = self.walk_route(s)
            else:
                if self.boss_started_at is None:
                    self.boss_started_at = self.frame
                hits = 12 - s["dragon"]["hp"]
                if hits >= HITS_WANTED:
                    keys = set()
                else:
                    keys = self.fight(s)
                if self.frame - self.boss_started_at >= AFTER_BOSS and hits >= HITS_WANTED:
                    self.hold(set())
                    return self.frame, hits
            self.hold(keys)
            self.frame += self.next_step
            if self.frame > 20000:
                sys.exit("no boss run within 20000 frames (waypoint %d)" % self.waypoint)


def read_route(path):
    route = []
    with open(path) as f:
        for line in f:
            line = line.split(";")[0].split()
            if len(line) == 4:
                route.append(tuple(int(v) for v in line))
    return route


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runner", required=True)
    parser.add_argument("--world", required=True, help="folder with the four world files")
    parser.add_argument("--route", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    planner = Planner(args.runner, args.world, read_route(args.route))
    frames, hits = planner.plan()
    with open(args.out, "w") as f:
        f.write(planner.script())
    print("planned %d frames, %d hit(s) on the dragon, %d events -> %s" % (frames, hits, len(planner.events), args.out))


if __name__ == "__main__":
    main()
