#!/usr/bin/env python3
"""Play-throughs of the game in a window under a virtual X server, driven by real X input.

    window_test.py DRIVE X_CLOSE X_GRAB

The game runs as `drive` runs for a player; the test moves the mouse and presses keys through
xdotool, and judges the game by what the window shows: the pixels the X server holds for the
window (x_grab) and the texts and buttons the interface drew (--report-screen). Skips (exit 77)
only where Xvfb cannot start. Every outside program runs with a timeout."""
import os
import re
import sqlite3
import subprocess
import sys
import tempfile
import time

from window_play import GUARD, SKIP, Game, Tools, start_xvfb, stop_xvfb

DRIVE = sys.argv[1]
TOOLS = Tools(*sys.argv[1:4])
failures = []


def check(ok, what):
    print(("ok: " if ok else "FAILED: ") + what, flush=True)
    if not ok:
        failures.append(what)
    return ok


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


def stored_coins(path):
    for row in store_rows(path):
        if "save" in row:
            return row[-1]
    return None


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


def shows_text(game, screen, pattern, what, path_end=""):
    """The interface drew a label matching `pattern`, and the window's pixels show letters there
    once the label has come to rest (a panel slides in)."""
    label = Game.label(screen, pattern, path_end) if screen else None
    if not check(label is not None, f"{what}: a label '{pattern}' is drawn"):
        return False
    label = game.settled(lambda s: Game.label(s, pattern, path_end)) or label
    picture = game.grab()
    ink = picture.inked(label) if picture else 0
    return check(ink > 0.03, f"{what}: the window shows the letters of '{label['text']}' "
                             f"({ink:.0%} of its place inked)")


def fps_lines(text, scene):
    return [int(n) for n in re.findall(r"drive: (\d+) frames in [\d.]+ s \([\d.]+ a second\), scene " + str(scene), text)]


def uncapped_rate(env, data):
    """The garage's frames a second on this machine without a target, the median second."""
    game = Game(TOOLS, env, tempfile.mkdtemp(prefix="drive-window-uncapped-"), "uncapped", "--size",
                "1280x720", "--data-dir", data, "--frame-rate", "1000", "--fps")
    try:
        end = time.monotonic() + 20
        while time.monotonic() < end and len(fps_lines(game.log(), 0)) < 5:
            time.sleep(0.2)
        counts = sorted(fps_lines(game.log(), 0)[1:])
        return counts[len(counts) // 2] if counts else 0
    finally:
        game.end()  # only its rate matters: no need to close it as a player would


def no_display(env):
    """A display that names no X server ends the game at once with one line naming it."""
    started = time.monotonic()
    result = subprocess.run([DRIVE], env=dict(env, DISPLAY=":987"), capture_output=True, text=True,
                            timeout=30)
    took = time.monotonic() - started
    lines = result.stderr.strip().splitlines()
    # No hang: the run's own timeout says so; how fast is not the test's to judge.
    check(result.returncode == 2 and len(lines) == 1 and "':987'" in lines[0],
          f"an unreachable display: one line naming it and status 2 "
          f"(status {result.returncode}, {took:.1f} s, {lines})")


def garage_journey(env, folder, data, store, games):
    """The garage at 30 frames a second: labels, the video's coins, the open world's buttons, the
    pause panel and back to a garage that answers the mouse; then TRAFFIC, and closing."""
    game = Game(TOOLS, env, folder, "garage", "--size", "1280x720", "--data-dir", data, "--frame-rate",
                "30", "--fps", "--report-screen")
    games.append(game)
    if not check(game.find_window() is not None, "the game opened a window named drive"):
        return
    geometry = game.tool("xdotool", "getwindowgeometry", game.window).stdout
    check("1280x720" in geometry, "the window is 1280 x 720: " + geometry.strip().replace("\n", "; "))
    # A second game on the same folder, window or autoplay, is turned away before it reads.
    for second in ([], ["--autoplay", "garage"]):
        other = subprocess.run([DRIVE, "--data-dir", data] + second, env=env, timeout=60,
                               capture_output=True, text=True)
        check(other.returncode == 2 and other.stderr == f"drive: '{data}' is in use by another running game\n",
              f"a second game {second} on the folder says it is in use: {other.returncode} {other.stderr!r}")
    coins = stored_coins(store)
    garage = game.wait_screen(lambda s: s["scene"] == 0 and Game.button(s, "/DriveButton")
                              and Game.label(s, r" *\d+"))
    shows_text(game, garage, r"   %d" % coins, "the garage's coin balance")
    shows_text(game, garage, "DRIVE", "the garage's drive button")

    # Pacing: the median second of a target of 30.
    end = time.monotonic() + 15
    while time.monotonic() < end and len(fps_lines(game.log(), 0)) < 5:
        time.sleep(0.2)
    counts = fps_lines(game.log(), 0)[1:]  # the first second holds the start
    median = sorted(counts)[len(counts) // 2] if counts else 0
    floor = 20
    if counts and median < floor:
        # A machine that cannot draw the garage 30 times a second (a small one, or a
        # sanitizer build): the loop must still keep up with what the machine can do.
        floor = min(floor, int(0.6 * uncapped_rate(env, data)))
    check(len(counts) >= 2 and floor <= median <= 40,
          f"a target of 30 runs {floor} to 40 frames a second: {counts}")

    # The video button: its card comes up and, watched to the end, pays 5000 on the next drive.
    # A load that found no ad is asked again on the next garage visit, so a player who finds the
    # button idle goes to the drag race and back (R).
    card = None
    for visit in range(6):
        video = game.wait_screen(lambda s: s["scene"] == 0 and Game.button(s, "/VideoButton"), 10)
        if video is None:
            break
        time.sleep(2)  # the video's load takes up to 1.5 s
        game.click(Game.button(game.screen(), "/VideoButton"))
        card = game.wait_screen(lambda s: Game.label(s, "WATCH AND EARN 5000 COINS"), 3)
        if card:
            break
        race = Game.button(game.screen(), "/RaceButton")
        if race is None:
            break
        game.click(race)
        game.wait_screen(lambda s: s["scene"] == 1, 15)
        game.press("r")
    if check(card is not None, "the video button brought up the rewarded card"):
        shows_text(game, card, r"Reward in \d+ s", "the video card's countdown")
        watched = game.wait_screen(lambda s: Game.label(s, "Reward earned!") and
                                   Game.button(s, "RewardedVideo/CloseButton"), 30)
        check(watched is not None and "User rewarded with: 5000 coins" in game.log(),
              "watched to the end, the video rewarded 5000 coins")
        if watched:
            game.click(Game.button(watched, "RewardedVideo/CloseButton"))
    garage = game.wait_screen(lambda s: s["scene"] == 0 and Game.button(s, "/DriveButton"), 10)
    check(garage is not None, "the garage is back after the video")
    if garage is None:
        return
    game.click(Game.button(garage, "/DriveButton"))
    driving = game.wait_screen(lambda s: s["scene"] == 4 and Game.button(s, "/PauseButton"), 20)
    check(driving is not None, "DRIVE reached the open world's driving screen")
    if driving is None:
        return
    balance = r" *%d" % (coins + 5000)
    paid = game.wait_screen(lambda s: Game.label(s, balance), 10)
    shows_text(game, paid, balance, "the balance on the driving screen holds the video's 5000")

    # The pause button by mouse; an interstitial comes up with it when one has loaded, and its
    # close button (shown after a moment) answers the mouse too.
    time.sleep(1)
    game.click(Game.button(game.screen(), "/PauseButton"))
    game.wait_screen(lambda s: Game.label(s, "PAUSED"), 5)
    time.sleep(2.5)
    ad_close = Game.button(game.screen(), "Interstitial/CloseButton")
    if ad_close is not None:
        game.click(ad_close)
        check(game.wait_screen(lambda s: not Game.button(s, "Interstitial/CloseButton"), 5) is not None,
              "the interstitial's close button answered the mouse")
    paused = game.wait_screen(lambda s: Game.label(s, "PAUSED") and Game.button(s, "GarageButton"), 5)
    if not shows_text(game, paused, "PAUSED", "the pause button, clicked, showed the pause panel"):
        return
    garage_button = game.wait_screen(lambda s: Game.label(s, "GARAGE") and Game.button(s, "GarageButton"), 5)
    if not check(garage_button is not None, "the pause panel offers GARAGE to the mouse"):
        return
    game.click(Game.button(garage_button, "GarageButton"))
    garage = game.wait_screen(lambda s: s["scene"] == 0 and Game.button(s, "/ArrowRight"), 20)
    if not check(garage is not None, "GARAGE went back to the garage"):
        return
    name = [l["text"] for l in garage["labels"] if l["y"] < 80 and l["w"] > 300]
    game.click(Game.button(garage, "/ArrowRight"))
    browsed = game.wait_screen(lambda s: s["scene"] == 0 and
                               [l["text"] for l in s["labels"] if l["y"] < 80 and l["w"] > 300] != name, 5)
    check(browsed is not None, f"the garage answers the mouse after the pause panel (was {name})")
    game.click(Game.button(game.screen(), "/ArrowLeft"))

    # TRAFFIC: the open world with its traffic, driving. How soon is the benchmarks' to measure: a
    # loaded machine or a sanitizer build takes longer, and a test must not fail for it.
    traffic = game.wait_screen(lambda s: s["scene"] == 0 and Game.button(s, "/TrafficButton"), 5)
    if check(traffic is not None, "the garage offers TRAFFIC"):
        clicked = time.monotonic()
        game.click(Game.button(traffic, "/TrafficButton"))
        driving = game.wait_screen(lambda s: s["scene"] == 4 and Game.button(s, "/PauseButton"), 30)
        took = time.monotonic() - clicked
        check(driving is not None, f"TRAFFIC reached the driving screen (in {took:.1f} s)")

    balance = stored_coins(store)
    status = game.close()
    check(status == 0, f"closing the window ends the game with status 0 (got {status})")
    check(stored_coins(store) == balance == coins + 5000,
          f"the store is intact and holds the balance the game showed ({stored_coins(store)})")
    wal = store + "-wal"
    check(not os.path.exists(wal) or os.path.getsize(wal) == 0, "no half-written journal is left")
    check("error:" not in game.log(), "the garage and the open world wrote no error lines")


def drag_journey(env, folder, data, wave_path, games):
    """The drag race: the countdown's digits, the gear by key, the flag, RESTART by mouse, the
    engine heard; R goes back to the garage."""
    game = Game(TOOLS, env, folder, "drag", "--scene", "1", "--data-dir", data, "--report-screen")
    games.append(game)
    if not check(game.find_window() is not None, "the drag race opened a window"):
        return
    def countdown(s):
        return Game.label(s, r"\d", "/CountdownText")

    digits = []
    first = game.wait_screen(countdown, 10)
    if first:
        shows_text(game, first, r"\d", "the countdown", "/CountdownText")
    end = time.monotonic() + 10 * GUARD
    while time.monotonic() < end:
        s = game.screen()
        digit = countdown(s)["text"] if countdown(s) else None
        if digit and digits[-1:] != [digit]:
            digits.append(digit)
        if s["scene"] == 1 and digits and not digit:
            break
        time.sleep(0.05)
    check(digits == ["3", "2", "1"], f"the countdown showed 3, 2, 1 ({digits})")
    gear = game.wait_screen(lambda s: not countdown(s) and Game.label(s, "1", "/GearText"), 5)
    shows_text(game, gear, "1", "the race starts in gear 1", "/GearText")
    game.press("Up")
    shifted = game.wait_screen(lambda s: Game.label(s, "2", "/GearText"), 5)
    check(shifted is not None, "the up arrow shifted to gear 2")
    for _ in range(4):
        time.sleep(1.5)
        game.press("Up")
    finish = game.wait_screen(lambda s: Game.label(s, "FINISH") and Game.button(s, "/RestartButton"), 60)
    if check(finish is not None, "the car reached the flag: FINISH and the result panel"):
        shows_text(game, finish, "FINISH", "the result panel")
        # The first race to the flag in this data folder: its time is the best, kept with the
        # run, and the run recorded in the window replays headless to the same bits.
        timed = game.wait_screen(lambda s: Game.label(s, "NEW BEST", "/NewBest"), 5)
        check(timed is not None and Game.label(timed, r"TIME \d+\.\d\d s    BEST \d+\.\d\d s"),
              "the result panel shows the time, the best and NEW BEST")
        replay = subprocess.run([DRIVE, "--replay", os.path.join(data, "best_drag.run")], env=env,
                                timeout=300, capture_output=True, text=True)
        said = (replay.stdout + replay.stderr).strip().splitlines()
        check(replay.returncode == 0 and "to the last bit" in replay.stdout,
              "the race played in the window replays to the last bit (" +
              (said[-1] if said else "nothing said") + ")")
        game.click(Game.button(finish, "/RestartButton"))
        again = game.wait_screen(lambda s: countdown(s) and countdown(s)["text"] == "3", 10)
        check(again is not None, "RESTART, clicked, started the countdown again")
    game.press("r")
    check(game.wait_screen(lambda s: s["scene"] == 0, 10) is not None, "the R key went back to the garage")
    check(game.close() == 0, "closing the window ends the game with status 0")
    samples = wave_samples(wave_path)
    check(len(samples) > 44100 and max(abs(s) for s in samples) > 300,
          f"the drag car's engine was heard ({len(samples)} samples, peak "
          f"{max((abs(s) for s in samples), default=0)})")

    # Escape in the drag race quits the game by itself.
    game = Game(TOOLS, env, folder, "escape", "--scene", "1", "--data-dir", data, "--report-screen")
    games.append(game)
    if check(game.find_window() is not None, "the drag race opened a window again"):
        game.wait_screen(lambda s: s["scene"] == 1, 10)
        game.press("Escape")
        status = game.exits(15)
        check(status == 0, f"Escape in the drag race quits with status 0 (got {status})")


def free_mode_journey(env, folder, data, games):
    """The harbour: walk to the car, F to get in, the help panel names the keys, F to get out."""
    game = Game(TOOLS, env, folder, "harbour", "--scene", "2", "--data-dir", data, "--report-screen")
    games.append(game)
    if not check(game.find_window() is not None, "the harbour opened a window"):
        return
    game.wait_screen(lambda s: s["scene"] == 2 and Game.button(s, "BackToGarage"), 15)
    # The car stands ahead and stops the walk: walk on, asking for it with F, until the player
    # is in (the help panel shows), however slowly a loaded machine walks.
    in_car = lambda s: Game.label(s, "Enter/Exit Vehicle: F")
    panel = None
    end = time.monotonic() + 10 * GUARD
    game.tool("xdotool", "keydown", "w")
    try:
        while panel is None and time.monotonic() < end and game.process.poll() is None:
            game.press("f")
            panel = game.wait_screen(in_car, 0.1)
    finally:
        game.tool("xdotool", "keyup", "w")
    if not check(panel is not None, "walking to the car, F got the player in: the help panel shows"):
        return
    for text in ["Enter/Exit Vehicle: F", "Start the vehicle: E", "Hand Brake: Space", "Pause: P"]:
        shows_text(game, panel, re.escape(text), "the help panel in the car")
    game.press("f")
    check(game.wait_screen(lambda s: not Game.label(s, "Enter/Exit Vehicle: F"), 5) is not None,
          "F got the player out again: the help panel went")
    check(game.close() == 0, "closing the harbour's window ends the game with status 0")


def main():
    for _ in range(5):
        xvfb, display = start_xvfb()
        if xvfb is not None:
            break
        print(f"note: Xvfb's display {display} could not be reached; starting another", flush=True)
    else:
        print(f"SKIP: no display Xvfb offered could be reached (the last: {display})")
        return SKIP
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
        no_display(env)
        # Coins spent and a car bought, so that the store holds something to keep.
        seed = subprocess.run([DRIVE, "--autoplay", "garage", "--data-dir", data], env=env, timeout=120,
                              capture_output=True, text=True)
        check(seed.returncode == 0 and os.path.exists(store), "the garage autoplay filled a store")
        for journey in (lambda: garage_journey(env, folder, data, store, games),
                        lambda: drag_journey(env, folder, data, wave_path, games),
                        lambda: free_mode_journey(env, folder, data, games)):
            journey()
            for game in games:
                game.end()  # a journey cut short leaves no window behind for the next
    except subprocess.TimeoutExpired as e:
        check(False, f"an outside program took too long: {e.cmd}")
    finally:
        for game in games:
            game.end()
        stop_xvfb(xvfb)
    if failures:
        for game in games:
            text = "\n".join(l for l in game.log().splitlines() if not l.startswith("drive: screen"))
            print(f"--- {game.log_path} (without its screen lines)\n{text[-3000:]}")
        print(f"--- pictures and logs kept in {folder}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
