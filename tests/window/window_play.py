"""Playing the game in a window under a virtual X server, as a player does: starting `drive`,
finding its window, moving the mouse and pressing keys through xdotool, reading what the
interface shows (drive --report-screen) and the window's pixels (x_grab). The play-through
tests and the README's window pictures both play through this."""
import collections
import json
import os
import re
import subprocess
import sys
import time

SKIP = 77

# The programs a play needs: the game, and the two helpers that close and read its window.
Tools = collections.namedtuple("Tools", "drive x_close x_grab")

# How much longer than on a quiet machine a wait for an event may take before it counts as
# never coming.
GUARD = 4


def start_xvfb():
    read_end, write_end = os.pipe()
    try:
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1600x900x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    except OSError as e:
        print(f"SKIP: Xvfb cannot start here ({e}); install it with scripts/setup")
        sys.exit(SKIP)
    os.close(write_end)
    # Xvfb writes its display and then a newline once it takes clients, or closes the pipe when
    # it dies: wait for the whole line, however long a loaded machine takes (CTest's timeout
    # bounds the test). Closing the pipe after the number but before its newline kills Xvfb.
    line = b""
    while not line.endswith(b"\n"):
        chunk = os.read(read_end, 32)
        if not chunk:
            break
        line += chunk
    os.close(read_end)
    number = line.decode().strip()
    if not number:
        stop_xvfb(xvfb)
        print("SKIP: Xvfb started but offered no display")
        sys.exit(SKIP)
    # Checked, not assumed: a display a client can reach (another program's stale socket can
    # stand in the way of the one Xvfb chose).
    reach = subprocess.run(["xdotool", "getdisplaygeometry"], env=dict(os.environ, DISPLAY=":" + number),
                           capture_output=True, text=True, timeout=60)
    if reach.returncode != 0:
        stop_xvfb(xvfb)
        return None, f":{number} ({reach.stderr.strip()})"
    return xvfb, ":" + number


def stop_xvfb(xvfb):
    """Ends Xvfb so that it removes its lock file and socket, rather than leaving them to the
    next X server."""
    xvfb.terminate()
    try:
        xvfb.wait(timeout=30)
    except subprocess.TimeoutExpired:
        xvfb.kill()
        xvfb.wait(timeout=10)


class Picture:
    """The window's pixels as the X server holds them."""

    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        magic, width, height, depth, self.pixels = data.split(maxsplit=4)
        assert magic == b"P6" and depth == b"255"
        self.width, self.height = int(width), int(height)

    def inked(self, box):
        """The share of the pixels inside `box` (a label's place) that stand out from the box's
        commonest colour: letters drawn on a plain ground give some, a blank ground none."""
        left = max(0, box["x"] - box["w"] // 2)
        top = max(0, box["y"] - box["h"] // 2)
        right = min(self.width, box["x"] + box["w"] // 2)
        bottom = min(self.height, box["y"] + box["h"] // 2)
        colours = {}
        for y in range(top, bottom):
            row = self.pixels[3 * (y * self.width + left):3 * (y * self.width + right)]
            for i in range(0, len(row), 3):
                key = (row[i] // 16, row[i + 1] // 16, row[i + 2] // 16)
                colours[key] = colours.get(key, 0) + 1
        total = sum(colours.values())
        if total == 0:
            return 0
        ground = max(colours, key=colours.get)
        far = sum(n for c, n in colours.items() if sum(abs(a - b) for a, b in zip(c, ground)) >= 6)
        return far / total


class Game:
    def __init__(self, tools, env, folder, name, *args):
        self.tools = tools
        self.env = env
        self.folder = folder
        self.name = name
        self.log_path = os.path.join(folder, name + ".log")
        self.log_file = open(self.log_path, "w")
        self.started = time.monotonic()
        self.process = subprocess.Popen([tools.drive, *args], stdout=self.log_file,
                                        stderr=subprocess.STDOUT, env=env)
        self.window = None
        self.grabs = 0

    def log(self):
        with open(self.log_path, errors="replace") as f:
            return f.read()

    def tool(self, *args, timeout=20):
        return subprocess.run(args, env=self.env, timeout=timeout, capture_output=True, text=True)

    def find_window(self, seconds=60):
        # The virtual display is the test's own, and its games run one at a time, so a window
        # named "drive" is this game's.
        end = time.monotonic() + seconds
        while time.monotonic() < end and self.process.poll() is None:
            ids = self.tool("xdotool", "search", "--onlyvisible", "--name", "^drive$").stdout.split()
            if ids:
                self.window = ids[-1]
                # The keys go to the game's window from now on, as a window manager would have it;
                # without one the focus would follow the pointer.
                self.tool("xdotool", "windowfocus", "--sync", self.window)
                return self.window
            time.sleep(0.2)
        return None

    # What the interface shows, as the game last reported it.
    def screens(self):
        found = []
        for line in self.log().splitlines():
            if line.startswith("drive: screen {"):
                try:
                    found.append(json.loads(line[len("drive: screen "):]))
                except ValueError:
                    pass  # a line cut short while it is being written
        return found

    def screen(self):
        all_screens = self.screens()
        return all_screens[-1] if all_screens else {"scene": -1, "labels": [], "buttons": []}

    def wait_screen(self, test, seconds=20):
        """The first reported screen from now on that passes `test`, or None. `seconds` only
        guards against a game that never gets there: a loaded machine or a sanitizer build gets
        GUARD times as long, which a game that does get there never waits for."""
        seen = len(self.screens()) - 1
        end = time.monotonic() + seconds * GUARD
        while time.monotonic() < end and self.process.poll() is None:
            all_screens = self.screens()
            for s in all_screens[max(seen, 0):]:
                if test(s):
                    return s
            seen = len(all_screens)
            time.sleep(0.05)
        return None

    @staticmethod
    def label(screen, pattern, path_end=""):
        """The first label drawn whose text matches `pattern` (and whose element's path ends with
        `path_end`)."""
        for label in screen["labels"]:
            if re.fullmatch(pattern, label["text"]) and label["path"].endswith(path_end):
                return label
        return None

    @staticmethod
    def button(screen, path_end):
        for button in screen["buttons"]:
            if button["path"].endswith(path_end):
                return button
        return None

    def settled(self, find, seconds=3):
        """What `find` picks from the screen once it has stopped moving (panels slide in)."""
        thing = find(self.screen())
        end = time.monotonic() + seconds
        while thing is not None and time.monotonic() < end:
            time.sleep(0.3)
            now = find(self.screen())
            if now is None or now == thing:
                break
            thing = now
        return thing

    def click(self, place):
        """Clicks a button (or any place) as the screen showed it; a button is clicked where it
        is once it has come to rest."""
        if "path" in place and "text" not in place:
            place = self.settled(lambda s: Game.button(s, place["path"])) or place
        self.tool("xdotool", "mousemove", "--window", self.window, str(place["x"]), str(place["y"]))
        time.sleep(0.15)  # the pointer is over the button before it goes down, as a hand's is
        self.tool("xdotool", "click", "1")

    def press(self, key, hold=None):
        if hold is None:
            self.tool("xdotool", "key", key)
        else:
            self.tool("xdotool", "keydown", key)
            time.sleep(hold)
            self.tool("xdotool", "keyup", key)

    def grab(self, path=None):
        """The window's pixels now; kept as a PNG at `path` when one is given."""
        self.grabs += 1
        if path is not None:
            return self.tool(self.tools.x_grab, self.window, path).returncode == 0
        path = os.path.join(self.folder, f"{self.name}-{self.grabs}.ppm")
        result = self.tool(self.tools.x_grab, self.window, path)
        return Picture(path) if result.returncode == 0 else None

    def exits(self, seconds=20):
        try:
            return self.process.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            return None

    def close(self):
        # As a player presses the close button again when nothing happens: a loaded machine can
        # lose the first request, and the test waits for the game to end, not for a time.
        for _ in range(3):
            sent = self.tool(self.tools.x_close, self.window)
            status = self.exits(20 if sent.returncode == 0 else 1)
            if status is not None:
                return status
            if sent.returncode != 0:
                print(f"note: closing window {self.window} failed ({sent.stderr.strip()}); looking it up again",
                      flush=True)
                self.find_window(10)
        return None

    def end(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait(timeout=10)
        if not self.log_file.closed:
            self.log_file.close()


