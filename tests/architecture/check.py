#!/usr/bin/env python3
"""The dependency rule, checked on the sources.

Script and content folders are the top-level folders whose CMakeLists.txt calls
drive_scripts(name DEPENDS ...). The check fails when
  - a script or content folder includes a backend or a third-party library,
  - a folder includes a script folder it does not depend on (every script folder may use
    `shared`, the game's shared state),
  - the declared dependencies, or the includes, form a cycle between folders,
  - the host includes any script or content folder.
Usage: check.py ROOT
"""
import pathlib
import re
import sys

FORBIDDEN = re.compile(
    r'#include [<"](host_[a-z]+/|host/backends|bullet|btBullet|SDL|sqlite3|libdeflate|spng|'
    r'png\.h|AL/|EGL|GLES|ft2build|freetype|glm/)')
INCLUDE = re.compile(r'#include "([a-z_]+)/')
DECLARATION = re.compile(r'drive_scripts\(\s*([a-z_]+)((?:\s+DEPENDS)?[^)]*)\)')
LOW = "shared"


def sources(folder):
    return sorted(p for p in folder.rglob("*") if p.suffix in (".h", ".cpp"))


def find_cycle(graph):
    """A list of folders that form a cycle, or None."""
    state = {}
    stack = []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == "open":
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = "done"
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def main(root):
    root = pathlib.Path(root)
    problems = []
    declared = {}
    for cmake in sorted(root.glob("*/CMakeLists.txt")):
        match = DECLARATION.search(cmake.read_text())
        if not match:
            continue
        name = match.group(1)
        deps = set(match.group(2).replace("DEPENDS", " ").split())
        if name != LOW:
            deps.add(LOW)
        declared[name] = deps

    included = {name: set() for name in declared}
    for name in declared:
        for path in sources(root / name):
            for number, line in enumerate(path.read_text().splitlines(), 1):
                where = f"{path.relative_to(root)}:{number}"
                if FORBIDDEN.search(line):
                    problems.append(f"{where}: {name} reaches past the host's public headers: {line.strip()}")
                match = INCLUDE.search(line)
                if not match or match.group(1) not in declared or match.group(1) == name:
                    continue
                target = match.group(1)
                included[name].add(target)
                if target not in declared[name]:
                    problems.append(f"{where}: {name} includes {target}, which it does not depend on")

    for path in sources(root / "host") if (root / "host").is_dir() else []:
        for number, line in enumerate(path.read_text().splitlines(), 1):
            match = INCLUDE.search(line)
            if match and match.group(1) in declared:
                problems.append(f"{path.relative_to(root)}:{number}: the host includes {match.group(1)}")

    for what, graph in (("declared dependencies", declared), ("includes", included)):
        cycle = find_cycle(graph)
        if cycle:
            problems.append(f"the {what} form a cycle: {' -> '.join(cycle)}")

    for line in problems:
        print(line)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
