// From a key to the picture in the page, in headless Chromium (run by hand, not by the tests;
// needs build-web/): the paced page plays to a level (Space on the title, a click on NEW
// GAME), then takes COUNT taps of Left (default 100) at random moments, each held 40 ms, as
// bench/key-latency.sh sends them to the desktop window. The page runs its frames in its
// requestAnimationFrame callback and reads the keys at the start of each, so the frame that
// reads a key is the first to start after the key's event; the time from the event to the end
// of that frame's drawing on the canvas is the key's time to the picture, in frames of 1/60 s.
// Prints the median and the worst.
//   node tests/web/key-latency.mjs

import { launchBrowser, openPage, startServer } from './harness.mjs';
import { pacedDriver } from './paced.mjs';

const count = Number(process.env.COUNT || 100);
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
  await page.evaluate(() => {
    window.leftDowns = [];
    window.addEventListener('keydown', (e) => {
      if (e.code === 'ArrowLeft' && !e.repeat) window.leftDowns.push(e.timeStamp);
    }, true);
    Module.orvantaTimings = [];
  });
  for (let i = 0; i < count; i++) {
    await sleep(150 + 100 * random());
    await page.keyboard.down('ArrowLeft');
    await sleep(40);
    await page.keyboard.up('ArrowLeft');
  }
  await framesLater(10);
  const { downs, timings } = await page.evaluate(() => ({ downs: window.leftDowns, timings: Module.orvantaTimings }));
  if (downs.length !== count) throw new Error(`${count} Left sent, ${downs.length} reached the page`);
  // Each stretch of frames run: [frame, milliseconds, of which the picture, time at its end].
  const stretches = timings.map(([, ms, , end]) => ({ start: end - ms, end }));
  const latencies = downs.map((down) => {
    const reader = stretches.find((s) => s.start > down);
    if (!reader) throw new Error(`no frame ran after the key at ${down.toFixed(1)} ms`);
    return (reader.end - down) / frame;
  }).sort((a, b) => a - b);
  const median = latencies[Math.floor(latencies.length / 2)];
  console.log(`page: ${latencies.length} taps, key to picture median ${median.toFixed(2)} frames, ` +
    `worst ${latencies.at(-1).toFixed(2)}, best ${latencies[0].toFixed(2)}`);
} finally {
  await browser.close();
  await server.close();
}
