// In a normally paced page (no test parameters), a key press, a mouse click, a tap on the
// page's touch keys, a tap on the picture and typed letters each reach the game, and so does
// a key that goes down and up between two frames.

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { openPage, serverAndBrowser } from './harness.mjs';
import { pacedDriver } from './paced.mjs';
import { lowScoreTable, storageOf } from './score-table.mjs';

describe('input in a paced page', () => {
  const run = serverAndBrowser();

  test('keys, the mouse and touches reach the game', async () => {
    // A table that even a game scoring nothing enters, for the name entry.
    const page = await openPage(run.browser, { storage: storageOf('scores.sco', lowScoreTable()) });
    try {
      await page.setViewport({ width: 1000, height: 800, hasTouch: true });
      await page.goto(run.server.page);
      const { until, onPage, framesLater, press } = pacedDriver(page);

      await until('s.IntroZoomDone === 1', 'the title stood');
      await press('Space');
      await until('s.MenuActive === 1', 'Space left the intro');
      await framesLater(30);  // the menu takes input once its lock is off

      const [newGameX, newGameY] = await onPage(400, 105);
      await page.mouse.click(newGameX, newGameY);
      await until('s.GameActive === 1', 'the click started a game');
      await framesLater(30);
      await press('Escape');
      await until('s.NameEntryActive === 1', 'Esc ended the game in the name entry');
      // Each letter locks the entry for a moment; the next waits for it to open again.
      for (const [i, letter] of [...'zed'].entries()) {
        await until('s.ScorePlaced === 1 && s.InputLock === 0', 'the name entry took letters');
        await page.keyboard.type(letter);
        await until(`s.PlayerName === '${'ZED'.slice(0, i + 1)}'`, `the typed ${letter} reached the name`);
      }
      await press('Enter');
      await until(`s.NameEntryActive === 0 && s.ScoreTable.includes('ZED|0')`, 'Enter put the name in the table');
      await framesLater(30);
      await press('Escape');
      await until('s.MenuActive === 1', 'Esc went back to the menu');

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

  // Down and up in one task of the page, so between the same two frames: the game still sees it.
  test('a key tapped between two frames reaches the game', async () => {
    const page = await openPage(run.browser);
    try {
      await page.goto(run.server.page);
      const { until, framesLater } = pacedDriver(page);
      await until('s.IntroZoomDone === 1', 'the title stood');
      await framesLater(2);
      await page.evaluate(() => {
        for (const type of ['keydown', 'keyup'])
          document.dispatchEvent(new KeyboardEvent(type, { code: 'Space', key: ' ', bubbles: true }));
      });
      await until('s.IntroLeaving === 1', 'the tapped Space broke the title up');
      assert.deepEqual(page.errors, []);
    } finally {
      await page.closeAll();
    }
  });
});
