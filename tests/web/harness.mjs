// Helpers for the browser tests: a static file server for the built site, Debian's chromium
// through puppeteer-core, the page run with test parameters, and the native headless runner
// run with the same input script for reference.

import { spawn, spawnSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync, existsSync } from 'node:fs';
import { createServer } from 'node:http';
import { createServer as createNetServer } from 'node:net';
import { tmpdir } from 'node:os';
import { inflateSync } from 'node:zlib';
import { dirname, extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before } from 'node:test';
import puppeteer from 'puppeteer-core';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const nativeBuild = resolve(process.env.ORVANTA_NATIVE_BUILD || join(repo, 'build'));
export const webBuild = resolve(process.env.ORVANTA_WEB_BUILD || join(repo, 'build-web'));
export const site = join(webBuild, 'site');

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.opus': 'audio/ogg',
  '.txt': 'text/plain', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

// An input script of tests/web/scripts/.
export const scriptFile = (name) => readFileSync(join(repo, 'tests', 'web', 'scripts', name), 'utf8');
// Space once the title stands, then a click on one of the menu's items (0: NEW GAME).
export const skipIntro = '102 key 57 down\n103 key 57 up\n';
export const menuItem = (item) => `185 mouse 400 ${70 * (item + 1) + 35}\n186 button down\n187 button up\n`;

// The server and the browser, started before a suite's tests and stopped after them.
export function serverAndBrowser() {
  const both = {};
  before(async () => {
    both.server = await startServer();
    both.browser = await launchBrowser();
  });
  after(async () => {
    await both.browser?.close();
    await both.server?.close();
  });
  return both;
}

// Serves the site (or a copy of it) under /game/ (a sub-folder, as a static host would), the
// frame benchmark under /bench/, and the test's own files (input scripts) under /files/.
// `requests` lists the paths asked for. `port` 0 is any free one.
export async function startServer({ siteFolder = site, port = 0 } = {}) {
  const files = new Map();
  const requests = [];
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    requests.push(path);
    if (path.startsWith('/files/') && files.has(path.slice(7))) {
      response.writeHead(200, { 'Content-Type': 'text/plain' });
      return response.end(files.get(path.slice(7)));
    }
    const root = path.startsWith('/game/') ? siteFolder : path.startsWith('/bench/') ? join(webBuild, 'bench') : null;
    const file = root && normalize(join(root, path.slice(path.indexOf('/', 1) + 1) || 'index.html'));
    if (!file || !file.startsWith(root) || !existsSync(file)) {
      response.writeHead(404);
      return response.end();
    }
    response.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' });
    response.end(readFileSync(file));
  });
  await new Promise((done) => server.listen(port, '127.0.0.1', done));
  const base = `http://127.0.0.1:${server.address().port}`;
  return {
    page: `${base}/game/index.html`,
    requests,
    bench: `${base}/bench/index.html`,
    // Offers text under /files/NAME; returns its address.
    offer(name, text) {
      files.set(name, text);
      return `${base}/files/${name}`;
    },
    close: () => new Promise((done) => {
      server.close(done);
      server.closeAllConnections();
    }),
  };
}

// A port free at the moment of asking.
async function freePort() {
  const probe = createNetServer();
  await new Promise((done) => probe.listen(0, '127.0.0.1', done));
  const { port } = probe.address();
  await new Promise((done) => probe.close(done));
  return port;
}

// The hall of fame (build/orvanta-hall) serving the site at / with a database of its own,
// answering once it is up. `stop()` ends it; `start()` starts it again on the same address and
// database. Its log is kept in `log` for failure messages, its SQLite file is `db`.
export async function startHall({ siteFolder = site } = {}) {
  const folder = mkdtempSync(join(tmpdir(), 'orvanta-hall-'));
  const port = await freePort();
  const base = `http://127.0.0.1:${port}`;
  const hall = { base, page: `${base}/index.html`, log: '', process: null, db: join(folder, 'hall.db') };
  hall.start = async () => {
    const child = spawn(join(nativeBuild, 'orvanta-hall'), ['--listen', `127.0.0.1:${port}`, '--db', join(folder, 'hall.db'),
      '--site', siteFolder, '--rate', '0', '--workers', '1'], { stdio: ['ignore', 'ignore', 'pipe'] });
    child.stderr.on('data', (chunk) => { hall.log = (hall.log + chunk).slice(-20000); });
    const exited = new Promise((done) => child.once('exit', (code) => done(code)));
    hall.process = child;
    hall.exited = exited;
    for (const end = Date.now() + 30000; ;) {
      const up = await fetch(`${base}/hall.json`).then((response) => response.ok, () => false);
      if (up) return;
      if (child.exitCode !== null || Date.now() > end) {
        throw new Error(`the hall did not start (exit ${child.exitCode}): ${hall.log}`);
      }
      await new Promise((done) => setTimeout(done, 50));
    }
  };
  hall.stop = async () => {
    if (!hall.process || hall.process.exitCode !== null) return;
    hall.process.kill('SIGTERM');
    await hall.exited;
  };
  hall.close = async () => {
    await hall.stop();
    rmSync(folder, { recursive: true, force: true });
  };
  await hall.start();
  return hall;
}

// `gpu`: Chromium's graphics process as on a machine with a graphics card (here its software
// one), rather than everything drawn by the processor.
export async function launchBrowser({ gpu = false } = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'orvanta-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: [...(gpu ? ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'] : ['--disable-gpu']),
      '--no-sandbox', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--autoplay-policy=user-gesture-required'],
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// A page in a browser context of its own (its own storage), collecting console errors and
// uncaught exceptions.
export async function openPage(browser, { storage = null } = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.errors = [];
  // A static server answers the page's question whether a hall serves it with 404: no fault.
  page.on('console', (message) => {
    if (message.type() === 'error' && !/\/hall\.json$/.test(message.location()?.url || '')) page.errors.push(message.text());
  });
  page.on('pageerror', (error) => page.errors.push(String(error)));
  if (storage) {
    await page.evaluateOnNewDocument((items) => {
      // Blank documents (before the first page is opened) have no storage.
      if (location.protocol !== 'http:') return;
      if (sessionStorage.getItem('orvanta-test-seeded')) return;
      sessionStorage.setItem('orvanta-test-seeded', '1');
      for (const [key, value] of Object.entries(items)) localStorage.setItem(key, value);
    }, storage);
  }
  page.closeAll = () => context.close();
  return page;
}

// Options the kit reads from Module (Module.orvantaTimings, Module.orvantaDrawing), put into it
// as page.js makes it, before the game starts.
export async function setModuleOptions(page, options) {
  await page.evaluateOnNewDocument((options) => {
    let module;
    Object.defineProperty(window, 'Module', {
      configurable: true,
      get: () => module,
      set: (value) => { module = Object.assign(value, options); },
    });
  }, options);
}

// The page's test parameters as a query string.
export function query(params) {
  return '?' + Object.entries(params).map(([k, v]) => `${k}=${encodeURIComponent(v)}`).join('&');
}

// Opens the page with test parameters and waits until it has stopped after its frames.
export async function runPage(page, address, params, timeout = 120000) {
  await page.goto(address + query(params));
  await page.waitForFunction(() => window.orvanta && window.orvanta.done, { timeout, polling: 50 });
  return readPage(page);
}

export async function readPage(page) {
  const { state, shot, frame } = await page.evaluate(() => ({
    state: window.orvanta.state(), shot: window.orvanta.screenshot(), frame: window.orvanta.frame,
  }));
  return { frame, state: JSON.parse(state), picture: Buffer.from(shot.split(',')[1], 'base64') };
}

// The site's shipped data (the generator's fresh output), for native runs to start from.
export function freshDataFolder() {
  const folder = mkdtempSync(join(tmpdir(), 'orvanta-native-'));
  cpSync(join(webBuild, 'assets'), folder, { recursive: true });
  return folder;
}

// Runs the native headless runner on the same script; returns frame `frames`'s state line,
// its picture, the player's files as the run left them, and with `record` the recording made.
export function runNative(script, { seed, level, frames, dataFiles = {}, settings, record = false }) {
  const folder = freshDataFolder();
  try {
    for (const [name, bytes] of Object.entries(dataFiles)) writeFileSync(join(folder, name), bytes);
    writeFileSync(join(folder, 'input.txt'), script);
    const args = ['--headless', '--data-dir', folder, '--input', join(folder, 'input.txt'), '--frames', String(frames),
      '--state', join(folder, 'state.jsonl'), '--screenshot', `${frames}:${join(folder, 'shot.bmp')}`];
    if (seed !== undefined) args.push('--seed', String(seed));
    if (level !== undefined) args.push('--level', String(level));
    if (settings !== undefined) {
      writeFileSync(join(folder, 'settings.cfg'), settings);
      args.push('--settings', join(folder, 'settings.cfg'));
    }
    if (record) args.push('--record', join(folder, 'recording.txt'));
    const run = spawnSync(join(nativeBuild, 'orvanta'), args, { encoding: 'utf8' });
    if (run.status !== 0) throw new Error(`native run failed: ${run.stderr}`);
    const lines = readFileSync(join(folder, 'state.jsonl'), 'utf8').trim().split('\n');
    const files = {};
    for (const name of ['data/scores.sco', 'data/pass.txt']) files[name] = readFileSync(join(folder, name));
    return { state: JSON.parse(lines[lines.length - 1]), picture: readFileSync(join(folder, 'shot.bmp')), files,
      recording: record ? readFileSync(join(folder, 'recording.txt'), 'utf8') : undefined };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// Stops the paced page's frames: its next animation frame never comes (the picture on the
// canvas is then the last frame's, as is orvanta.screenshot()).
export async function freezeFrames(page) {
  await page.evaluate(() => {
    window.requestAnimationFrame = () => { window.orvantaFrozen = true; return 0; };
  });
  await page.waitForFunction(() => window.orvantaFrozen, { timeout: 20000, polling: 20 });
}

// The pixels on the screen inside the canvas, as the browser shows them whether it draws with
// WebGL or 2D, without the page's own buttons and notices over it: RGBA rows of the canvas's
// CSS size (one device pixel each at a ratio of 1).
export async function shownPixels(page) {
  const clip = await page.$eval('#canvas', (c) => {
    const r = c.getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height };
  });
  const style = await page.addStyleTag({ content: 'body * { visibility: hidden } #canvas { visibility: visible }' });
  try {
    return decodePng(Buffer.from(await page.screenshot({ type: 'png', clip })));
  } finally {
    await style.evaluate((element) => element.remove());
  }
}

// An 8-bit RGB or RGBA PNG, as Chromium writes its screenshots.
export function decodePng(png) {
  let at = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at), type = png.toString('latin1', at + 4, at + 8), body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      [width, height, channels] = [body.readUInt32BE(0), body.readUInt32BE(4), { 2: 3, 6: 4 }[body[9]]];
      if (body[8] !== 8 || !channels || body[12] !== 0) throw new Error('not an 8-bit RGB or RGBA PNG without interlace');
    }
    if (type === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data)), stride = width * channels;
  const rows = Buffer.alloc(height * stride), pixels = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const left = i >= channels ? rows[y * stride + i - channels] : 0, up = y > 0 ? rows[(y - 1) * stride + i] : 0;
      const corner = i >= channels && y > 0 ? rows[(y - 1) * stride + i - channels] : 0;
      const p = left + up - corner, pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - corner);
      const predicted = [0, left, up, (left + up) >> 1, pa <= pb && pa <= pc ? left : pb <= pc ? up : corner][filter];
      rows[y * stride + i] = (line[i] + predicted) & 255;
    }
    for (let x = 0; x < width; ++x) {
      for (let c = 0; c < 4; ++c) pixels[4 * (y * width + x) + c] = c < channels ? rows[y * stride + x * channels + c] : 255;
    }
  }
  return { width, height, data: pixels };
}
