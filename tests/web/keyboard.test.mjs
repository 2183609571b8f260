// A player with a keyboard alone: from the page's load to a started game and a name in the
// table without one pointer event, Tab moving between the picture and the page's controls, and
// a name typed faster than the name entry takes letters keeping every one of them.

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { openPage, serverAndBrowser } from './harness.mjs';
import { pacedDriver } from './paced.mjs';
import { lowScoreTable, scoreEntries, storageOf } from './score-table.mjs';

// Counts every pointer, mouse and touch event the page sees from its start.
async function countPointerEvents(page) {
  await page.evaluateOnNewDocument(() => {
    window.pointerEvents = [];
    for (const type of ['pointerdown', 'pointermove', 'pointerup', 'mousedown', 'mousemove', 'mouseup', 'click',
      'touchstart', 'touchend', 'wheel']) {
      window.addEventListener(type, (event) => window.pointerEvents.push(type), true);
    }
  });
}

const focused = (page) => page.evaluate(() => document.activeElement?.id || document.activeElement?.tagName);

describe('a keyboard alone', () => {
  const run = serverAndBrowser();

  test('from the load to a game and a name typed fast, with no pointer event', async () => {
    const page = await openPage(run.browser, { storage: storageOf('scores.sco', lowScoreTable()) });
    const game = pacedDriver(page);
    try {
      await countPointerEvents(page);
      await page.setViewport({ width: 1000, height: 800 });
      await page.goto(run.server.page);
      await game.until('s.IntroZoomDone === 1', 'the title stood');

      // The picture has the focus; Tab leaves it for the page's controls and Shift+Tab comes back.
      assert.equal(await focused(page), 'canvas', 'the picture has the focus at the start');
      await page.keyboard.press('Tab');
      assert.equal(await focused(page), 'mute', 'Tab went on to the page\'s first control');
      await page.keyboard.down('Shift');
      await page.keyboard.press('Tab');
      await page.keyboard.up('Shift');
      assert.equal(await focused(page), 'canvas', 'Shift+Tab came back to the picture');

      await game.press('Space');
      await game.until('s.MenuActive === 1', 'Space left the title');
      await game.until('s.InputLock === 0', 'the menu took keys');
      await page.keyboard.press('ArrowDown');
      await game.until('s.HoveredItem === 0 && s.MouseX === 400 && s.MouseY === 105', 'Down put the pointer on NEW GAME');
      await page.keyboard.press('ArrowDown');
      await page.keyboard.press('ArrowUp');
      await page.keyboard.press('Enter');
      await game.until('s.GameActive === 1', 'Enter on NEW GAME started a game');
      await game.framesLater(30);
      await page.keyboard.down('Escape');
      await game.until('s.NameEntryActive === 1 && s.ScorePlaced === 1', 'Esc ended the game in the name entry');
      await page.keyboard.up('Escape');

      // Every key down and up at once, then Enter: far faster than one letter a lock.
      await page.keyboard.type('marigold');
      await page.keyboard.press('Enter');
      await game.until(`s.NameEntryActive === 0 && s.ScoreTable.includes('MARIGOLD|0')`,
        'the name entry closed with MARIGOLD in the table');
      const stored = await page.evaluate(() => localStorage.getItem('orvanta:scores.sco'));
      assert.ok(scoreEntries(Buffer.from(stored ?? '', 'latin1')).includes('MARIGOLD|0'), 'the name was saved');
      assert.deepEqual(await page.evaluate(() => window.pointerEvents), [], 'pointer events');
      assert.deepEqual(page.errors, []);
    } finally {
      await page.closeAll();
    }
  });

  test('letters typed at a normal pace, each while the entry is still locked, are all kept', async () => {
    const page = await openPage(run.browser, { storage: storageOf('scores.sco', lowScoreTable()) });
    const game = pacedDriver(page);
    try {
      await page.setViewport({ width: 1000, height: 800 });
      await page.goto(run.server.page);
      await game.openMenuItem(0);
      await game.until('s.GameActive === 1', 'NEW GAME started play');
      await game.framesLater(30);
      await page.keyboard.down('Escape');
      await game.until('s.NameEntryActive === 1 && s.ScorePlaced === 1', 'Esc ended the game in the name entry');
      await page.keyboard.up('Escape');
      // A letter every three frames, a key held for one: each lands inside the lock the one
      // before set.
      for (const letter of 'marigold') {
        await page.keyboard.down(letter);
        await game.framesLater(1);
        await page.keyboard.up(letter);
        await game.framesLater(2);
      }
      await game.press('Enter');
      await game.until(`s.NameEntryActive === 0 && s.ScoreTable.includes('MARIGOLD|0')`,
        'the name entry closed with MARIGOLD in the table');
      assert.deepEqual(page.errors, []);
    } finally {
      await page.closeAll();
    }
  });
});
