// The page's figure for bench/watch-seek.sh: the hour's recording sent to a hall of this
// build, watched in headless Chromium (index.html?watch=ID), and the time from
// window.orvanta.seek(frame) to its promise (that frame on the canvas) for frames all over the hour.
//   node bench/watch-seek.mjs RECORDING   (needs build/ with orvanta-hall and build-web/)
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { launchBrowser, openPage, query, startHall, webBuild } from '../tests/web/harness.mjs';

const recording = readFileSync(process.argv[2], 'utf8');
const frames = 40 * 5420;  // as watch_seek_bench writes it: an hour and 13 s
const lowScores = readFileSync(join(import.meta.dirname, 'frames', 'low-scores.sco'));
const pass = readFileSync(join(webBuild, 'assets', 'data', 'pass.txt'));

const hall = await startHall();
const browser = await launchBrowser();
try {
  const version = (await (await fetch(`${hall.base}/hall.json`)).json()).version;
  const sent = await fetch(`${hall.base}/api/games`, {
    method: 'POST', headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ version, recording, frames, pass: pass.toString('base64'), scores: lowScores.toString('base64'),
      settings: { music: 'off' } }),
  });
  const said = await sent.text();
  if (sent.status !== 202) throw new Error(`the hall did not take the hour: ${sent.status} ${said}`);
  const { id } = JSON.parse(said);
  for (;;) {
    const status = await (await fetch(`${hall.base}/api/games/${id}`)).json();
    if (status.status === 'accepted') break;
    if (status.status !== 'pending') throw new Error(`the hall did not accept the hour: ${JSON.stringify(status)}`);
    await new Promise((done) => setTimeout(done, 200));
  }

  const page = await openPage(browser);
  const opened = Date.now();
  await page.goto(hall.page + query({ watch: id, fast: 1, t: 1 }));
  await page.waitForFunction(() => window.orvanta && typeof window.orvanta.seek === 'function' && window.orvanta.frame === 1,
    { timeout: 300000, polling: 50 });
  const openSeconds = (Date.now() - opened) / 1000;
  const last = await page.evaluate(() => Number(document.getElementById('watch-seek').max));

  // Random frames (a fixed sequence) and the frame before every seventh kept snapshot.
  const targets = [];
  let seed = 20270102;
  for (let i = 0; i < 40; i++) {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    targets.push(seed % (last + 1));
  }
  for (let k = 3599; k < last; k += 7 * 3600) targets.push(k);
  const seconds = await page.evaluate(async (list) => {
    const out = [];
    for (const f of list) {
      const t = performance.now();
      const reached = await window.orvanta.seek(f);
      out.push((performance.now() - t) / 1000);
      if (reached !== f) throw new Error(`the seek to ${f} stood at ${reached}`);
    }
    return out;
  }, targets);
  const sorted = [...seconds].sort((a, b) => a - b);
  const slowest = Math.max(...seconds);
  console.log(`an hour's recording (${last} frames), watched in headless Chromium:`);
  console.log(`  opening it (the page, the hall's answer and the run that keeps the snapshots): ${openSeconds.toFixed(2)} s`);
  console.log(`  ${seconds.length} seeks, each to its frame on the canvas: median ${(1000 * sorted[sorted.length >> 1]).toFixed(1)} ms, ` +
    `slowest ${(1000 * slowest).toFixed(1)} ms (to frame ${targets[seconds.indexOf(slowest)]})`);
  await page.closeAll();
} finally {
  await browser.close();
  await hall.close();
}
