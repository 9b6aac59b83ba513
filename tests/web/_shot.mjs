import puppeteer from "puppeteer-core";
import { spawn } from "node:child_process";
const srv = spawn("python3", ["/work/wt-web/web/serve.py", "/work/wt-web/build/web", "8791"], {stdio:"inherit"});
await new Promise(r => setTimeout(r, 800));
const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true,
  args: ["--use-angle=swiftshader","--enable-unsafe-swiftshader","--no-sandbox"], defaultViewport: {width:1280, height:720}});
const page = await browser.newPage();
page.on("console", m => console.log("[" + m.type() + "] " + m.text().slice(0, 300)));
page.on("pageerror", e => console.log("[pageerror] " + e));
await page.goto("http://127.0.0.1:8791/" + (process.argv[2] || ""), {waitUntil: "load"});
await new Promise(r => setTimeout(r, Number(process.argv[3] || 8000)));
await page.screenshot({ path: "/tmp/web_shot.png" });
await browser.close(); srv.kill();
