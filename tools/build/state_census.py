#!/usr/bin/env python3
"""Counts the mutable state a build's object files hold, per source folder: variables in the
writable data sections (.data, .bss, thread-local), split into namespace-scope ones and
function-local statics; constant tables, guard variables and typeinfo are not state.

usage: state_census.py BUILD_DIR [FOLDER_PREFIX...]   (prefixes default to engine platform game app)
"""
import collections
import json
import os
import re
import subprocess
import sys

WRITABLE = (".data", ".bss", ".tdata", ".tbss")


def writable(section):
    if section.startswith(".data.rel.ro"):
        return False
    return any(section == s or section.startswith(s + ".") for s in WRITABLE)


def state_of(obj):
    out = subprocess.run(["nm", "-f", "sysv", "--defined-only", obj], capture_output=True,
                         text=True, check=True).stdout
    names = set()
    for line in out.splitlines():
        parts = [p.strip() for p in line.split("|")]
        if len(parts) < 7 or parts[2] not in ("b", "B", "d", "D", "V", "u"):
            continue
        name, kind, section = parts[0], parts[3], parts[6]
        if kind not in ("OBJECT", "TLS") or not writable(section):
            continue
        if name.startswith(("_ZGV", "_ZTI", "_ZTS", "_ZTV", "__", "DW.ref.")):
            continue
        names.add(name)
    return names


def source_folder(build):
    """The source tree the build was configured from (its CMakeCache names it)."""
    with open(os.path.join(build, "CMakeCache.txt")) as f:
        for line in f:
            if line.startswith("CMAKE_HOME_DIRECTORY:"):
                return line.split("=", 1)[1].strip()
    raise SystemExit(f"{build} is not a configured build folder")


def main():
    build = sys.argv[1]
    prefixes = sys.argv[2:] or ["engine", "platform", "game", "app"]
    root = source_folder(build)
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = json.load(f)
    seen = {}
    for e in entries:
        rel = os.path.relpath(e["file"], root)
        if rel.startswith(".."):  # a generated copy (the clang build's Shift-JIS sources)
            continue
        if not rel.startswith(tuple(p + "/" for p in prefixes)) or rel in seen:
            continue
        out = e.get("output") or re.search(r"-o (\S+)", e["command"]).group(1)
        obj = os.path.join(e["directory"], out)
        if os.path.exists(obj):
            seen[rel] = obj
    scope = collections.Counter()
    local = collections.Counter()
    for rel, obj in seen.items():
        folder = os.path.dirname(rel)
        for name in state_of(obj):
            (local if name.startswith("_ZZ") else scope)[folder] += 1
    print(f"{'folder':24} {'namespace':>9} {'in-function':>11}")
    for folder in sorted(set(scope) | set(local) | {os.path.dirname(r) for r in seen}):
        print(f"{folder:24} {scope[folder]:9} {local[folder]:11}")
    print(f"{'total':24} {sum(scope.values()):9} {sum(local.values()):11}")


if __name__ == "__main__":
    main()
