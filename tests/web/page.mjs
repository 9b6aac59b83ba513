// The web build in Debian's chromium, headless, driven through its DevTools protocol: a served
// build/web, a browser profile of its own (so IndexedDB lasts over reloads), and the lines the
// page prints on its console (`drive: screen {...}` with --report-screen, the game's log).
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import readline from "node:readline";
import puppeteer from "puppeteer-core";

const here = path.dirname(new URL(import.meta.url).pathname);
export const root = path.resolve(here, "../..");

// The static server of `scripts/run --web` on a free port; resolves to its address.
export function serve(folder) {
  const server = spawn("python3", [path.join(root, "web/serve.py"), folder, "0"], {
    stdio: ["ignore", "pipe", "inherit"],
  });
  // The server goes with this process, however it ends.
  const stop = () => server.kill();
  process.on("exit", stop);
  for (const signal of ["SIGINT", "SIGTERM"])
    process.on(signal, () => {
      stop();
      process.exit(1);
    });
  return new Promise((resolve, reject) => {
    server.on("error", reject);
    server.on("exit", (code) => reject(new Error(`the server ended (${code})`)));
    readline.createInterface({ input: server.stdout }).on("line", (line) => {
      const found = line.match(/http:\/\/127\.0\.0\.1:\d+\//);
      if (found) resolve({ address: found[0], stop });
    });
  });
}

export async function launch(chromium) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "drive-web-"));
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    args: [
      "--use-angle=swiftshader",
      "--enable-unsafe-swiftshader",
      "--no-sandbox",
      "--window-size=1280,720",
    ],
    // A touch screen, as a phone's: taps are fingers, not a mouse.
    defaultViewport: { width: 1280, height: 720, hasTouch: true, isLandscape: true },
  });
  return {
    browser,
    close: async () => {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A page of the game: its console lines, its screens, and waiting for what it shows.
export class GamePage {
  constructor(page) {
    this.page = page;
    this.lines = [];
    this.errors = [];
    this.screen = null;
    this.waiters = [];
    page.on("console", (message) => this.take(message.type(), message.text()));
    page.on("pageerror", (error) => this.take("error", String(error)));
  }

  take(type, text) {
    this.lines.push(text);
    if (type === "error") this.errors.push(text);
    const screen = text.match(/^drive: screen (\{.*\})$/);
    if (screen) this.screen = JSON.parse(screen[1]);
    this.waiters = this.waiters.filter((w) => !w());
  }

  // Resolves with what `test` returns once it returns something for a new console line (or
  // for what is there already); rejects after `seconds`, naming `what`.
  until(test, what, seconds = 60) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.waiters = this.waiters.filter((w) => w !== check);
        reject(new Error(`${what}: not within ${seconds} s; last screen ${JSON.stringify(this.screen)}`));
      }, seconds * 1000);
      const check = () => {
        let found;
        try {
          found = test(this);
        } catch (error) {
          found = undefined;
        }
        if (!found) return false;
        clearTimeout(timer);
        resolve(found);
        return true;
      };
      if (!check()) this.waiters.push(check);
    });
  }

  untilScreen(test, what, seconds) {
    return this.until((game) => game.screen && test(game.screen) && game.screen, what, seconds);
  }

  static label(screen, pattern, pathEnd = "") {
    const whole = new RegExp(`^(?:${pattern})$`);
    return screen.labels.find((l) => whole.test(l.text) && l.path.endsWith(pathEnd));
  }

  static button(screen, pathEnd) {
    return screen.buttons.find((b) => b.path.endsWith(pathEnd));
  }

  async open(address, query) {
    this.screen = null;
    await this.page.goto(address + query, { waitUntil: "load" });
  }

  async reload() {
    this.screen = null;
    await this.page.reload({ waitUntil: "load" });
  }

  // Taps `place` (found on the screen by `find`) until the screen passes `test`, as a player
  // taps a button that has not come alive yet again; resolves with that screen.
  async tapUntil(find, test, what, seconds = 60) {
    let done = false;
    const reached = this.untilScreen(test, what, seconds).finally(() => (done = true));
    reached.catch(() => {});
    while (!done) {
      const place = this.screen && find(this.screen);
      if (place) await this.tap(place);
      await Promise.race([reached, new Promise((r) => setTimeout(r, 500))]).catch(() => {});
    }
    return reached;
  }

  // A finger on the middle of a place the screen report gave (pixels of the canvas, which the
  // page may stretch: a high-density screen, or a resolution the options chose).
  async tap(place) {
    const [x, y] = await this.page.evaluate(() => {
      const canvas = document.getElementById("canvas");
      return [canvas.clientWidth / canvas.width, canvas.clientHeight / canvas.height];
    });
    await this.page.touchscreen.tap(place.x * x, place.y * y);
  }
}
