#!/usr/bin/env python3
"""The dependency rule, checked on the sources.

The game's own folders declare themselves in their CMakeLists.txt, in three layers from the
bottom up:
  scripts  drive_scripts(name DEPENDS ...)  at name/, included as "name/file.h"
  content  drive_content(name DEPENDS ...)  at content/name/, included as "content/name/file.h",
                                            named content_name in DEPENDS
  play     drive_play(name DEPENDS ...)     at name/, included as "name/file.h"
The check fails when
  - a declared folder includes a backend or a third-party library,
  - a folder includes a declared folder it does not depend on (every folder may use `shared`,
    the game's shared state),
  - a folder depends on a folder of a layer above its own,
  - the declared dependencies, or the includes, form a cycle between folders,
  - the files of a content or play folder include each other in a circle (a file and its
    header count as one; the scripts' classes call each other as the game's own do),
  - a source file of content/ stands in no declared content folder,
  - the host includes any declared folder.
Usage: check.py ROOT
"""
import pathlib
import re
import sys

FORBIDDEN = re.compile(
    r'#include [<"](host_[a-z]+/|host/backends|bullet|btBullet|SDL|sqlite3|libdeflate|spng|'
    r'png\.h|AL/|EGL|GLES|ft2build|freetype|glm/)')
INCLUDE = re.compile(r'#include "([a-z_]+(?:/[a-z_]+)+)\.h"')
DECLARATION = re.compile(r'drive_(scripts|content|play)\(\s*([a-z_]+)((?:\s+DEPENDS)?[^)]*)\)')
LAYERS = {"scripts": 0, "content": 1, "play": 2}
LOW = "shared"


def sources(folder):
    return sorted(p for p in folder.rglob("*") if p.suffix in (".h", ".cpp"))


def find_cycle(graph):
    """A list of nodes that form a cycle, or None."""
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


class Folder:
    def __init__(self, path, layer, target, depends):
        self.path = path  # from the root, as includes write it: "world", "content/world"
        self.layer = layer
        self.target = target  # its name in DEPENDS
        self.depends = depends  # targets


def declared_folders(root):
    folders = {}
    cmakes = sorted(root.glob("*/CMakeLists.txt")) + sorted(root.glob("content/*/CMakeLists.txt"))
    for cmake in cmakes:
        match = DECLARATION.search(cmake.read_text())
        if not match:
            continue
        kind, name = match.group(1), match.group(2)
        path = cmake.parent.relative_to(root).as_posix()
        target = f"content_{name}" if kind == "content" else name
        depends = set(match.group(3).replace("DEPENDS", " ").split())
        if target != LOW:
            depends.add(LOW)
        folders[path] = Folder(path, LAYERS[kind], target, depends)
    return folders


def included_folder(match, folders):
    """The declared folder an include names ("content/world" before "content"), or None."""
    parts = match.group(1).split("/")
    for length in (2, 1):
        folder = "/".join(parts[:length])
        if length < len(parts) and folder in folders:
            return folder
    return None


def main(root):
    root = pathlib.Path(root)
    problems = []
    folders = declared_folders(root)
    by_target = {f.target: f for f in folders.values()}
    kinds = {layer: kind for kind, layer in LAYERS.items()}

    for folder in folders.values():
        for target in sorted(folder.depends):
            dep = by_target.get(target)
            if dep and dep.layer > folder.layer:
                problems.append(f"{folder.path} ({kinds[folder.layer]}) depends on {dep.path} "
                                f"({kinds[dep.layer]}), a layer above it")

    included = {path: set() for path in folders}
    for path, folder in folders.items():
        rooms = {}  # a file's stem -> the stems of the same folder it includes
        for source in sources(root / path):
            room = rooms.setdefault(source.stem, set())
            for number, line in enumerate(source.read_text().splitlines(), 1):
                where = f"{source.relative_to(root)}:{number}"
                if FORBIDDEN.search(line):
                    problems.append(f"{where}: {path} reaches past the host's public headers: "
                                    f"{line.strip()}")
                match = INCLUDE.search(line)
                if not match:
                    continue
                target = included_folder(match, folders)
                if target == path:
                    room.add(match.group(1).rsplit("/", 1)[1])
                    continue
                if target is None:
                    continue
                included[path].add(target)
                if folders[target].target not in folder.depends:
                    problems.append(
                        f"{where}: {path} includes {target}, which it does not depend on")
        for stem in rooms:
            rooms[stem].discard(stem)
        circle = find_cycle(rooms) if folder.layer >= LAYERS["content"] else None
        if circle:
            problems.append(
                f"the files of {path} include each other in a circle: {' -> '.join(circle)}")

    for source in sources(root / "content") if (root / "content").is_dir() else []:
        folder = source.parent.relative_to(root).as_posix()
        if folder not in folders:
            problems.append(f"{source.relative_to(root)}: in no declared content folder")

    for source in sources(root / "host") if (root / "host").is_dir() else []:
        for number, line in enumerate(source.read_text().splitlines(), 1):
            match = INCLUDE.search(line)
            target = included_folder(match, folders) if match else None
            if target:
                problems.append(f"{source.relative_to(root)}:{number}: the host includes {target}")

    declared = {path: {by_target[t].path for t in f.depends if t in by_target}
                for path, f in folders.items()}
    for what, graph in (("declared dependencies", declared), ("includes", included)):
        cycle = find_cycle(graph)
        if cycle:
            problems.append(f"the {what} form a cycle: {' -> '.join(cycle)}")

    for line in problems:
        print(line)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
