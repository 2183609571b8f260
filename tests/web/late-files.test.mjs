// A player's page starts the game on the title's files alone and fetches the others while the
// title shows. Held back here, they keep every frame past the intro from running (the page goes
// on calling, the game's frame count stands at the title's last); once they are in, the game
// plays on exactly as a native run of the same recording, which had every file from the start.

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { freezeFrames, openPage, readPage, runNative, serverAndBrowser } from './harness.mjs';
import { pacedDriver } from './paced.mjs';

// The game's files but those of the title and of start-up (the harness serves the site under /game/).
const late = /\/game\/game\/(?!images\/intro\.bmp|data\/|fonts\/)/;

describe('the game files that come after the title', () => {
  const run = serverAndBrowser();

  test('the intro runs without them, the menu waits for them, then the game is the native one', async () => {
    const page = await openPage(run.browser);
    try {
      const held = [];
      await page.setRequestInterception(true);
      page.on('request', (request) => (late.test(request.url()) ? held.push(request) : request.continue()));
      await page.goto(run.server.page);
      const { until, press, state, framesLater } = pacedDriver(page);

      await until('s.IntroZoomDone === 1', 'the title stood without the late files');
      await press('Space');
      await until('s.IntroProgress >= 30', 'the title broke up');
      const stoodAt = (await state()).frame;
      // Sixty of the page's animation frames, each of which calls the game.
      await page.evaluate(() => new Promise((done) => {
        let n = 0;
        const next = () => (++n < 60 ? requestAnimationFrame(next) : done());
        requestAnimationFrame(next);
      }));
      const waiting = await state();
      assert.equal(waiting.frame, stoodAt, 'frames ran on before the late files came');
      assert.deepEqual([waiting.IntroActive, waiting.MenuActive], [1, 0]);
      assert.ok(held.length >= 30, `only ${held.length} files were held back`);

      for (const request of held) request.continue();
      await until('s.MenuActive === 1', 'the menu came once the files had');
      await framesLater(40);
      await freezeFrames(page);
      const shown = await readPage(page);
      const recording = await page.evaluate(() => Module.UTF8ToString(Module._orvanta_recording()));
      const native = runNative(recording, { frames: shown.frame, settings: 'music = on\n' });
      assert.deepEqual(shown.state, native.state);
      assert.ok(shown.picture.equals(native.picture), 'the menu\'s picture is not the native one');
      assert.deepEqual(page.errors, []);
    } finally {
      await page.closeAll();
    }
  });
});
