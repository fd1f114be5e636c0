#!/usr/bin/env python3
"""Fails when two code folders include each other, directly or round a longer loop.

A folder is the first two levels of a path under engine/, toolkit/ and game/ (engine/core, game/save) and
app/ as a whole. Every quoted #include that names a file of the tree is an edge from the including file's
folder to the included file's; a loop among folders means neither can be understood, built or replaced
without the other.

    tools/check_include_loops.py [ROOT]            # exit 1 and each loop printed when there is one
    tools/check_include_loops.py --picture [ROOT]  # also every folder-to-folder edge with its count
"""
import os
import re
import sys
from collections import Counter

ROOTS = ('engine', 'toolkit', 'game', 'app')
SOURCE = ('.h', '.hpp', '.cpp', '.cc')
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def folder_of(path):
    parts = path.split('/')
    return '/'.join(parts[:2]) if parts[0] != 'app' and len(parts) >= 3 else parts[0]


def source_files(root):
    for top in ROOTS:
        for base, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE):
                    yield os.path.relpath(os.path.join(base, name), root).replace(os.sep, '/')


def folder_edges(root):
    """Counter of (from folder, to folder) -> number of include lines."""
    files = list(source_files(root))
    known = set(files)
    edges = Counter()
    for path in files:
        with open(os.path.join(root, path), encoding='utf-8', errors='replace') as f:
            text = f.read()
        for target in INCLUDE.findall(text):
            if target not in known:
                target = os.path.normpath(os.path.join(os.path.dirname(path), target)).replace(os.sep, '/')
                if target not in known:
                    continue  # a system or third-party header
            a, b = folder_of(path), folder_of(target)
            if a != b:
                edges[(a, b)] += 1
    return edges


def loops(edges):
    """The strongly connected components with more than one folder (Tarjan, iterative)."""
    graph = {}
    for a, b in edges:
        graph.setdefault(a, []).append(b)
        graph.setdefault(b, [])
    index, low, on_stack, stack, found = {}, {}, set(), [], []
    counter = 0
    for start in sorted(graph):
        if start in index:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            child = next(children, None)
            if child is not None:
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(graph[child]))))
                elif child in on_stack:
                    low[node] = min(low[node], index[child])
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                if len(component) > 1:
                    found.append(sorted(component))
    return sorted(found)


def main(argv):
    picture = '--picture' in argv
    args = [a for a in argv if a != '--picture']
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
    edges = folder_edges(root)
    if picture:
        for (a, b), n in sorted(edges.items()):
            print(f'{a} -> {b}: {n}')
    found = loops(edges)
    for component in found:
        inside = [f'{a} -> {b} ({edges[(a, b)]})' for a in component for b in component if (a, b) in edges]
        print('include loop: ' + ', '.join(component) + '\n    ' + '\n    '.join(inside))
    print(f'{len(found)} include loop(s) among {len({f for e in edges for f in e})} folders')
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
