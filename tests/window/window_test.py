#!/usr/bin/env python3
"""The game in a window under a virtual X server, driven by real input events.

    window_test.py DRIVE X_CLOSE

Skips (exit 77) only where Xvfb cannot start. Every outside program runs with a timeout."""
import os
import re
import sqlite3
import subprocess
import sys
import tempfile
import time

SKIP = 77
DRIVE, X_CLOSE = sys.argv[1], sys.argv[2]
failures = []


def check(ok, what):
    print(("ok: " if ok else "FAILED: ") + what, flush=True)
    if not ok:
        failures.append(what)
    return ok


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
    # Xvfb writes its display once it takes clients, or closes the pipe when it dies: wait for
    # that, however long a loaded machine takes (CTest's timeout bounds the test).
    number = os.read(read_end, 32).decode().strip()
    os.close(read_end)
    if not number:
        xvfb.kill()
        print("SKIP: Xvfb started but offered no display")
        sys.exit(SKIP)
    return xvfb, ":" + number


def store_rows(path):
    db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    try:
        assert db.execute("pragma integrity_check").fetchone()[0] == "ok"
        rows = []
        for (table,) in db.execute("select name from sqlite_master where type = 'table' order by name"):
            rows += [(table,) + r for r in db.execute(f'select * from "{table}" order by 1')]
        return rows
    finally:
        db.close()


def wave_samples(path):
    """The 16-bit samples of a RIFF/WAVE file (the extensible kind too)."""
    with open(path, "rb") as f:
        data = f.read()
    at = 12
    while at + 8 <= len(data):
        size = int.from_bytes(data[at + 4:at + 8], "little")
        if data[at:at + 4] == b"data":
            body = data[at + 8:at + 8 + size] if size else data[at + 8:]
            return [int.from_bytes(body[i:i + 2], "little", signed=True) for i in range(0, len(body) - 1, 2)]
        at += 8 + size + (size & 1)
    return []


class NoWindow(Exception):
    """A game showed no window to drive."""


class Game:
    def __init__(self, env, folder, name, *args):
        self.env = env
        self.log_path = os.path.join(folder, name + ".log")
        self.log_file = open(self.log_path, "w")
        self.process = subprocess.Popen([DRIVE, *args], stdout=self.log_file,
                                        stderr=subprocess.STDOUT, env=env)
        self.window = None

    def log(self):
        with open(self.log_path) as f:
            return f.read()

    def tool(self, *args, timeout=20):
        return subprocess.run(args, env=self.env, timeout=timeout, capture_output=True, text=True)

    def find_window(self, seconds=60):
        # The virtual display is the test's own, and its games run one at a time, so a window
        # named "drive" is this game's. (Looking it up by process id as well can come back empty
        # while the window manager-less server has not seen the window's process id yet.)
        end = time.monotonic() + seconds
        while time.monotonic() < end and self.process.poll() is None:
            r = self.tool("xdotool", "search", "--onlyvisible", "--name", "^drive$", timeout=seconds)
            ids = r.stdout.split()
            if ids:
                self.window = ids[-1]
                return self.window
            time.sleep(0.2)
        self.window = None
        return None

    def wait_for(self, pattern, seconds=20):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            found = re.findall(pattern, self.log())
            if found:
                return found
            if self.process.poll() is not None:
                break
            time.sleep(0.1)
        return re.findall(pattern, self.log())

    def exits(self, seconds=20):
        try:
            return self.process.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            return None

    def close(self):
        # As a player presses the close button again when nothing happens: a loaded machine can
        # lose the first request, and the test waits for the game to end, not for a time.
        for _ in range(3):
            sent = self.tool(X_CLOSE, self.window)
            status = self.exits(20 if sent.returncode == 0 else 1)
            if status is not None:
                return status
        return None

    def end(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait(timeout=10)
        self.log_file.close()


def fps_lines(text, scene):
    return [int(n) for n in re.findall(r"drive: (\d+) frames in [\d.]+ s \([\d.]+ a second\), scene " + str(scene), text)]


def uncapped_rate(env, data):
    """The garage's frames a second on this machine without a target, the median second."""
    game = Game(env, tempfile.mkdtemp(prefix="drive-window-uncapped-"), "uncapped", "--size",
                "1280x720", "--data-dir", data, "--frame-rate", "1000", "--fps")
    try:
        game.wait_for(r"(?s)(drive: \d+ frames.*){4}", 20)
        counts = sorted(fps_lines(game.log(), 0)[1:])
        return counts[len(counts) // 2] if counts else 0
    finally:
        game.end()  # only its rate matters: no need to close it as a player would


def main():
    xvfb, display = start_xvfb()
    folder = tempfile.mkdtemp(prefix="drive-window-")
    data = os.path.join(folder, "data")
    store = os.path.join(data, "preferences.sqlite3")
    wave_path = os.path.join(folder, "sound.wav")
    conf = os.path.join(folder, "alsoft.conf")
    with open(conf, "w") as f:
        f.write(f"[general]\ndrivers = wave\nchannels = mono\nsample-type = int16\n[wave]\nfile = {wave_path}\n")
    # Mesa's software driver is unloaded before the leak check at exit, so LeakSanitizer can name
    # neither it nor what it keeps; the game's own code is leak-checked by the autoplay tests.
    asan = os.environ.get("ASAN_OPTIONS", "")
    # A session of its own, as a desktop gives: without XDG_RUNTIME_DIR the system's libraries
    # write "error: XDG_RUNTIME_DIR is invalid or not set" into the game's output.
    runtime = tempfile.mkdtemp(prefix="drive-window-runtime-")
    env = dict(os.environ, DISPLAY=display, ALSOFT_CONF=conf, ALSOFT_LOGLEVEL="0", XDG_RUNTIME_DIR=runtime,
               ASAN_OPTIONS=(asan + ":" if asan else "") + "detect_leaks=0")
    games = []
    try:
        # Coins spent and a car bought, so that the store holds something to keep.
        seed = subprocess.run([DRIVE, "--autoplay", "garage", "--data-dir", data], env=env, timeout=120,
                              capture_output=True, text=True)
        check(seed.returncode == 0 and os.path.exists(store), "the garage autoplay filled a store")
        before = store_rows(store)

        # The garage at 30 frames a second: pacing, clicks, closing.
        game = Game(env, folder, "garage", "--size", "1280x720", "--data-dir", data, "--frame-rate", "30", "--fps")
        games.append(game)
        if not check(game.find_window() is not None, "the game opened a window named drive"):
            raise NoWindow()
        # A second game on the same folder, window or autoplay, is turned away before it reads.
        for second in ([], ["--autoplay", "garage"]):
            other = subprocess.run([DRIVE, "--data-dir", data] + second, env=env, timeout=60,
                                   capture_output=True, text=True)
            check(other.returncode == 2 and other.stderr == f"drive: '{data}' is in use by another running game\n",
                  f"a second game {second} on the folder says it is in use: {other.returncode} {other.stderr!r}")
        geometry = game.tool("xdotool", "getwindowgeometry", game.window).stdout
        check("1280x720" in geometry, "the window is 1280 x 720: " + geometry.strip().replace("\n", "; "))
        lines = game.wait_for(r"drive: \d+ frames in [\d.]+ s .*scene 0", 15)
        game.wait_for(r"(?s)(drive: \d+ frames.*){4}", 15)
        counts = fps_lines(game.log(), 0)[1:]  # the first second holds the start
        # The median second, so that one second lost to a busy machine does not decide.
        median = sorted(counts)[len(counts) // 2] if counts else 0
        floor = 20
        if counts and median < floor:
            # A machine that cannot draw the garage 30 times a second (a small one, or a
            # sanitizer build): the loop must still keep up with what the machine can do.
            floor = min(floor, int(0.6 * uncapped_rate(env, data)))
        check(len(counts) >= 2 and floor <= median <= 40,
              f"a target of 30 runs {floor} to 40 frames a second: {counts}")
        game.tool("xdotool", "mousemove", "--window", game.window, "960", "540", "click", "1")
        game.tool("xdotool", "mousemove", "--window", game.window, "200", "650", "click", "1")
        if game.wait_for(r"pointer 0 pressed at", 5):
            # A host without hit-testing writes where the pointer went.
            pressed = game.wait_for(r"pointer 0 (?:pressed|released) at (\d+), (\d+)", 5)
            check(pressed[:4] == [("960", "540")] * 2 + [("200", "650")] * 2,
                  f"clicks arrive at their pixels: {pressed}")
        else:
            time.sleep(1)
            check(game.process.poll() is None and "error:" not in game.log(),
                  "clicks went to the interface's hit-testing and the garage runs on")
        status = game.close()
        check(status == 0, f"closing the window ends the game with status 0 (got {status})")
        check(store_rows(store) == before, "the store is intact and unchanged after closing")
        wal = store + "-wal"
        check(not os.path.exists(wal) or os.path.getsize(wal) == 0, "no half-written journal is left")
        check("error:" not in game.log(), "the garage wrote no error lines")

        # The drag race hears its engine; R goes back to the garage.
        game = Game(env, folder, "drag", "--scene", "1", "--data-dir", data, "--fps")
        games.append(game)
        if not check(game.find_window() is not None, "the drag race opened a window"):
            raise NoWindow()
        check(bool(game.wait_for(r"frames in .*scene 1", 15)), "the drag race runs")
        game.tool("xdotool", "mousemove", "--window", game.window, "640", "360")
        game.tool("xdotool", "windowfocus", "--sync", game.window)
        time.sleep(1.5)
        game.tool("xdotool", "key", "r")
        check(bool(game.wait_for(r"frames in .*scene 0", 10)), "the R key went back to the garage")
        check(game.close() == 0, "closing the window ends the game with status 0")
        samples = wave_samples(wave_path)
        check(len(samples) > 44100 and max(abs(s) for s in samples) > 300,
              f"the drag car's engine was heard ({len(samples)} samples, peak "
              f"{max((abs(s) for s in samples), default=0)})")

        # Escape in the drag race quits the game by itself.
        game = Game(env, folder, "escape", "--scene", "1", "--data-dir", data)
        games.append(game)
        if not check(game.find_window() is not None, "the drag race opened a window again"):
            raise NoWindow()
        game.tool("xdotool", "mousemove", "--window", game.window, "640", "360")
        game.tool("xdotool", "windowfocus", "--sync", game.window)
        time.sleep(1.5)
        game.tool("xdotool", "key", "Escape")
        status = game.exits(15)
        check(status == 0, f"Escape in the drag race quits with status 0 (got {status})")
    except subprocess.TimeoutExpired as e:
        check(False, f"an outside program took too long: {e.cmd}")
    except NoWindow:
        pass  # nothing more to drive; the logs below say why
    finally:
        for game in games:
            game.end()
        xvfb.kill()
        xvfb.wait(timeout=10)
    if failures:
        for game in games:
            print(f"--- {game.log_path}\n{game.log()[-3000:]}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
