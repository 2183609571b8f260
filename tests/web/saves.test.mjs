// The player's files in the browser's storage: the same bytes as the desktop writes, kept
// across a reload; a storage that refuses them is reported on the page and play goes on.

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { menuItem, openPage, runNative, runPage, serverAndBrowser, skipIntro } from './harness.mjs';
import { lowScoreTable, scoreEntries, storageOf } from './score-table.mjs';

// NEW GAME, Esc at once, and a name typed and entered in the table's last place.
const newHighScore = skipIntro + menuItem(0) + '250 key 1 down\n252 key 1 up\n300 char 90\n312 char 101\n324 char 100\n340 key 28 down\n342 key 28 up\n';
const frames = 360;

describe('saves in the browser', () => {
  const run = serverAndBrowser();

  test('a new high score is stored as the desktop writes it and kept across a reload', async () => {
    const table = lowScoreTable();
    const native = runNative(newHighScore, { frames, dataFiles: { 'data/scores.sco': table } });
    const page = await openPage(run.browser, { storage: storageOf('scores.sco', table) });
    try {
      const input = run.server.offer('high-score.txt', newHighScore);
      const played = await runPage(page, run.server.page, { input, frames, fast: 1 });
      assert.equal(played.state.ScoreTable.at(-1), 'ED|0');
      const stored = await page.evaluate(() => localStorage.getItem('orvanta:scores.sco'));
      assert.ok(Buffer.from(stored, 'latin1').equals(native.files['data/scores.sco']), 'stored bytes differ');

      const reloaded = await runPage(page, run.server.page, { frames: 1, fast: 1 });
      assert.deepEqual(reloaded.state.ScoreTable, played.state.ScoreTable);
      assert.deepEqual(scoreEntries(Buffer.from(stored, 'latin1')), played.state.ScoreTable);
      assert.deepEqual(page.errors, []);
    } finally {
      await page.closeAll();
    }
  });

  test('a storage that refuses the file is reported on the page and play goes on', async () => {
    const table = lowScoreTable();
    const page = await openPage(run.browser, { storage: storageOf('scores.sco', table) });
    await page.evaluateOnNewDocument(() => {
      Storage.prototype.setItem = function () { throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };
    });
    try {
      const input = run.server.offer('refused.txt', newHighScore);
      const played = await runPage(page, run.server.page, { input, frames, fast: 1 });
      assert.equal(played.frame, frames);
      assert.equal(played.state.ScoreTable.at(-1), 'ED|0');
      const notices = await page.$$eval('#notices p', (ps) => ps.map((p) => p.textContent));
      assert.ok(notices.includes('Cannot create file data/scores.sco'), `notices: ${notices}`);
      assert.deepEqual(scoreEntries(Buffer.from(await page.evaluate(() => localStorage.getItem('orvanta:scores.sco')), 'latin1')),
        scoreEntries(table));
    } finally {
      await page.closeAll();
    }
  });
});
