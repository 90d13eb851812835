"""Builds every picture and the world, and brings an output folder up to date with them:

    python3 -m tools.assets.build_assets --out DIR [--cache DIR] [--jobs N]

The pictures (24-bit BMPs under BMP/, named as the game loads them) and the four world files are
made into a cache folder that the build trees of one checkout share (build-assets/ at the
repository root unless --cache says otherwise), then copied into DIR. A picture is drawn again
only when the tool modules it is drawn with (or the picture list) changed, the world only when
its sources or its tools changed. The pictures are drawn side by side in worker processes, and
the world's tiles likewise; the output is the same, byte for byte, on every run.
"""
import argparse
import multiprocessing
import os
import sys
import time

from tools.assets import image_io
from tools.assets import palette as P
from tools.assets.pictures import BLACK_KEY, PICTURES
from tools.cache import DEFAULT_FOLDER, Cache, module_file
from tools.world.compile_world import DEFAULT_WORLD_DIR, compile_world, world_outputs
from tools.world.terrain_art import paint_windows

# Every picture is written by this module from the list in pictures.py: their own text counts
# for every picture (not the modules they import, which are each picture's own business), and
# so do the picture writer and the palette.
COMMON_FILES = [module_file("tools.assets.build_assets"), module_file("tools.assets.pictures")]
COMMON_MODULES = ["tools.assets.image_io", "tools.assets.palette"]
WORLD_JOB = "world"
TILES_PER_TASK = 64


def picture_modules(pic):
    """The modules a picture's drawing function comes from: its own, or those a lambda in the
    picture list calls."""
    from tools.assets import pictures
    build = pic.build
    if build.__module__ != pictures.__name__:
        return [build.__module__]
    names = build.__code__.co_names
    return [getattr(pictures, n).__name__ for n in names
            if isinstance(getattr(pictures, n, None), type(pictures))]


def picture_sources(pic):
    """The modules (followed into their imports) and the files a picture is made from."""
    return COMMON_MODULES + picture_modules(pic), COMMON_FILES


def world_sources(world_dir):
    files = [os.path.join(d, f) for d, _, names in os.walk(world_dir) for f in names]
    return COMMON_MODULES + ["tools.world.compile_world"], COMMON_FILES[:1] + files


def picture_key(cache, pic):
    modules, files = picture_sources(pic)
    return cache.key(modules=modules, files=files, extra=f"{pic.name} {pic.size} {pic.key}")


def world_key(cache, world_dir):
    modules, files = world_sources(world_dir)
    return cache.key(modules=modules, files=files,
                     extra=os.path.relpath(world_dir, os.path.dirname(DEFAULT_WORLD_DIR)))


def write_picture(pic, canvas, folder):
    if (canvas.w, canvas.h) != pic.size:
        raise SystemExit(f"{pic.name}: drawn {canvas.w} x {canvas.h}, expected {pic.size[0]} x {pic.size[1]}")
    background = P.BLACK if pic.key == BLACK_KEY else P.MAGENTA
    pixels = canvas.flattened(background)
    pixels[0] = background      # the corner-keyed pictures take their key from this pixel
    path = os.path.join(folder, *pic.name.split("/"))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    image_io.write_bmp(path, canvas.w, canvas.h, pixels)


def draw_picture(index, folder):
    """Draws PICTURES[index] into the folder (run in a worker process)."""
    write_picture(PICTURES[index], PICTURES[index].build(), folder)


def draw_part(index, part):
    """One part of a picture drawn in parts (run in a worker process)."""
    return PICTURES[index].parts[1](part)


def _pool_painter(pool):
    """Paints a list of windows in tasks of TILES_PER_TASK on the pool, keeping their order."""
    def paint(windows):
        tasks = [windows[i:i + TILES_PER_TASK] for i in range(0, len(windows), TILES_PER_TASK)]
        return [pixels for part in pool.map(paint_windows, tasks) for pixels in part]
    return paint


def build(out_dir, cache_dir, world_dir, jobs):
    """Makes what is stale in the cache, copies everything into out_dir; returns what was made."""
    made = []
    with Cache(cache_dir) as cache:
        stale = []
        for index, pic in enumerate(PICTURES):
            if pic.build is None:
                continue
            key = picture_key(cache, pic)
            if cache.stale(pic.name, key, [pic.name]):
                stale.append((index, key))
        # The largest pictures take longest: they start first.
        stale.sort(key=lambda job: -PICTURES[job[0]].size[0] * PICTURES[job[0]].size[1])
        key = world_key(cache, world_dir)
        world_stale = cache.stale(WORLD_JOB, key, world_outputs())
        if stale or world_stale:
            # Workers are forked from this process: they start with the pictures and textures
            # already imported.
            with multiprocessing.get_context("fork").Pool(jobs) as pool:
                pending = []
                for i, k in stale:
                    pic = PICTURES[i]
                    if pic.parts:
                        parts = [pool.apply_async(draw_part, (i, n)) for n in range(pic.parts[0])]
                    else:
                        parts = [pool.apply_async(draw_picture, (i, cache.folder))]
                    pending.append((pic, parts, k))
                if world_stale:
                    compile_world(cache.folder, world_dir, _pool_painter(pool))
                    cache.made(WORLD_JOB, key)
                    made.append("BMP/m_cp.bmp and the world files")
                for pic, parts, k in pending:
                    results = [part.get() for part in parts]
                    if pic.parts:
                        write_picture(pic, pic.parts[2](results), cache.folder)
                    cache.made(pic.name, k)
                    made.append(pic.name)
        outputs = [pic.name for pic in PICTURES if pic.build is not None] + world_outputs()
        copied = cache.install(outputs, out_dir)
    return made, copied


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", required=True, help="output folder")
    ap.add_argument("--cache", default=DEFAULT_FOLDER, help="cache folder shared by the build trees")
    ap.add_argument("--world", default=DEFAULT_WORLD_DIR, help="world sources (default: assets/world)")
    ap.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 1), help="worker processes")
    args = ap.parse_args()
    started = time.time()
    made, copied = build(args.out, args.cache, os.path.abspath(args.world), max(1, args.jobs))
    for name in made:
        print(f"  made {name}")
    print(f"{len(made)} made, {copied} copied into {args.out} in {time.time() - started:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
