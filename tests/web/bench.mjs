// The web version's measurements, in headless Chromium on this machine (run by hand, not by
// the tests; needs build-web/ and, for the native column, build/bench/orvanta_bench):
//   node tests/web/bench.mjs               everything below
//   node tests/web/bench.mjs first-frame   only the first frame and the site's size
//   node tests/web/bench.mjs throttled     only the paced page with the processor slowed
//     --gpu: Chromium with its graphics process (a software one here), not all on the processor;
//     --drawing=webgl or 2d: the page draws so whatever Chromium's graphics (by default it
//     chooses); ORVANTA_BENCH_RATES=1,4 and ORVANTA_BENCH_SCREENS=menu,play pick some cases
// - the median frame of every screen, as bench/ measures natively, in microseconds
//   and as a multiple of the bare frame, in the browser and natively;
// - the mean main-thread time of a frame in the page itself, paced as a player sees it (the
//   game's frame, its picture on the canvas, and getting control back from the browser);
// - with Chromium's CPU throttling at 1, 4 and 6 times, the game frames a second in the paced
//   page on every screen, and its main thread's milliseconds a frame: the game's frame
//   (the stretches the game runs, less its picture) and the rest, which is putting the
//   picture on the screen (the page's canvas calls, and the browser drawing it);
// - the time from opening the page on a local server to its first frame on the canvas;
// - the size of the whole site.

import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { launchBrowser, menuItem, nativeBuild, openPage, scriptFile, setModuleOptions, site, skipIntro, startServer } from './harness.mjs';

// Each screen with the frames that are measured (from, to).
const screens = [
  { name: 'intro zoom', script: '', from: 10, to: 100 },
  { name: 'intro break-up', script: skipIntro, from: 105, to: 175 },
  { name: 'menu', script: skipIntro + '185 mouse 330 180\n', from: 200, to: 500 },
  { name: 'high scores', script: skipIntro + menuItem(1), from: 220, to: 520 },
  { name: 'load level', script: skipIntro + menuItem(2), from: 220, to: 520 },
  { name: 'play', script: scriptFile('bubbles-and-bonus.txt'), level: 2, from: 300, to: 1100 },
  { name: 'play, killer level', script: scriptFile('killer-bullets.txt'), level: 4, from: 300, to: 760 },
];

// Every screen of the paced page for the throttled figures, measured from frame `from`.
const pacedScreens = [
  { name: 'intro', script: '', from: 20, to: 200 },
  { name: 'intro break-up', script: skipIntro, from: 105, to: 175 },
  { name: 'menu', script: skipIntro + '185 mouse 330 180\n', from: 220, to: 400 },
  { name: 'high scores', script: skipIntro + menuItem(1), from: 240, to: 420 },
  { name: 'load level', script: skipIntro + menuItem(2), from: 240, to: 420 },
  { name: 'options', script: skipIntro + menuItem(3), from: 240, to: 420 },
  { name: 'help', script: skipIntro + menuItem(4), from: 240, to: 420 },
  { name: 'other games', script: skipIntro + menuItem(5), from: 240, to: 420 },
  { name: 'play', script: scriptFile('bubbles-and-bonus.txt'), level: 2, from: 300, to: 600 },
  { name: 'play, killer level', script: scriptFile('killer-bullets.txt'), level: 4, from: 300, to: 600 },
];
const throttleRates = (process.env.ORVANTA_BENCH_RATES || '1,4,6').split(',').map(Number);
const only = process.env.ORVANTA_BENCH_SCREENS?.split(',');
// --drawing=webgl or --drawing=2d: the page draws so whatever the browser's graphics.
const drawing = process.argv.find((a) => a.startsWith('--drawing='))?.slice(10);

const mean = (values) => values.reduce((a, b) => a + b, 0) / values.length;

// The native benchmark's median frame in microseconds and its ratio by screen.
function nativeFrames() {
  const run = JSON.parse(execFileSync(join(nativeBuild, 'bench', 'orvanta_bench'), ['--benchmark_format=json'],
    { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }));
  return new Map(run.benchmarks.map((b) => [b.name.split('/')[0], { micros: b.frameUs, xBare: b.xBare ?? 1 }]));
}

// The frame of each screen in the frame benchmark, and in the page itself, paced.
async function measureFrames(browser, server) {
  const page = await openPage(browser);
  await page.goto(server.bench);
  await page.waitForFunction(() => window.benchLines.includes('bench done'), { timeout: 600000, polling: 200 });
  const lines = await page.evaluate(() => window.benchLines);
  await page.closeAll();
  const native = nativeFrames();
  console.log('frame of each screen       browser us   xBare     native us   xBare');
  for (const line of lines) {
    const m = /^bench (\S+) ([\d.]+) us ([\d.]+) xBare$/.exec(line);
    if (!m) continue;
    const n = native.get(m[1]);
    console.log(`${m[1].padEnd(26)} ${m[2].padStart(10)}  ${m[3].padStart(6)}    ${n ? n.micros.toFixed(1).padStart(10) : '-'}  ` +
      `${n ? n.xBare.toFixed(2).padStart(6) : '-'}`);
  }

  console.log('\nin the page, paced        mean ms/frame   frames');
  for (const s of screens.filter((s) => !only || only.includes(s.name))) {
    const page = await openPaced(browser, server, s);
    await page.waitForFunction(() => window.orvanta.done, { timeout: 300000, polling: 100 });
    const timings = await page.evaluate(() => Module.orvantaTimings);
    const measured = timings.filter(([frame]) => frame > s.from && frame <= s.to).map(([, ms]) => ms);
    console.log(`${s.name.padEnd(22)} ${mean(measured).toFixed(3).padStart(13)}   ${measured.length}`);
    await page.closeAll();
  }
}

// Opens the paced page on a screen with its frame timings asked for; `prepare` may set the
// page up first.
async function openPaced(browser, server, s, prepare = async () => {}) {
  const page = await openPage(browser);
  await setModuleOptions(page, { orvantaTimings: [], ...(drawing ? { orvantaDrawing: drawing } : {}) });
  await prepare(page);
  const params = new URLSearchParams({ seed: '1', frames: String(s.to) });
  if (s.level) params.set('level', String(s.level));
  if (s.script) params.set('input', server.offer(`${s.name}.txt`, s.script));
  await page.goto(`${server.page}?${params}`);
  return page;
}

async function measureThrottled(browser, server) {
  console.log('paced page, CPU slowed    x  frames/s   main thread ms/frame: all   game   picture   drawn with');
  for (const rate of throttleRates) {
    for (const s of pacedScreens.filter((s) => !only || only.includes(s.name))) {
      let session;
      const page = await openPaced(browser, server, s, async (page) => {
        session = await page.createCDPSession();
        await session.send('Emulation.setCPUThrottlingRate', { rate });
        await session.send('Performance.enable');
      });
      const busy = async () => (await session.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
      await page.waitForFunction((f) => window.orvanta.frame >= f, { timeout: 300000, polling: 100 }, s.from);
      const [frameA, busyA] = [await page.evaluate(() => window.orvanta.frame), await busy()];
      await page.waitForFunction(() => window.orvanta.done, { timeout: 300000, polling: 100 });
      const [frameB, busyB] = [await page.evaluate(() => window.orvanta.frame), await busy()];
      const timings = (await page.evaluate(() => Module.orvantaTimings)).filter(([f]) => f > frameA && f <= frameB);
      // Asking a canvas for a context of another kind than its own gives none.
      const drawing = await page.evaluate(() => (document.getElementById('canvas').getContext('webgl') ? 'WebGL' : '2D'));
      const first = timings[0], last = timings[timings.length - 1];
      const framesPerSecond = (1000 * (last[0] - first[0])) / (last[3] - first[3]);
      const perFrame = (1000 * (busyB - busyA)) / (frameB - frameA);
      // The stretches' game time over the frames they ran.
      const game = timings.reduce((sum, [, ms, present]) => sum + ms - present, 0) / (last[0] - timings[0][0] + 1);
      console.log(`${s.name.padEnd(22)} ${String(rate).padStart(4)} ${framesPerSecond.toFixed(1).padStart(9)}` +
        `   ${perFrame.toFixed(2).padStart(26)} ${game.toFixed(2).padStart(6)} ${(perFrame - game).toFixed(2).padStart(9)}   ${drawing}`);
      await page.closeAll();
    }
  }
}

async function measureFirstFrame(browser, server) {
  const firstFrames = [];
  for (let i = 0; i < 5; i++) {
    const page = await openPage(browser);
    await page.goto(server.page);
    await page.waitForFunction(() => performance.getEntriesByName('orvanta-first-frame').length, { polling: 10 });
    firstFrames.push(await page.evaluate(() => performance.getEntriesByName('orvanta-first-frame')[0].startTime));
    await page.closeAll();
  }
  console.log(`first frame after opening the page: ${firstFrames.map((t) => t.toFixed(0)).join(', ')} ms`);
  console.log(`site size: ${execFileSync('du', ['-sb', site], { encoding: 'utf8' }).split('\t')[0]} bytes ` +
    `(${execFileSync('du', ['-sh', site], { encoding: 'utf8' }).split('\t')[0]})`);
}

const server = await startServer();
const browser = await launchBrowser({ gpu: process.argv.includes('--gpu') });
try {
  if (process.argv[2] === 'throttled') {
    await measureThrottled(browser, server);
  } else {
    if (process.argv[2] !== 'first-frame') await measureFrames(browser, server);
    await measureFirstFrame(browser, server);
  }
} finally {
  await browser.close();
  await server.close();
}
