// The web build has no exceptions: when the game stops on a fault, the page says so and
// leaves the notice up, rather than freezing silently behind its loading bar or last frame.

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { openPage, serverAndBrowser, site } from './harness.mjs';

const cases = [
  { name: 'a damaged wasm file',
    answer: (url) => /\/orvanta\.wasm(\.gzip)?$/.test(url) && { status: 200, contentType: 'application/wasm', body: 'not wasm' } },
  { name: 'a game file that is missing', answer: (url) => /\/intro\.bmp(\.gzip)?$/.test(url) && { status: 404, body: '' } },
  // How a C++ throw surfaces without exceptions: an error thrown out of a frame.
  { name: 'an error thrown inside a frame', afterFrames: 30,
    fault: () => {
      const fail = () => { throw new Error('drawing failed'); };
      WebGLRenderingContext.prototype.texSubImage2D = fail;
      CanvasRenderingContext2D.prototype.drawImage = fail;
    } },
];

describe('a game that stops on a fault', () => {
  const run = serverAndBrowser();

  for (const c of cases) {
    test(c.name, async () => {
      const page = await openPage(run.browser);
      try {
        if (c.answer) {
          await page.setRequestInterception(true);
          page.on('request', (request) => {
            const answer = c.answer(request.url());
            if (answer) request.respond(answer); else request.continue();
          });
        }
        await page.goto(run.server.page);
        if (c.fault) {
          await page.waitForFunction((n) => window.orvanta.frame >= n, { polling: 20 }, c.afterFrames);
          await page.evaluate(c.fault);
        }
        await page.waitForSelector('#notices p.lasting', { timeout: 30000 });
        const notice = await page.$eval('#notices p.lasting', (p) => p.textContent);
        assert.match(notice, /^Orvanta stopped: .*[^.]\. Reload the page to start again\.$/);
        assert.equal(await page.$eval('#loading', (loading) => loading.hidden), true, 'the loading bar is gone');
      } finally {
        await page.closeAll();
      }
    });
  }

  test('a page opened as a file says it must be served and how', async () => {
    const page = await openPage(run.browser);
    try {
      await page.goto(pathToFileURL(join(site, 'index.html')).href);
      await page.waitForSelector('#notices p.lasting', { timeout: 30000 });
      const notices = await page.$$eval('#notices p.lasting', (ps) => ps.map((p) => p.textContent));
      assert.equal(notices.length, 1, `notices: ${notices}`);
      assert.match(notices[0], /served over HTTP.*bash scripts\/web\.sh/);
    } finally {
      await page.closeAll();
    }
  });
});
