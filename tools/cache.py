"""Generated files made once per checkout and shared by its build trees.

A tool writes its outputs into one cache folder (by default build-assets/ at the repository root)
and lists, for each piece of work, the sources it is made from: the tool modules it runs (with
every tools module they import, found by reading their import statements) and any data files.
A piece whose sources are unchanged since it was last made, and whose outputs are still there,
is not made again. The outputs are then copied into each build tree's output folder; a file
already there with the same size and time is left alone.

    with Cache(folder) as cache:
        key = cache.key(modules=["tools.assets.sheet_dragon"], files=[...], extra="600 x 250")
        if cache.stale("BMP/boss01/dragon_head.bmp", key, outputs):
            ...write the outputs into cache.folder, or with cache.write_atomic(output, data)...
            cache.made("BMP/boss01/dragon_head.bmp", key)
        cache.install(outputs, out_dir)
"""
import ast
import fcntl
import functools
import hashlib
import json
import os
import shutil
import tempfile

REPOSITORY = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_FOLDER = os.path.join(REPOSITORY, "build-assets")
MANIFEST = "manifest.json"


def module_file(name):
    """The source file of a tools module ("tools.assets.palette"), or None if there is none."""
    parts = name.split(".")
    if parts[0] != "tools":
        return None
    base = os.path.join(REPOSITORY, *parts)
    for path in (base + ".py", os.path.join(base, "__init__.py")):
        if os.path.isfile(path):
            return path
    return None


@functools.lru_cache(maxsize=None)
def _imported(name, path):
    """The tools modules that the module `name` at `path` imports."""
    with open(path, encoding="utf-8") as f:
        tree = ast.parse(f.read(), path)
    package = name if path.endswith("__init__.py") else name.rpartition(".")[0]
    found = []
    for node in ast.walk(tree):
        if isinstance(node, ast.Import):
            found += [alias.name for alias in node.names]
        elif isinstance(node, ast.ImportFrom):
            if node.level:
                base = package.split(".")
                base = base[:len(base) - (node.level - 1)]
                source = ".".join(base + ([node.module] if node.module else []))
            else:
                source = node.module or ""
            found.append(source)
            # "from tools.assets import palette" names a module; "from x import f" names x's f.
            found += [source + "." + alias.name for alias in node.names]
    return tuple(m for m in found if m.startswith("tools") and module_file(m))


def module_sources(names):
    """The files of the given tools modules and of every tools module they import, sorted."""
    seen, todo = {}, list(names)
    while todo:
        name = todo.pop()
        path = module_file(name)
        if path is None or name in seen:
            continue
        seen[name] = path
        todo.extend(_imported(name, path))
    return sorted(set(seen.values()))


@functools.lru_cache(maxsize=None)
def _file_digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).digest()


def write_atomic(path, data):
    """Writes bytes so that a reader sees the old file or the whole new one, never a part."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    handle, temporary = tempfile.mkstemp(dir=os.path.dirname(path), prefix=".part-")
    try:
        with os.fdopen(handle, "wb") as f:
            f.write(data)
        os.chmod(temporary, 0o644)
        os.replace(temporary, path)
    except BaseException:
        if os.path.exists(temporary):
            os.remove(temporary)
        raise


class Cache:
    def __init__(self, folder=DEFAULT_FOLDER, tool="assets"):
        """`tool` names the record of what was made: each tool keeps its own, and its own lock,
        so that different tools can make their outputs into one folder at the same time."""
        self.folder = os.path.abspath(folder)
        self._manifest = os.path.join(self.folder, f"{tool}.{MANIFEST}")
        self._lock_path = os.path.join(self.folder, f".{tool}.lock")
        self._lock = None
        self._made = {}

    def __enter__(self):
        os.makedirs(self.folder, exist_ok=True)
        # One run of a tool at a time per cache folder: two build trees may start it at once.
        self._lock = open(self._lock_path, "w")
        fcntl.flock(self._lock, fcntl.LOCK_EX)
        try:
            with open(self._manifest) as f:
                self._made = json.load(f)
        except (OSError, ValueError):
            self._made = {}
        return self

    def __exit__(self, *_):
        write_atomic(self._manifest, json.dumps(self._made, indent=1, sort_keys=True).encode())
        fcntl.flock(self._lock, fcntl.LOCK_UN)
        self._lock.close()

    def key(self, modules=(), files=(), extra=""):
        """A digest of the sources: the modules with their imports, the files, and `extra`."""
        digest = hashlib.sha256(extra.encode())
        for path in module_sources(modules) + sorted(files):
            digest.update(os.path.relpath(path, REPOSITORY).encode() + b"\0")
            digest.update(_file_digest(path))
        return digest.hexdigest()

    def path(self, output):
        return os.path.join(self.folder, *output.split("/"))

    def write_atomic(self, output, data):
        """Writes the bytes of one output into the cache."""
        write_atomic(self.path(output), data)

    def stale(self, job, key, outputs):
        """True when `job` must be made: its sources changed or one of its outputs is missing."""
        if self._made.get(job) != key:
            return True
        return not all(os.path.isfile(self.path(o)) for o in outputs)

    def made(self, job, key):
        self._made[job] = key

    def install(self, outputs, out_dir):
        """Copies the outputs from the cache into out_dir where they differ; returns how many."""
        copied = 0
        for output in outputs:
            source, target = self.path(output), os.path.join(out_dir, *output.split("/"))
            have = os.stat(source)
            try:
                there = os.stat(target)
                if (there.st_size, there.st_mtime_ns) == (have.st_size, have.st_mtime_ns):
                    continue
            except OSError:
                pass
            os.makedirs(os.path.dirname(target), exist_ok=True)
            handle, temporary = tempfile.mkstemp(dir=os.path.dirname(target), prefix=".part-")
            os.close(handle)
            shutil.copy2(source, temporary)
            os.replace(temporary, target)
            copied += 1
        return copied
