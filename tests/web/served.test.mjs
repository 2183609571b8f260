// The site as its servers serve it: on a plain static host (scripts/web.sh's python3 -m
// http.server) and on the hall, the first visit shows no error and no failed request, and
// downloads each file once, the service worker's own copies included (it revalidates what the
// page has just loaded). The hall sends the build's compressed copies with their validators.

import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createServer, request as httpRequest } from 'node:http';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import { launchBrowser, openPage, site, startHall } from './harness.mjs';

// python3's server on any free port of 127.0.0.1; `log` lists what it answered, from its log.
async function startStaticHost(folder) {
  const child = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', folder],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  const log = [];
  let output = '';
  child.stderr.on('data', (chunk) => {
    output += chunk;
    for (const [, path, status] of String(chunk).matchAll(/"[A-Z]+ (\S+) HTTP\/[\d.]+" (\d{3})/g)) {
      log.push({ path: decodeURIComponent(path.split('?')[0]), status: Number(status) });
    }
  });
  const port = await new Promise((done, fail) => {
    child.stdout.on('data', (chunk) => {
      output += chunk;
      const found = /port (\d+)/.exec(output);
      if (found) done(Number(found[1]));
    });
    child.once('exit', (code) => fail(new Error(`the static host ended (exit ${code}): ${output}`)));
  });
  return {
    base: `http://127.0.0.1:${port}/`,
    log,
    close: () => new Promise((done) => {
      if (child.exitCode !== null) return done();
      child.once('exit', done);
      child.kill('SIGTERM');
    }),
  };
}

// Passes everything to `target` as it is, and lists what it answered.
async function startRecordingProxy(target) {
  const log = [];
  const server = createServer((request, response) => {
    const forward = httpRequest(new URL(request.url, target), { method: request.method, headers: request.headers }, (answer) => {
      log.push({ path: decodeURIComponent(request.url.split('?')[0]), status: answer.statusCode });
      response.writeHead(answer.statusCode, answer.headers);
      answer.pipe(response);
    });
    forward.on('error', () => response.destroy());
    request.pipe(forward);
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return {
    base: `http://127.0.0.1:${server.address().port}/`,
    log,
    close: () => new Promise((done) => {
      server.close(done);
      server.closeAllConnections();
    }),
  };
}

// The first visit of a fresh browser (a context of its own: its own cache and worker) at the
// site's folder or at index.html: waits until the game runs and the service worker has kept the
// site; returns every console error and every request that failed, and what the server answered.
async function firstVisit(browser, server, pageName) {
  const page = await openPage(browser);
  const logged = server.log.length;
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console: ${message.text()} (${message.location()?.url})`);
  });
  page.on('pageerror', (error) => problems.push(`page: ${error}`));
  page.on('requestfailed', (request) => problems.push(`failed: ${request.url()} ${request.failure()?.errorText}`));
  page.on('response', (response) => {
    if (response.status() >= 400) problems.push(`answered ${response.status()}: ${response.url()}`);
  });
  try {
    await page.goto(server.base + pageName);
    await page.waitForFunction(() => window.orvanta && window.orvanta.frame >= 30, { timeout: 60000, polling: 50 })
      .catch(() => assert.fail(`the game did not run: ${problems.join('; ')}`));
    // Activated: every file of its set is kept.
    await page.waitForFunction(() => navigator.serviceWorker.controller?.state === 'activated', { timeout: 60000, polling: 100 })
      .catch(() => assert.fail(`no service worker took the page: ${problems.join('; ')}`));
  } finally {
    await page.closeAll();
  }
  return { problems, log: server.log.slice(logged) };
}

// The site's files sent whole more than once, with how often.
function downloadedAgain(log) {
  const counts = new Map();
  for (const { path, status } of log) if (status === 200) counts.set(path, (counts.get(path) || 0) + 1);
  return [...counts].filter(([, n]) => n > 1).map(([path, n]) => `${path} ${n} times`);
}

function checkFirstVisit({ problems, log }, pageName) {
  assert.deepEqual(problems, []);
  assert.deepEqual(log.filter(({ status }) => status >= 400), []);
  assert.ok(log.some(({ path }) => path === '/hall.json'), 'the page never asked whether a hall serves it');
  // The page under one address only.
  assert.deepEqual(log.filter(({ path }) => path === (pageName ? '/' : '/index.html')), []);
  for (const name of ['/' + pageName, '/orvanta.js', '/orvanta.wasm.gzip', '/game/images/intro.bmp.gzip', '/sw.js']) {
    assert.ok(log.some(({ path }) => path === name), `${name} was never asked for`);
  }
  assert.deepEqual(downloadedAgain(log), []);
}

describe('the site on a static host', () => {
  let host, browser;
  before(async () => {
    host = await startStaticHost(site);
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
    await host?.close();
  });

  for (const pageName of ['', 'index.html']) {
    test(`the first visit of /${pageName} has no error and no failed request, asks nothing under /api/ and downloads each file once`, async () => {
      const visit = await firstVisit(browser, host, pageName);
      checkFirstVisit(visit, pageName);
      assert.deepEqual(visit.log.filter(({ path }) => path.startsWith('/api/')), []);
    });
  }
});

// One GET of the hall's, with the answer's bytes as sent (never decompressed).
function get(base, path, headers = {}) {
  return new Promise((done, fail) => {
    httpRequest(new URL(path, base), { headers }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => done({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
    }).on('error', fail).end();
  });
}

// The hall's server of cpp-httplib sends neither validators nor the compressed copies: these
// pass once the hall's own server serves the site through StaticSite.

describe('the site on the hall', () => {
  let hall, proxy, browser;
  before(async () => {
    hall = await startHall();
    proxy = await startRecordingProxy(hall.base);
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
    await proxy?.close();
    await hall?.close();
  });

  for (const pageName of ['', 'index.html']) {
    test(`the first visit of /${pageName} has no error and no failed request and downloads each file once`, async () => {
      checkFirstVisit(await firstVisit(browser, proxy, pageName), pageName);
    });
  }

  test('the compressed copies are sent to the clients that take them, with validators of their own', async () => {
    const wasm = readFileSync(join(site, 'orvanta.wasm'));
    const br = await get(hall.base, '/orvanta.wasm', { 'Accept-Encoding': 'gzip, deflate, br' });
    const gzip = await get(hall.base, '/orvanta.wasm', { 'Accept-Encoding': 'gzip' });
    const plain = await get(hall.base, '/orvanta.wasm');
    for (const [answer, encoding] of [[br, 'br'], [gzip, 'gzip'], [plain, undefined]]) {
      assert.equal(answer.status, 200);
      assert.equal(answer.headers['content-encoding'], encoding);
      assert.equal(answer.headers['content-type'], 'application/wasm');
      assert.equal(answer.headers.vary, 'Accept-Encoding');
      assert.equal(answer.headers['cache-control'], 'no-cache');
      assert.match(answer.headers.etag || '', /^"[^"]+"$/);
    }
    assert.ok(brotliDecompressSync(br.body).equals(wasm), 'the brotli answer is not the file');
    assert.ok(gunzipSync(gzip.body).equals(wasm), 'the gzip answer is not the file');
    assert.ok(plain.body.equals(wasm));
    assert.equal(new Set([br, gzip, plain].map((answer) => answer.headers.etag)).size, 3);

    const again = await get(hall.base, '/orvanta.wasm', { 'Accept-Encoding': 'br', 'If-None-Match': br.headers.etag });
    assert.equal(again.status, 304);
    assert.equal(again.body.length, 0);
    const ranged = await get(hall.base, '/orvanta.wasm', { 'Accept-Encoding': 'br', Range: 'bytes=0-99' });
    assert.equal(ranged.status, 206);
    assert.equal(ranged.headers['content-encoding'], undefined);
    assert.equal(ranged.headers['content-range'], `bytes 0-99/${wasm.length}`);
    assert.ok(ranged.body.equals(wasm.subarray(0, 100)));

    const info = await get(hall.base, '/hall.json');
    assert.equal(JSON.parse(info.body).hall, true);
    assert.equal(info.headers['cache-control'], 'no-cache');
  });
});
