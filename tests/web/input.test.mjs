// In a normally paced page (no test parameters), a key press, a mouse click, a tap on the
// page's touch keys and a tap on the picture each reach the game.

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { openPage, serverAndBrowser } from './harness.mjs';

describe('input in a paced page', () => {
  const run = serverAndBrowser();

  test('keys, the mouse and touches reach the game', async () => {
    const page = await openPage(run.browser);
    try {
      await page.setViewport({ width: 1000, height: 800, hasTouch: true });
      await page.goto(run.server.page);
      const until = (condition, what) =>
        page.waitForFunction(`(() => { const s = JSON.parse(orvanta.state() || '{}'); return ${condition}; })()`,
          { timeout: 20000, polling: 50 }).catch(() => assert.fail(`never: ${what}`));
      // Where a picture pixel is on the page: the canvas keeps 4:3 with black bars.
      const onPage = (x, y) => page.evaluate(([x, y]) => {
        const c = document.getElementById('canvas').getBoundingClientRect();
        const scale = Math.min(c.width / 800, c.height / 600);
        return [c.left + (c.width - 800 * scale) / 2 + x * scale, c.top + (c.height - 600 * scale) / 2 + y * scale];
      }, [x, y]);
      const framesLater = async (n) => {
        const from = await page.evaluate(() => orvanta.frame);
        await page.waitForFunction((f) => orvanta.frame >= f, { polling: 20 }, from + n);
      };

      // A key held for a few frames, as a player's press is: the game reads held keys once a frame.
      const press = async (key) => {
        await page.keyboard.down(key);
        await framesLater(3);
        await page.keyboard.up(key);
      };

      await until('s.IntroZoomDone === 1', 'the title stood');
      await press('Space');
      await until('s.MenuActive === 1', 'Space left the intro');
      await framesLater(30);  // the menu takes input once its lock is off

      const [scoresX, scoresY] = await onPage(400, 175);
      await page.mouse.move(scoresX, scoresY);
      await until(`s.HoveredItem === 1`, 'the pointer moved onto HIGH SCORES');
      await page.mouse.down();
      await page.mouse.up();
      await until('s.ScoresActive === 1', 'the click opened the high scores');

      await framesLater(30);
      assert.equal(await page.$eval('#touch-keys', (keys) => keys.hidden), false, 'a touch screen shows the touch keys');
      await page.tap('#touch-keys button[data-code="Escape"]');
      await until('s.MenuActive === 1', 'the touch key Esc went back to the menu');

      await framesLater(30);
      const [loadX, loadY] = await onPage(400, 245);
      await page.touchscreen.tap(loadX, loadY);
      await until('s.LoadLevelActive === 1', 'the tap opened the load-level screen');

      assert.deepEqual(page.errors, []);
    } finally {
      await page.closeAll();
    }
  });
});
