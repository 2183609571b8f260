// The site as a phone keeps it: installable (a manifest and its icons), played offline after
// one visit through its service worker, taking a new version on the next start, and the tune
// downloaded only when the music is on.

import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { launchBrowser, openPage, serverAndBrowser, site, startServer } from './harness.mjs';
import { pacedDriver } from './paced.mjs';

const tune = '/game/music/1.opus';

// Waits until the page's game has run `frames` frames; says how far it got otherwise.
async function playing(page, frames, what) {
  await page.waitForFunction((n) => window.orvanta && window.orvanta.frame >= n, { timeout: 30000, polling: 50 }, frames)
    .catch(async () => assert.fail(`${what}: the game did not run ${frames} frames ` +
      `(frame ${await page.evaluate(() => window.orvanta?.frame).catch(() => 'unknown')})`));
}

// Waits until this page is run by a service worker that has kept its whole set.
async function keptOffline(page) {
  await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller &&
    navigator.serviceWorker.controller.state === 'activated', { timeout: 60000, polling: 100 })
    .catch(() => assert.fail('no service worker took the page'));
}

// Waits for a condition the test itself can see (the server's log).
async function waitFor(condition, what) {
  for (const end = Date.now() + 30000; !condition();) {
    if (Date.now() > end) assert.fail(what);
    await new Promise((done) => setTimeout(done, 50));
  }
}

const pngSize = (bytes) => [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];

describe('installing the page', () => {
  const run = serverAndBrowser();

  test('the manifest names the game, shows it full screen in any orientation, and its icons and the favicon exist', async () => {
    const page = await openPage(run.browser);
    try {
      await page.goto(run.server.page);
      const { manifestUrl, icon, appleIcon } = await page.evaluate(() => ({
        manifestUrl: document.querySelector('link[rel=manifest]').href,
        icon: document.querySelector('link[rel=icon]').href,
        appleIcon: document.querySelector('link[rel=apple-touch-icon]').href,
      }));
      const manifest = await (await fetch(manifestUrl)).json();
      assert.equal(manifest.name, 'Orvanta');
      assert.equal(manifest.display, 'fullscreen');
      assert.equal(manifest.orientation, 'any');
      assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/i);
      // Relative, so that the site works from any folder.
      assert.equal(new URL(manifest.start_url, manifestUrl).href, new URL('./', run.server.page).href);
      assert.equal(new URL(manifest.scope, manifestUrl).href, new URL('./', run.server.page).href);

      const icons = manifest.icons.map((i) => ({ url: new URL(i.src, manifestUrl).href, sizes: i.sizes, purpose: i.purpose || 'any' }));
      icons.push({ url: icon, sizes: '32x32', purpose: 'favicon' }, { url: appleIcon, sizes: '180x180', purpose: 'apple' });
      for (const size of ['192x192', '512x512']) {
        assert.ok(icons.some((i) => i.sizes === size && i.purpose === 'any'), `no ${size} icon`);
      }
      for (const { url, sizes } of icons) {
        const response = await fetch(url);
        assert.equal(response.status, 200, url);
        const bytes = Buffer.from(await response.arrayBuffer());
        assert.equal(bytes.toString('latin1', 1, 4), 'PNG', `${url} is not a PNG`);
        assert.equal(pngSize(bytes).join('x'), sizes, url);
      }
    } finally {
      await page.closeAll();
    }
  });
});

describe('offline play and a new version', () => {
  // A copy of the site that the test changes, served until the test stops the server.
  let copy, browser;
  before(async () => {
    copy = mkdtempSync(join(tmpdir(), 'orvanta-site-'));
    cpSync(site, copy, { recursive: true });
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
    rmSync(copy, { recursive: true, force: true });
  });

  test('after one visit a reload starts the game with no server; a new version is taken on the next start', async () => {
    let server = await startServer({ siteFolder: copy });
    const page = await openPage(browser);
    try {
      await page.goto(server.page);
      await playing(page, 30, 'the first visit');
      await keptOffline(page);
      const first = await page.evaluate(() => fetch('orvanta.css').then((r) => r.text()));

      await server.close();
      await page.reload();
      await playing(page, 30, 'offline');
      // The address the server listened on is gone; the page itself must not show a browser error.
      assert.equal(await page.title(), 'Orvanta');

      // A new version: one file changed, and the worker naming it by its new hash.
      const css = `${first}\n/* a new version */\n`;
      writeFileSync(join(copy, 'orvanta.css'), css);
      const hash = createHash('sha256').update(css).digest('hex').slice(0, 16);
      const worker = readFileSync(join(copy, 'sw.js'), 'utf8');
      writeFileSync(join(copy, 'sw.js'), worker.replace(/'orvanta\.css': '[0-9a-f]+'/, `'orvanta.css': '${hash}'`));
      const port = new URL(page.url()).port;
      server = await startServer({ siteFolder: copy, port: Number(port) });
      // This start finds the new worker, which keeps the new set; the page runs on the old one.
      await page.reload();
      await playing(page, 30, 'the start that finds the new version');
      await page.waitForFunction((h) => caches.open('orvanta').then((c) => c.keys())
        .then((keys) => keys.some((k) => k.url.endsWith(`orvanta.css?v=${h}`))), { timeout: 60000, polling: 200 }, hash)
        .catch(() => assert.fail('the new version was never kept'));

      await server.close();
      await page.reload();
      await playing(page, 30, 'offline on the new version');
      assert.equal(await page.evaluate(() => fetch('orvanta.css').then((r) => r.text())), css);
      assert.deepEqual(page.errors.filter((e) => !/ERR_CONNECTION_REFUSED|Failed to load resource/.test(e)), []);
    } finally {
      await page.closeAll();
      await server.close().catch(() => {});
    }
  });
});

describe('the tune', () => {
  const run = serverAndBrowser();

  // The settings file in the browser's storage, and what the tune's download must do.
  const cases = [
    { name: 'with the music on it is downloaded after the first frame', music: 'on' },
    { name: 'with the music off it is never downloaded, until the player switches it on', music: 'off' },
  ];
  for (const c of cases) {
    test(c.name, async () => {
      const page = await openPage(run.browser, { storage: { 'orvanta:orvanta.cfg': `music = ${c.music}\n` } });
      const game = pacedDriver(page);
      const asked = () => run.server.requests.filter((path) => path === tune).length;
      try {
        const before = asked();
        await page.setViewport({ width: 1000, height: 800 });
        await page.goto(run.server.page);
        await playing(page, 120, 'the intro');
        if (c.music === 'on') {
          await waitFor(() => asked() > before, 'the tune was never downloaded');
          // When the page asked for it, by the page's own clock.
          const [askedAt, firstFrameAt] = await page.waitForFunction(() => {
            const download = performance.getEntriesByType('resource').find((e) => e.name.endsWith('/music/1.opus'));
            return download && [download.startTime, performance.getEntriesByName('orvanta-first-frame')[0].startTime];
          }, { timeout: 30000, polling: 100 }).then((answer) => answer.jsonValue());
          assert.ok(askedAt >= firstFrameAt, `the tune was asked for at ${askedAt} ms, before the first frame at ${firstFrameAt} ms`);
          return;
        }
        assert.equal(asked(), before, 'the tune was downloaded with the music off');
        await game.openMenuItem(3);
        // The screen takes keys once its lock is off.
        await game.until('s.OptionsActive === 1 && s.InputLock === 0', 'OPTIONS opened and took keys');
        // Space held switches the music again every 21 frames: it is let go once the music has
        // been on, which a loaded machine may take longer than that to see.
        await page.keyboard.down('Space');
        await waitFor(() => asked() > before, 'switched on, the tune was never downloaded')
          .finally(() => page.keyboard.up('Space'));
      } finally {
        await page.closeAll();
      }
    });
  }
});
