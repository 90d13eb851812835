#!/usr/bin/env python3
"""Finds cycles among the modules of source folders: a module is a header with its source file
(rooms.h + rooms.cpp), and module A depends on B when either of A's files includes B's header.
Prints every strongly connected component of more than one module (the cycles) and exits 1 if
there is one.

usage: include_cycles.py ROOT FOLDER...   (for instance: include_cycles.py . game)
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def modules(root, folders):
    deps = {}
    for folder in folders:
        for here, _, files in os.walk(os.path.join(root, folder)):
            for name in files:
                stem, ext = os.path.splitext(name)
                if ext not in (".h", ".cpp"):
                    continue
                path = os.path.join(here, name)
                module = os.path.relpath(os.path.join(here, stem), root)
                with open(path, encoding="utf-8") as f:
                    included = INCLUDE.findall(f.read())
                deps.setdefault(module, set()).update(os.path.splitext(i)[0] for i in included)
    for module in deps:
        deps[module] = {d for d in deps[module] if d in deps and d != module}
    return deps


def components(deps):
    """Tarjan's strongly connected components."""
    index, low, stack, on, out = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on.add(v)
        for w in sorted(deps[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            part = []
            while True:
                w = stack.pop()
                on.discard(w)
                part.append(w)
                if w == v:
                    break
            out.append(sorted(part))

    sys.setrecursionlimit(10000)
    for v in sorted(deps):
        if v not in index:
            visit(v)
    return out


def main():
    root, folders = sys.argv[1], sys.argv[2:]
    deps = modules(root, folders)
    cycles = [c for c in components(deps) if len(c) > 1]
    largest = max((len(c) for c in cycles), default=1)
    print(f"{len(deps)} modules, largest strongly connected component: {largest}")
    for c in cycles:
        print("cycle:", " ".join(c))
    return 1 if cycles else 0


if __name__ == "__main__":
    sys.exit(main())
