#!/usr/bin/env python3
"""The dependency check on small trees: a clean tree passes, and each kind of fault fails
with a line that names it."""
import pathlib
import subprocess
import sys
import tempfile

CHECK = pathlib.Path(__file__).with_name("check.py")


def tree(files):
    root = pathlib.Path(tempfile.mkdtemp())
    for name, text in files.items():
        (root / name).parent.mkdir(parents=True, exist_ok=True)
        (root / name).write_text(text)
    return root


BASE = {
    "shared/CMakeLists.txt": "drive_scripts(shared)\n",
    "shared/state.h": "#pragma once\n",
    "low/CMakeLists.txt": "drive_scripts(low)\n",
    "low/a.h": '#include "shared/state.h"\n',
    "high/CMakeLists.txt": "drive_scripts(high DEPENDS low)\n",
    "high/b.cpp": '#include "low/a.h"\n#include "high/b.h"\n',
    "host/core/x.h": '#include "host/y.h"\n',
    # A content folder may bear a script folder's name: it is included as content/low/.
    "content/low/CMakeLists.txt": "drive_content(low DEPENDS low)\n",
    "content/low/c.h": '#include "low/a.h"\n',
    "content/scenes/CMakeLists.txt": "drive_content(scenes DEPENDS content_low high)\n",
    "content/scenes/garage.h": "#pragma once\n",
    "content/scenes/garage.cpp": '#include "content/scenes/garage.h"\n#include "content/low/c.h"\n',
    "content/scenes/list.cpp":
        '#include "content/scenes/list.h"\n#include "content/scenes/garage.h"\n',
    "content/scenes/list.h": "#pragma once\n",
    "play/CMakeLists.txt": "drive_play(play DEPENDS content_scenes)\n",
    "play/autoplay.cpp": '#include "content/scenes/list.h"\n',
}

CASES = [
    ("clean", {}, None),
    ("undeclared include", {"low/c.cpp": '#include "high/b.h"\n'},
     "low includes high, which it does not depend on"),
    ("declared cycle", {"low/CMakeLists.txt": "drive_scripts(low DEPENDS high)\n"},
     "the declared dependencies form a cycle"),
    ("backend", {"high/d.cpp": "#include <SDL2/SDL.h>\n"}, "reaches past the host's public headers"),
    ("host upward", {"host/core/z.cpp": '#include "high/b.h"\n'}, "the host includes high"),
    ("content includes the script its folder is named after",
     {"content/low/d.h": '#include "high/b.h"\n'},
     "content/low includes high, which it does not depend on"),
    ("content includes the content above it",
     {"content/low/d.h": '#include "content/scenes/list.h"\n'},
     "content/low includes content/scenes, which it does not depend on"),
    ("a script includes content", {"high/e.cpp": '#include "content/low/c.h"\n'},
     "high includes content/low, which it does not depend on"),
    ("content depends on play",
     {"content/scenes/CMakeLists.txt": "drive_content(scenes DEPENDS content_low play)\n"},
     "content/scenes (content) depends on play (play), a layer above it"),
    ("files of a folder in a circle",
     {"content/scenes/garage.cpp":
          '#include "content/scenes/garage.h"\n#include "content/scenes/list.h"\n'},
     "the files of content/scenes include each other in a circle: garage -> list -> garage"),
    ("a content folder that declares nothing", {"content/sounds/synth.h": "#pragma once\n"},
     "content/sounds/synth.h: in no declared content folder"),
]

failures = 0
for name, extra, expected in CASES:
    root = tree({**BASE, **extra})
    run = subprocess.run([sys.executable, str(CHECK), str(root)], capture_output=True, text=True)
    ok = run.returncode == 0 if expected is None else run.returncode == 1 and expected in run.stdout
    if not ok:
        failures += 1
        print(f"{name}: exit {run.returncode}, printed:\n{run.stdout}")
sys.exit(1 if failures else 0)
