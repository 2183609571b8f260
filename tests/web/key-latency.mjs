// From a key to the picture in the page, in headless Chromium (run by hand, not by the tests;
// needs build-web/): the paced page plays to a level (Space on the title, a click on NEW
// GAME), then takes COUNT taps of Right (default 100) at random moments, each held 40 ms, as
// bench/key-latency.sh sends Left to the desktop window (Right, because the dragon starts
// against the left wall: here each tap's step is looked for in the pictures). The page runs
// its frames in its requestAnimationFrame callback; the first frame after a key's event whose
// dragon has moved is the one that shows it, and the time from the event to the end of that
// frame's drawing on the canvas is the key's time to the picture, in frames of 1/60 s.
// Prints the median and the worst.
//   node tests/web/key-latency.mjs

import { launchBrowser, openPage, startServer } from './harness.mjs';
import { pacedDriver } from './paced.mjs';

const count = Number(process.env.COUNT || 100);
const key = 'ArrowRight';
const frame = 1000 / 60;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A fixed sequence of pauses between taps, as the desktop bench's, so runs compare.
let seed = 1;
const random = () => {
  seed = (seed * 1103515245 + 12345) % 2147483648;
  return seed / 2147483648;
};

const server = await startServer();
const browser = await launchBrowser();
try {
  const page = await openPage(browser);
  await page.setViewport({ width: 1000, height: 800 });
  await page.goto(server.page);
  const { until, framesLater, openMenuItem } = pacedDriver(page);
  await openMenuItem(0);
  await until('s.GameActive === 1', 'the click started a game');
  await framesLater(120);
  await page.evaluate((key) => {
    window.keyDowns = [];
    window.addEventListener('keydown', (e) => {
      if (e.code === key && !e.repeat) window.keyDowns.push(e.timeStamp);
    }, true);
    // Each stretch's entry gets the dragon's place as the stretch left it.
    const timings = [];
    timings.push = function (entry) {
      const dragon = /"Dragon":\{"X":([-\d.]+)/.exec(orvanta.state());
      return Array.prototype.push.call(this, [...entry, dragon ? Number(dragon[1]) : NaN]);
    };
    Module.orvantaTimings = timings;
  }, key);
  for (let i = 0; i < count; i++) {
    await sleep(150 + 100 * random());
    await page.keyboard.down(key);
    await sleep(40);
    await page.keyboard.up(key);
  }
  await framesLater(10);
  const { downs, timings } = await page.evaluate(() => ({ downs: window.keyDowns, timings: Module.orvantaTimings }));
  if (downs.length !== count) throw new Error(`${count} Left sent, ${downs.length} reached the page`);
  // Each stretch of frames run: [frame, milliseconds, of which the picture, time at its end,
  // the dragon's x after it].
  const stretches = timings.map(([, ms, , end, x]) => ({ start: end - ms, end, x }));
  const latencies = downs.map((down) => {
    const after = stretches.findIndex((s) => s.start > down);
    const shown = stretches.findIndex((s, i) => i >= Math.max(after, 1) && s.x > stretches[i - 1].x);
    if (after < 1 || shown < 0 || shown > after + 4)
      throw new Error(`the tap at ${down.toFixed(1)} ms moved the dragon in no frame soon after it`);
    return (stretches[shown].end - down) / frame;
  }).sort((a, b) => a - b);
  const median = latencies[Math.floor(latencies.length / 2)];
  console.log(`page: ${latencies.length} taps, key to picture median ${median.toFixed(2)} frames, ` +
    `worst ${latencies.at(-1).toFixed(2)}, best ${latencies[0].toFixed(2)}`);
} finally {
  await browser.close();
  await server.close();
}
