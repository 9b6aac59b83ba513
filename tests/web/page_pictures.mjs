// The README's pictures of the page, taken in headless chromium as the tests play it: the
// garage, driving on the waterfront, and a phone held upright asked to turn.
//   node tests/web/page_pictures.mjs [build/web] [docs/screenshots]
import path from "node:path";
import { GamePage, launch, root, serve } from "./page.mjs";

const web = path.resolve(process.argv[2] || path.join(root, "build/web"));
const out = path.resolve(process.argv[3] || path.join(root, "docs/screenshots"));
const whole = (box) => box && box.y - box.h / 2 >= 0 && box.y + box.h / 2 <= 720;
const speed = (s) => Number(GamePage.label(s, "\\d+", "/Speedometer/Kmh")?.text ?? -1);

const server = await serve(web);
const browser = await launch(process.env.CHROMIUM || "/usr/bin/chromium");
try {
  const game = new GamePage(await browser.browser.newPage());
  await game.open(server.address, "?report-screen");
  const garage = (s) => s.scene === 0 && whole(GamePage.button(s, "/DriveButton"));
  await game.untilScreen(garage, "the garage");
  await game.page.screenshot({ path: path.join(out, "web_garage.png") });
  await game.tapUntil((s) => garage(s) && GamePage.button(s, "/DriveButton"), (s) => s.scene === 4,
                      "the open world");
  await game.untilScreen((s) => s.scene === 4 && speed(s) === 0, "the car standing");
  await game.page.keyboard.down("ArrowUp");
  await game.untilScreen((s) => speed(s) >= 60, "the car at 60 km/h");
  await game.page.screenshot({ path: path.join(out, "web_driving.png") });
  await game.page.keyboard.up("ArrowUp");
  await game.page.setViewport({ width: 390, height: 844, hasTouch: true, isMobile: true });
  await game.page.screenshot({ path: path.join(out, "web_turn.png") });
  console.log(`wrote web_garage.png, web_driving.png and web_turn.png in ${out}`);
} finally {
  await browser.close();
  server.stop();
}
