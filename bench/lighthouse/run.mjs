// Lighthouse 12 over the web version in Debian's chromium: mobile and desktop, on a plain static
// server (python3 -m http.server, as scripts/web.sh serves) and on the hall, each the median of
// three runs. Prints a Markdown table; the time that counts beside the score is the game's
// first frame (the page's user timing "orvanta-first-frame"), not the first paint.
//   node bench/lighthouse/run.mjs [RUNS]

import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import lighthouse from 'lighthouse';
import desktopConfig from 'lighthouse/core/config/desktop-config.js';
import * as chromeLauncher from 'chrome-launcher';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
const site = join(process.env.ORVANTA_WEB_BUILD || join(repo, 'build-web'), 'site');
const hallProgram = join(process.env.ORVANTA_NATIVE_BUILD || join(repo, 'build'), 'orvanta-hall');
const runs = Number(process.argv[2] || 3);

async function freePort() {
  const probe = createServer();
  await new Promise((done) => probe.listen(0, '127.0.0.1', done));
  const { port } = probe.address();
  await new Promise((done) => probe.close(done));
  return port;
}

// A server process answering at `url` once it is up.
async function serve(command, args, url) {
  const child = spawn(command, args, { stdio: ['ignore', 'ignore', 'pipe'] });
  let log = '';
  child.stderr.on('data', (chunk) => { log = (log + chunk).slice(-4000); });
  for (const end = Date.now() + 30000; ;) {
    if (await fetch(url).then((r) => r.ok, () => false)) return child;
    if (child.exitCode !== null || Date.now() > end) throw new Error(`${command} did not start: ${log}`);
    await new Promise((done) => setTimeout(done, 100));
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function measure(url, desktop) {
  const profile = mkdtempSync(join(tmpdir(), 'orvanta-lighthouse-'));
  const chrome = await chromeLauncher.launch({
    chromePath: process.env.CHROMIUM || '/usr/bin/chromium', userDataDir: profile,
    chromeFlags: ['--headless=new', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
  try {
    const result = await lighthouse(url, { port: chrome.port, output: 'json', logLevel: 'error' }, desktop ? desktopConfig : undefined);
    const { categories, audits } = result.lhr;
    const mark = (audits['user-timings'].details?.items || []).find((item) => item.name === 'orvanta-first-frame');
    // Lighthouse's failed audits: a pass/fail one failed, or one that could save time.
    const failed = Object.values(audits).filter((a) => a.score !== null && a.score < 0.9 &&
      ['binary', 'metricSavings'].includes(a.scoreDisplayMode)).map((a) => a.id);
    return {
      performance: categories.performance.score * 100, accessibility: categories.accessibility.score * 100,
      'best-practices': categories['best-practices'].score * 100, seo: categories.seo.score * 100,
      lcp: audits['largest-contentful-paint'].numericValue, tbt: audits['total-blocking-time'].numericValue,
      firstFrame: mark ? mark.startTime : NaN, failed,
    };
  } finally {
    await chrome.kill();
    rmSync(profile, { recursive: true, force: true });
  }
}

const staticPort = await freePort(), hallPort = await freePort();
const hallFolder = mkdtempSync(join(tmpdir(), 'orvanta-lighthouse-hall-'));
const servers = [];
try {
  servers.push(await serve('python3', ['-m', 'http.server', String(staticPort), '--bind', '127.0.0.1', '--directory', site],
    `http://127.0.0.1:${staticPort}/`));
  servers.push(await serve(hallProgram, ['--listen', `127.0.0.1:${hallPort}`, '--db', join(hallFolder, 'hall.db'), '--site', site],
    `http://127.0.0.1:${hallPort}/hall.json`));
  console.log('| host | form | performance | accessibility | best practices | SEO | LCP | TBT | first frame (observed) | audits failed |');
  console.log('|---|---|---|---|---|---|---|---|---|---|');
  for (const [host, url] of [['static', `http://127.0.0.1:${staticPort}/`], ['hall', `http://127.0.0.1:${hallPort}/`]]) {
    for (const form of ['mobile', 'desktop']) {
      const results = [];
      for (let i = 0; i < runs; ++i) results.push(await measure(url, form === 'desktop'));
      const m = (key) => median(results.map((r) => r[key]));
      const failed = [...new Set(results.flatMap((r) => r.failed))].join(', ') || 'none';
      console.log(`| ${host} | ${form} | ${m('performance')} | ${m('accessibility')} | ${m('best-practices')} | ${m('seo')} | ` +
        `${(m('lcp') / 1000).toFixed(1)} s | ${Math.round(m('tbt'))} ms | ${(m('firstFrame') / 1000).toFixed(2)} s | ${failed} |`);
    }
  }
} finally {
  for (const server of servers) server.kill('SIGTERM');
  rmSync(hallFolder, { recursive: true, force: true });
}
