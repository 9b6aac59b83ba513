#!/usr/bin/env python3
"""The README's pictures of the window game, taken from the window as a player sees it.

    window_pictures.py BUILD_FOLDER OUT_FOLDER

Plays the game under a virtual X server at 1280 x 720 (a fresh store with some coins) and
keeps the window's pixels at each screen as OUT_FOLDER/window_*.png."""
import os
import subprocess
import sys
import tempfile
import time

from window_play import Game, Tools, start_xvfb, stop_xvfb


def main():
    build, out = sys.argv[1], sys.argv[2]
    tools = Tools(os.path.join(build, "app/drive"), os.path.join(build, "tests/window/x_close"),
                  os.path.join(build, "tests/window/x_grab"))
    os.makedirs(out, exist_ok=True)
    for _ in range(5):
        xvfb, display = start_xvfb()
        if xvfb is not None:
            break
    else:
        raise SystemExit(f"window_pictures.py: no display Xvfb offered could be reached ({display})")
    folder = tempfile.mkdtemp(prefix="drive-window-pictures-")
    data = os.path.join(folder, "data")
    env = dict(os.environ, DISPLAY=display)
    subprocess.run([tools.drive, "--autoplay", "garage", "--data-dir", data], env=env,
                   capture_output=True, timeout=300, check=True)
    taken = []

    def keep(game, name):
        path = os.path.join(out, f"window_{name}.png")
        if game.grab(path):
            taken.append(path)

    def play(*args):
        game = Game(tools, env, folder, "pictures", "--size", "1280x720", "--data-dir", data,
                    "--report-screen", *args)
        if game.find_window() is None:
            game.end()
            raise SystemExit(f"window_pictures.py: the game showed no window:\n{game.log()[-2000:]}")
        return game

    try:
        game = play()
        garage = game.wait_screen(lambda s: s["scene"] == 0 and Game.button(s, "/DriveButton"))
        game.settled(lambda s: Game.button(s, "/DriveButton"))
        time.sleep(1)
        keep(game, "garage")
        game.click(Game.button(garage, "/DriveButton"))
        game.wait_screen(lambda s: s["scene"] == 4 and Game.button(s, "/PauseButton"))
        time.sleep(4)  # the start-up turn is over; the car stands on the waterfront
        game.press("w", hold=2.5)
        keep(game, "driving")
        game.click(Game.button(game.screen(), "/PauseButton"))
        game.wait_screen(lambda s: Game.label(s, "PAUSED"))
        time.sleep(2.5)
        if Game.button(game.screen(), "Interstitial/CloseButton"):
            keep(game, "interstitial")
            game.click(Game.button(game.screen(), "Interstitial/CloseButton"))
            time.sleep(1)
        game.settled(lambda s: Game.label(s, "PAUSED"))
        keep(game, "pause_panel")
        game.close()
        game.end()

        game = play("--scene", "1")
        game.wait_screen(lambda s: Game.label(s, "2", "/CountdownText"))
        keep(game, "drag_race")
        game.wait_screen(lambda s: not Game.label(s, r"\d", "/CountdownText"))
        for _ in range(3):
            time.sleep(1.5)
            game.press("Up")
        game.press("Shift_L", hold=1.5)
        keep(game, "drag_race_nitro")
        game.close()
        game.end()

        game = play("--scene", "2")
        game.wait_screen(lambda s: Game.button(s, "BackToGarage"))
        game.press("w", hold=1.6)
        time.sleep(0.3)
        game.press("f")
        game.wait_screen(lambda s: Game.label(s, "Enter/Exit Vehicle: F"))
        time.sleep(1)
        keep(game, "harbour")
        game.close()
        game.end()
    finally:
        stop_xvfb(xvfb)
    for path in taken:
        print("wrote", path)
    return 0 if len(taken) >= 6 else 1


if __name__ == "__main__":
    sys.exit(main())
