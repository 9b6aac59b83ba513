// The game in a real browser: build/web served on 127.0.0.1 and played in Debian's chromium,
// headless on SwiftShader's WebGL 2, with a finger on the on-screen buttons and keys.
//   node --test tests/web/web_test.mjs    (CHROMIUM=/usr/bin/chromium, DRIVE_WEB=build/web)
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, describe, it } from "node:test";
import { GamePage, launch, root, serve } from "./page.mjs";

const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
const folder = process.env.DRIVE_WEB || path.join(root, "build/web");

const label = GamePage.label;
const button = GamePage.button;
// On the screen whole: the garage's bar slides in from below at its start.
const whole = (box) => box && box.y - box.h / 2 >= 0 && box.y + box.h / 2 <= 720;
const isGarage = (s) => s.scene === 0 && whole(button(s, "/DriveButton")) && label(s, "DRIVE");
const isDriving = (s) => s.scene === 4 && button(s, "/PauseButton");
const balanceOn = (s) => label(s, " *\\d+", "Canvas/CoinText");

// Every row of every table of an SQLite file, read by Python's sqlite3 as the window tests read
// the desktop's store; the file must pass SQLite's integrity check.
function storeRows(bytes) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "drive-store-"));
  try {
    const file = path.join(folder, "preferences.sqlite3");
    fs.writeFileSync(file, bytes);
    const read = spawnSync("python3", ["-c", `
import json, sqlite3, sys
db = sqlite3.connect(f"file:{sys.argv[1]}?mode=ro", uri=True)
assert db.execute("pragma integrity_check").fetchone()[0] == "ok"
rows = []
for (table,) in db.execute("select name from sqlite_master where type = 'table' order by name"):
    rows += [[table] + list(r) for r in db.execute(f'select * from "{table}" order by 1')]
print(json.dumps(rows))
`, file], { encoding: "utf8" });
    assert.equal(read.status, 0, read.stderr);
    return JSON.parse(read.stdout);
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// How many pixels of a picture of the page inside `box` (canvas pixels) are near white (the
// labels' letters), read back by the browser itself from a screenshot.
async function whiteIn(page, box) {
  const png = await page.screenshot({ encoding: "base64" });
  return page.evaluate(
    async (data, box) => {
      const image = new Image();
      image.src = "data:image/png;base64," + data;
      await image.decode();
      const canvas = new OffscreenCanvas(image.width, image.height);
      const context = canvas.getContext("2d");
      context.drawImage(image, 0, 0);
      const r = window.devicePixelRatio;
      const x = Math.max(0, Math.round((box.x - box.w / 2) / r));
      const y = Math.max(0, Math.round((box.y - box.h / 2) / r));
      const pixels = context.getImageData(x, y, Math.max(1, Math.round(box.w / r)),
                                          Math.max(1, Math.round(box.h / r))).data;
      let white = 0;
      for (let i = 0; i < pixels.length; i += 4)
        if (pixels[i] > 220 && pixels[i + 1] > 220 && pixels[i + 2] > 220) ++white;
      return white;
    },
    png,
    box,
  );
}

// The state of the Web Audio context the game's OpenAL plays through.
const audioState = (page) => page.evaluate(() => AL.currentCtx.audioCtx.state);

// A tap on DRIVE wherever the garage shows it, until the game leaves the garage.
const tapDrive = (game) =>
  game.tapUntil((s) => isGarage(s) && button(s, "/DriveButton"), (s) => s.scene !== 0,
                "the garage left on a tap on DRIVE");

describe("the game in a browser page", () => {
  let server, browser, game, paid;

  before(async () => {
    server = await serve(folder);
    browser = await launch(chromium);
    game = new GamePage(await browser.browser.newPage());
  });
  after(async () => {
    await browser?.close();
    server?.stop();
  });

  it("loads without a console error and draws the garage with its labels", async () => {
    await game.open(server.address, "?report-screen");
    const garage = await game.untilScreen(isGarage, "the garage with DRIVE");
    assert.ok(balanceOn(garage), "the garage shows a coin balance");
    // White letters on the green button, where the interface says it drew them.
    const letters = await whiteIn(game.page, label(garage, "DRIVE"));
    assert.ok(letters > 200, `the DRIVE label is drawn in pixels (${letters} white)`);
    // Browsers start sound only after a gesture: the game's Web Audio waits for the first touch.
    assert.equal(await audioState(game.page), "suspended");
    assert.deepEqual(game.errors, []);
  });

  it("pays a watched rewarded video on the next drive, reached by a tap on DRIVE", async () => {
    const before = Number(balanceOn(game.screen).text);
    // The video's button answers once an ad has loaded; a load that found none is asked
    // again on the next garage visit: the page's reload.
    let card = null;
    for (let visit = 0; visit < 5 && !card; ++visit) {
      if (visit > 0) {
        await game.reload();
        await game.untilScreen(isGarage, "the garage again");
      }
      card = await game
        .tapUntil((s) => button(s, "/VideoButton"), (s) => label(s, "WATCH AND EARN 5000 COINS"),
                  "the video card", 15)
        .catch(() => null);
    }
    assert.ok(card, "a rewarded video was loaded on one of five visits");
    await game.page.waitForFunction(() => AL.currentCtx.audioCtx.state === "running",
                                    { timeout: 60000 });
    const watched = await game.untilScreen(
      (s) => label(s, "Reward earned!") && button(s, "RewardedVideo/CloseButton"), "the reward",
      120);
    assert.ok(game.lines.includes("User rewarded with: 5000 coins"));
    await game.tap(button(watched, "RewardedVideo/CloseButton"));
    await game.untilScreen(isGarage, "the garage after the video");
    await tapDrive(game);
    paid = before + 5000;
    await game.untilScreen((s) => isDriving(s) && label(s, ` *${paid}`),
                           "the driving screen with the paid balance");
  });

  const speed = (s) => Number(label(s, "\\d+", "/Speedometer/Kmh")?.text ?? -1);

  it("drives the car forward on the keys", async () => {
    await game.untilScreen((s) => isDriving(s) && speed(s) === 0, "the car standing");
    await game.page.keyboard.down("ArrowUp");
    await game.untilScreen((s) => isDriving(s) && speed(s) >= 20, "the car at 20 km/h on the up key");
    await game.page.keyboard.up("ArrowUp");
  });

  it("holds an on-screen button with one finger while another taps", async () => {
    // The pedal and the steering button hold while pressed (they are no buttons that click, so
    // the screen report leaves them out): their middles on a 1280 x 720 page, where the driving
    // screen's layout puts them (two thirds of its 1920 x 1080).
    const pedal = await game.page.touchscreen.touchStart(1180, 583);
    const steer = await game.page.touchscreen.touchStart(110, 610);
    await steer.end();
    // Only the first finger, still down, can keep the car gathering speed.
    await game.untilScreen((s) => isDriving(s) && speed(s) >= 40, "the car at 40 km/h on the pedal");
    await pedal.end();
  });

  it("follows the page's size and asks a phone held upright to turn", async () => {
    const prompt = () =>
      game.page.evaluate(() => getComputedStyle(document.getElementById("turn")).display);
    assert.equal(await prompt(), "none");
    await game.page.setViewport({ width: 960, height: 540, hasTouch: true, isLandscape: true });
    const smaller = await game.untilScreen((s) => {
      const pause = isDriving(s) && button(s, "/PauseButton");
      return pause && pause.x + pause.w / 2 <= 960 && pause.x > 800;
    }, "the pause button in the top right corner of a 960 x 540 page");
    assert.ok(label(smaller, "\\d+", "/Speedometer/Kmh").y < 540);
    await game.page.setViewport({ width: 390, height: 844, hasTouch: true, isMobile: true });
    assert.equal(await prompt(), "flex");
    await game.page.setViewport({ width: 1280, height: 720, hasTouch: true, isLandscape: true });
    assert.equal(await prompt(), "none");
  });

  it("keeps the paid balance in the desktop's store over a reload and a closed tab", async () => {
    await game.reload();
    const garage = await game.untilScreen(isGarage, "the garage after the reload");
    // The video's coins, and any the drive earned by the kilometre.
    const kept = Number(balanceOn(garage).text);
    assert.ok(kept >= paid, `${kept} coins kept of ${paid}`);
    // The file the browser keeps is the desktop's store: the coins under the desktop's key.
    const bytes = await game.page.evaluate(() => Array.from(FS.readFile("/player/preferences.sqlite3")));
    const rows = storeRows(Buffer.from(bytes));
    assert.ok(rows.some((row) => row.includes("save") && row.at(-1) === kept), JSON.stringify(rows));
    assert.deepEqual(game.errors, []);
    await game.page.close();
    const again = new GamePage(await browser.browser.newPage());
    await again.open(server.address, "?report-screen");
    const opened = await again.untilScreen(isGarage, "the garage in a new tab");
    assert.equal(Number(balanceOn(opened).text), kept);
    await again.page.close();
  });

  it("drives on a gamepad plugged in while the game runs", async () => {
    const page = await browser.browser.newPage();
    // The browser's gamepad API with one standard pad, plugged in by the test.
    await page.evaluateOnNewDocument(() => {
      let pad = null;
      navigator.getGamepads = () => [pad];
      window.plugPad = () => {
        pad = {
          id: "test pad (STANDARD GAMEPAD)", index: 0, mapping: "standard", connected: true,
          axes: [0, 0, 0, 0],
          buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
          get timestamp() { return performance.now(); },
        };
        const event = new Event("gamepadconnected");
        event.gamepad = pad;
        window.dispatchEvent(event);
      };
    });
    const padded = new GamePage(page);
    await padded.open(server.address, "?report-screen");
    await padded.untilScreen(isGarage, "the garage");
    await tapDrive(padded);
    await padded.untilScreen((s) => isDriving(s) && speed(s) === 0, "the car standing");
    await page.evaluate(() => {
      window.plugPad();
      navigator.getGamepads()[0].axes[1] = -1;  // the left stick pushed up
    });
    await padded.untilScreen((s) => isDriving(s) && speed(s) >= 20, "the car at 20 km/h on the stick");
    assert.deepEqual(padded.errors, []);
    await page.close();
  });

  it("says on the page why the game cannot start at a bad address", async () => {
    const page = await browser.browser.newPage();
    const bad = new GamePage(page);
    await bad.open(server.address, "?scene=9");
    await bad.until((g) => g.errors.length > 0, "the error line");
    await page.waitForFunction(() => document.getElementById("status").textContent !== "",
                               { timeout: 60000 });
    const shown = await page.evaluate(() => document.getElementById("status").textContent);
    assert.match(shown, /^drive: there is no scene 9 /);
    assert.equal(bad.errors.length, 1, bad.errors.join("\n"));
    await page.close();
  });

  // A browser that keeps nothing, from the start or once its quota is full: the game plays on
  // in memory and says so once, however many writes follow.
  const refusals = [
    {
      name: "IndexedDB refused (a private window)",
      refuse: () => {
        IDBFactory.prototype.open = () => {
          throw new DOMException("The operation is insecure.", "SecurityError");
        };
      },
    },
    {
      name: "the quota full",
      refuse: () => {
        IDBObjectStore.prototype.put = () => {
          throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
        };
      },
    },
  ];
  for (const { name, refuse } of refusals) {
    it(`plays on in memory with ${name}, and says so once`, async () => {
      const page = await browser.browser.newPage();
      await page.evaluateOnNewDocument(refuse);
      const refused = new GamePage(page);
      const told = () => refused.errors.filter((l) => l.includes("the browser keeps nothing"));
      await refused.open(server.address, "?report-screen");
      await refused.untilScreen(isGarage, "the garage");
      // The options' APPLY writes every setting: the store writes until the browser refuses.
      await refused.tap(button(refused.screen, "/SettingsButton"));
      await refused.untilScreen((s) => button(s, "OptionsScreen/ApplyButton"), "the options");
      await refused.tapUntil((s) => button(s, "OptionsScreen/ApplyButton"), () => told().length > 0,
                             "the refusal told");
      await refused.tap(button(refused.screen, "OptionsScreen/ApplyButton"));
      // APPLY puts the game on the options' resolution: CLOSE is found where it is drawn now.
      await refused.tapUntil((s) => button(s, "OptionsScreen/CloseButton"), isGarage,
                             "the garage after the options");
      assert.equal(told().length, 1, told().join("\n"));
      await tapDrive(refused);
      await refused.untilScreen(isDriving, "the driving screen");
      assert.deepEqual(refused.errors.filter((l) => !told().includes(l)), []);
      await page.close();
    });
  }
});
