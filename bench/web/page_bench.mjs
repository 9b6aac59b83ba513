// The web build's figures beside the desktop's, printed as a table:
//  - the download: drive.wasm, drive.data and drive.js as served and gzipped;
//  - the open world's scripts and physics on one frame (nothing drawn, Bullet, the car driving
//    in circles): timed by the page itself (`?page-bench=FRAMES`) and by frame_bench's
//    BM_FrameOfOpenWorldOnBullet natively, and their ratio;
//  - frames a second of the page in headless chromium (SwiftShader's WebGL 2) and of the
//    desktop's window under Xvfb (llvmpipe), the garage and the open world, the median second.
//   node bench/web/page_bench.mjs [build/web] [build/release]
// (tests/web's node modules: tests/web/run.sh or npm ci there installs them.)
import { spawn, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { GamePage, launch, root, serve } from "../../tests/web/page.mjs";

const web = path.resolve(process.argv[2] || path.join(root, "build/web"));
const native = path.resolve(process.argv[3] || path.join(root, "build/release"));
const kFrames = 600;
const kRuns = 3;  // page loads of the bench, and native repetitions: their medians
const kSeconds = 12;  // of frames a second to take the median of

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const fpsOf = (lines) =>
  lines.map((l) => l.match(/^drive: \d+ frames in [\d.]+ s \(([\d.]+) a second\)/))
       .filter(Boolean).map((m) => Number(m[1])).slice(1);  // the first second holds the start

function download() {
  const rows = [];
  for (const file of ["drive.wasm", "drive.data", "drive.js", "index.html"]) {
    const bytes = fs.readFileSync(path.join(web, file));
    rows.push({ file, bytes: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length });
  }
  return rows;
}

async function pageFigures(chromium) {
  const server = await serve(web);
  const browser = await launch(chromium);
  try {
    const game = new GamePage(await browser.browser.newPage());
    const medians = [], means = [];
    for (let run = 0; run < kRuns; ++run) {
      game.lines = [];
      await game.open(server.address, `?page-bench=${kFrames}`);
      const line = await game.until((g) => g.lines.find((l) => l.startsWith("drive: page bench:")),
                                    "the page's bench", 300);
      const [, med, mean] = line.match(/median ([\d.]+) ms, mean ([\d.]+) ms/).map(Number);
      medians.push(med);
      means.push(mean);
    }
    const fps = {};
    for (const [name, query] of [["garage", "?fps"], ["open world", "?fps&scene=4"]]) {
      await game.open(server.address, query);
      await game.until((g) => fpsOf(g.lines).length >= kSeconds, `${kSeconds} s of ${name}`, 300);
      fps[name] = median(fpsOf(game.lines));
      game.lines = [];
    }
    return { median: median(medians), mean: median(means), fps };
  } finally {
    await browser.close();
    server.stop();
  }
}

function nativeFrame() {
  const bench = path.join(native, "bench/frame_bench");
  if (!fs.existsSync(bench)) return null;
  const run = spawnSync(bench, ["--benchmark_filter=BM_FrameOfOpenWorldOnBullet",
                                "--benchmark_format=json", `--benchmark_repetitions=${kRuns}`],
                        { encoding: "utf8" });
  const runs = JSON.parse(run.stdout).benchmarks.filter((b) => b.run_type === "iteration");
  return median(runs.map((b) => (b.real_time * { ns: 1e-6, us: 1e-3, ms: 1 }[b.time_unit])));
}

// The desktop's window under its own virtual X server, --frame-rate 1000 --fps.
function nativeFps(scene) {
  const drive = path.join(native, "app/drive");
  if (!fs.existsSync(drive) || spawnSync("which", ["xvfb-run"]).status !== 0) return null;
  const data = fs.mkdtempSync(path.join(os.tmpdir(), "drive-bench-"));
  return new Promise((resolve) => {
    const game = spawn("xvfb-run", ["-a", "-s", "-screen 0 1280x720x24", drive, "--frame-rate",
                                    "1000", "--fps", "--scene", String(scene), "--data-dir", data],
                       { stdio: ["ignore", "pipe", "ignore"], detached: true });
    const lines = [];
    game.stdout.setEncoding("utf8");
    game.stdout.on("data", (text) => {
      lines.push(...text.split("\n"));
      if (fpsOf(lines).length >= kSeconds) process.kill(-game.pid, "SIGTERM");
    });
    game.on("exit", () => {
      fs.rmSync(data, { recursive: true, force: true });
      resolve(fpsOf(lines).length ? median(fpsOf(lines)) : null);
    });
  });
}

const files = download();
const page = await pageFigures(process.env.CHROMIUM || "/usr/bin/chromium");
const frame = nativeFrame();
const windowFps = { garage: await nativeFps(0), "open world": await nativeFps(4) };

const mb = (n) => (n / 1e6).toFixed(2) + " MB";
console.log("| file | size | gzip |\n|---|---|---|");
for (const f of files) console.log(`| ${f.file} | ${mb(f.bytes)} | ${mb(f.gzip)} |`);
const sum = (key) => files.reduce((total, f) => total + f[key], 0);
console.log(`| all | ${mb(sum("bytes"))} | ${mb(sum("gzip"))} |\n`);
console.log("| open world frame, scripts and physics | median | mean |\n|---|---|---|");
console.log(`| page (${kFrames} frames, median of ${kRuns} loads) | ${page.median.toFixed(3)} ms | ` +
            `${page.mean.toFixed(3)} ms |`);
if (frame !== null) {
  console.log(`| native (frame_bench, median of ${kRuns}) | | ${frame.toFixed(3)} ms |`);
  console.log(`| page / native | | ${(page.mean / frame).toFixed(2)} |`);
}
console.log("\n| frames a second | page, headless chromium | window, Xvfb |\n|---|---|---|");
for (const name of ["garage", "open world"])
  console.log(`| ${name} | ${page.fps[name].toFixed(1)} | ${windowFps[name]?.toFixed(1) ?? "-"} |`);
