"""The page and the native window side by side, both idle on the castle garden, for MINUTES
minutes (default 10), with a row a minute: the memory of the page's renderer (its resident set
from /proc, and the JS heap after a collection), the frames a second of the page and of the
window, the longest gap between two of the page's frames, and the CPU the renderer, the whole
browser and the native game take (as shares of one core).

    tests/e2e/with_xvfb.sh env MILTERRA_WEB_PAGE=build-web/page MILTERRA_OUT=build/out \\
        python3 -m tests.web.measure_long [MINUTES] [SECONDS_A_ROW]

The page's frames are the presents the page counts (milterra.frames), watched by a script put into
the page before its own, so that any build of the page can be measured. The window's
frames are counted by the game itself: it records the session (--record), and a key that the
game does not use is pressed at every row; the recording names the frame before which each
press arrived.
"""
import os
import re
import subprocess
import sys
import tempfile
import time

from tests.web.browser import Page, Server, js_heap

PAGE = os.environ["MILTERRA_WEB_PAGE"]
OUT = os.path.abspath(os.environ["MILTERRA_OUT"])
MARK = "a"  # the key pressed at every row: the game reads no A
TICK = os.sysconf("SC_CLK_TCK")

# The page counts the frames the program presents in milterra.frames: the count is watched as it
# is set, for the gaps between frames.
WATCH_FRAMES = """(() => {
  const watch = window.frameWatch = { frames: 0, last: null, longest: 0 };
  let state;
  Object.defineProperty(window, 'milterra', { configurable: true, get: () => state, set(v) {
    state = v;
    Object.defineProperty(state, 'frames', { get: () => watch.frames, set(n) {
      const now = performance.now();
      if (watch.last !== null && now - watch.last > watch.longest)
        watch.longest = now - watch.last;
      watch.last = now;
      watch.frames = n;
    } });
  } });
})();"""
# Frames so far, the page's clock, and the longest gap since the last reading (which starts anew).
READ_FRAMES = """(() => {
  const w = window.frameWatch, longest = w.longest;
  w.longest = 0;
  return [w.frames, performance.now(), longest];
})()"""


def cpu_seconds(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
    except OSError:
        return None
    return (int(fields[11]) + int(fields[12])) / TICK  # utime, stime


def resident_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def descendants(root):
    """Process ids under `root` (itself included), with their command lines."""
    parents = {}
    for name in os.listdir("/proc"):
        if name.isdigit():
            try:
                with open(f"/proc/{name}/stat") as f:
                    parents[int(name)] = int(f.read().rsplit(")", 1)[1].split()[1])
            except OSError:
                pass
    found, todo = {}, [root]
    while todo:
        pid = todo.pop()
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                found[pid] = f.read().replace(b"\0", b" ").decode(errors="replace")
        except OSError:
            continue
        todo += [child for child, parent in parents.items() if parent == pid]
    return found


def browser_cpu(root):
    """CPU seconds of every process of the browser, by process id."""
    return {pid: cpu_seconds(pid) for pid in descendants(root)}


def used(before, after):
    """CPU seconds spent between two readings of browser_cpu, by the processes in both."""
    return sum(after[p] - before[p] for p in after if p in before and
               after[p] is not None and before[p] is not None)


class NativeGame:
    """The game in its window on $DISPLAY, recording its session."""

    def __init__(self, work):
        self.recording = os.path.join(work, "session.txt")
        self.process = subprocess.Popen([os.path.join(OUT, "milterra"), "--record",
                                         self.recording], cwd=OUT, stderr=subprocess.DEVNULL)
        self.window = None
        end = time.monotonic() + 30
        while not self.window and time.monotonic() < end:
            found = subprocess.run(["xdotool", "search", "--pid", str(self.process.pid),
                                    "--name", "ミルテラ"], capture_output=True, text=True)
            self.window = found.stdout.split()[0] if found.stdout.split() else None
            time.sleep(0.1)
        if not self.window:
            self.process.kill()
            raise RuntimeError("the game's window did not appear")
        subprocess.run(["xdotool", "windowfocus", "--sync", self.window], check=True)

    def mark(self):
        subprocess.run(["xdotool", "key", MARK], check=True)

    def end(self):
        """Ends the game with Esc; the frames before which the marks arrived."""
        subprocess.run(["xdotool", "key", "Escape"], check=True)
        try:
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        with open(self.recording) as f:
            return [int(m.group(1)) for m in re.finditer(rf"^(\d+) {MARK.upper()} down$", f.read(),
                                                         re.M)]


def renderer_of(browser):
    """The renderer that holds the page: the largest of the browser's renderers."""
    renderers = [pid for pid, line in descendants(browser).items() if "--type=renderer" in line]
    return max(renderers, key=resident_mb)


def main():
    minutes = int(sys.argv[1]) if len(sys.argv) > 1 else 10
    row_seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 60.0
    work = tempfile.mkdtemp(prefix="milterra-measure-")
    server = Server(PAGE)
    page = Page(server.url(), before_load=WATCH_FRAMES)
    game = None
    try:
        if not page.wait_for("window.frameWatch && frameWatch.frames >= 30", 60):
            raise RuntimeError("the page shows no frames")
        game = NativeGame(work)
        time.sleep(5)  # both past their start-up
        renderer = renderer_of(page.process.pid)
        samples = []
        for row in range(minutes + 1):
            if row:
                time.sleep(max(0.0, samples[0]["at"] + row * row_seconds - time.monotonic()))
            at = time.monotonic()
            game.mark()
            sample = {"at": at, "native_cpu": cpu_seconds(game.process.pid),
                      "renderer_cpu": cpu_seconds(renderer), "browser": browser_cpu(
                          page.process.pid), "rss": resident_mb(renderer)}
            sample["frames"], sample["page_ms"], sample["gap"] = page.evaluate(READ_FRAMES)
            sample["heap"] = js_heap(page) / 2**20
            samples.append(sample)
            print(f"row {row}: {sample['frames']} page frames, RSS {sample['rss']:.1f} MB",
                  file=sys.stderr, flush=True)
        marks = game.end()
        game = None
    finally:
        if game:
            game.process.kill()
            game.process.wait()
        page.close()
        server.close()
    if len(marks) != len(samples):
        raise RuntimeError(f"{len(marks)} marks in the recording for {len(samples)} rows")
    report(samples, marks, row_seconds)


def report(samples, marks, row_seconds):
    print(f"| minute | renderer RSS MB | JS heap MB | page frames/s | native frames/s | "
          f"page longest gap ms | renderer CPU % | browser CPU % | native CPU % |")
    print("|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
    rows = []
    for n in range(1, len(samples)):
        a, b = samples[n - 1], samples[n]
        wall = b["at"] - a["at"]
        row = {"rss": b["rss"], "heap": b["heap"],
               "page_fps": (b["frames"] - a["frames"]) * 1000 / (b["page_ms"] - a["page_ms"]),
               "native_fps": (marks[n] - marks[n - 1]) / wall, "gap": b["gap"],
               "renderer": 100 * (b["renderer_cpu"] - a["renderer_cpu"]) / wall,
               "browser": 100 * used(a["browser"], b["browser"]) / wall,
               "native": 100 * (b["native_cpu"] - a["native_cpu"]) / wall}
        rows.append(row)
        print(f"| {n * row_seconds / 60:g} | {row['rss']:.1f} | {row['heap']:.2f} | "
              f"{row['page_fps']:.2f} | {row['native_fps']:.2f} | {row['gap']:.1f} | "
              f"{row['renderer']:.2f} | {row['browser']:.2f} | {row['native']:.2f} |")
    first, last = samples[1], samples[-1]
    wall = last["at"] - samples[0]["at"]
    page_fps = (last["frames"] - samples[0]["frames"]) * 1000 / (last["page_ms"] -
                                                                 samples[0]["page_ms"])
    native_fps = (marks[-1] - marks[0]) / wall
    renderer = 100 * (last["renderer_cpu"] - samples[0]["renderer_cpu"]) / wall
    native = 100 * (last["native_cpu"] - samples[0]["native_cpu"]) / wall
    print(f"\nrenderer RSS after the first row: {first['rss']:.1f} MB, then at most "
          f"{max(r['rss'] for r in rows):.1f} MB (growth "
          f"{max(r['rss'] for r in rows) - first['rss']:+.1f} MB); JS heap {first['heap']:.2f} "
          f"→ {last['heap']:.2f} MB")
    print(f"frames/s over the run: page {page_fps:.2f}, native {native_fps:.2f} "
          f"({100 * (page_fps / native_fps - 1):+.2f} %)")
    print(f"longest gap between the page's frames: {max(r['gap'] for r in rows):.1f} ms")
    print(f"CPU over the run: renderer {renderer:.2f} %, native {native:.2f} % "
          f"(ratio {renderer / native:.2f})")


if __name__ == "__main__":
    main()
