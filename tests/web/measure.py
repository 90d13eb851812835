"""Figures of the page: load to first frame from the local server, the sizes of what it loads
(as served, and compressed with gzip -9), and the cost of a frame (the game's frame and its
present) in headless Chromium over a run of the game.

    MILTERRA_WEB_PAGE=build-web/page python3 -m tests.web.measure [FRAMES]
"""
import gzip
import os
import statistics
import sys

from tests.web.browser import Page, Server

PAGE = os.environ["MILTERRA_WEB_PAGE"]
LOADED = ("index.html", "page.js", "milterra.js", "milterra.wasm", "game-data.js", "game.data",
          "showcase-data.js", "showcase.data", "fonts/ipag.ttf", "fonts/ipam.ttf",
          "sound_worklet.js")


def main():
    frames = int(sys.argv[1]) if len(sys.argv) > 1 else 1200
    print("| file | bytes | gzip -9 |\n|---|---:|---:|")
    for name in LOADED:
        with open(os.path.join(PAGE, name), "rb") as f:
            data = f.read()
        print(f"| {name} | {len(data)} | {len(gzip.compress(data, 9))} |")
    server = Server(PAGE, {"boss_run.input": os.path.join(os.path.dirname(__file__), "..",
                                                         "replay", "boss_run.input")})
    try:
        loads = []
        for _ in range(3):
            page = Page(server.url())
            try:
                loads.append(page.wait_for("window.milterra && milterra.firstFrameMs", 60))
            finally:
                page.close()
        print(f"\nload to first frame (ms from navigation): {', '.join(f'{v:.0f}' for v in loads)}")
        page = Page(server.url(f"?input=/extra/boss_run.input&seed=1&trace={frames + 1000}"))
        try:
            page.wait_for(f"window.milterra && milterra.frames >= {frames}", frames / 30 + 60,
                          poll=0.5)
            cost = page.evaluate(f"milterra.frameMs(2, {frames})")
            present = page.evaluate(f"milterra.presentMs(2, {frames})")
        finally:
            page.close()
    finally:
        server.close()
    for name, values in (("frame (game frame + present)", cost), ("present", present)):
        values = sorted(values)
        p95 = values[int(len(values) * 0.95)]
        print(f"{name}: median {statistics.median(values):.2f} ms, 95th percentile {p95:.2f} ms,"
              f" max {values[-1]:.2f} ms over {len(values)} frames")


if __name__ == "__main__":
    main()
