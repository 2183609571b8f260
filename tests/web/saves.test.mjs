// The player's files in the browser's storage: the same bytes as the desktop writes, kept
// across a reload; a storage that refuses them is reported on the page and play goes on.

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { menuItem, openPage, runNative, runPage, scriptFile, serverAndBrowser, skipIntro } from './harness.mjs';
import { lowScoreTable, scoreEntries, storageOf } from './score-table.mjs';

// NEW GAME, Esc at once, and a name typed and entered in the table's last place.
const newHighScore = skipIntro + menuItem(0) + '250 key 1 down\n252 key 1 up\n300 char 90\n312 char 101\n324 char 100\n340 key 28 down\n342 key 28 up\n';
const frames = 360;

// A new game that clears level 1, and a look at the load-level screen: a click on level 2's
// entry loads it once the level is opened, and says it is not opened before.
const levelClear = scriptFile('level-clear.txt');
const levelClearFrames = Number(/by frame (\d+)/.exec(levelClear)[1]);
const clickLevelTwo = skipIntro + menuItem(2) + '230 mouse 660 205\n231 button down\n232 button up\n';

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

  test('an opened level is stored as the desktop writes it and offered after a reload', async () => {
    const native = runNative(levelClear, { seed: 0, frames: levelClearFrames });
    const page = await openPage(run.browser);
    try {
      const before = await runPage(page, run.server.page, { input: run.server.offer('level-two.txt', clickLevelTwo), frames: 240, fast: 1 });
      assert.equal(before.state.NotOpenedShown, 1, 'level 2 is not opened yet');

      const played = await runPage(page, run.server.page,
        { input: run.server.offer('level-clear.txt', levelClear), seed: 0, frames: levelClearFrames, fast: 1 });
      assert.equal(played.state.PassList.length, 2, 'clearing level 1 opened level 2');
      const stored = await page.evaluate(() => localStorage.getItem('orvanta:pass.txt'));
      assert.ok(Buffer.from(stored, 'latin1').equals(native.files['data/pass.txt']), 'stored bytes differ');

      const reloaded = await runPage(page, run.server.page, { input: run.server.offer('level-two.txt', clickLevelTwo), frames: 240, fast: 1 });
      assert.deepEqual(reloaded.state.PassList, played.state.PassList);
      assert.deepEqual([reloaded.state.LoadLevelActive, reloaded.state.LoadedShown, reloaded.state.Level], [1, 1, 2]);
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

  // Whatever the storage holds is restored as it is, for the game to judge: a value of 2 MB, or
  // a key that names no file of the player's folder, leaves the other files restored.
  test('a huge value or a stray key in the storage leaves the other files restored', async () => {
    const table = lowScoreTable();
    const page = await openPage(run.browser, {
      storage: { ...storageOf('scores.sco', table), 'orvanta:pass.txt': 'x'.repeat(2 * 1024 * 1024),
        'orvanta:no-such-folder/scores.sco': 'stray' },
    });
    try {
      const started = await runPage(page, run.server.page, { frames: 5, fast: 1 });
      assert.equal(started.frame, 5);
      assert.deepEqual(started.state.ScoreTable, scoreEntries(table), 'the score table was restored');
      // Restored whole, then set aside as too large to be a list of level codes.
      assert.equal(await page.evaluate(() => Module.FS.stat('/player/pass.txt.damaged').size), 2 * 1024 * 1024,
        'the 2 MB value was restored whole');
    } finally {
      await page.closeAll();
    }
  });

  // The desktop's way with a damaged file: the player is told, the damaged bytes are kept
  // beside it (in the storage under a key of their own) and the game goes on with defaults.
  const damaged = { binary: Buffer.from(Array.from({ length: 600 }, (_, i) => (i * 37 + 11) & 255)),
    empty: Buffer.alloc(0), 'text of 2 MB': Buffer.from('x'.repeat(2 * 1024 * 1024)) };
  for (const file of ['scores.sco', 'pass.txt']) {
    test(`a damaged ${file} in the storage is set aside and the game goes on with a working one`, async () => {
        for (const [kind, bytes] of Object.entries(damaged)) {
          const page = await openPage(run.browser, { storage: storageOf(file, bytes) });
          try {
            const started = await runPage(page, run.server.page, { frames: 5, fast: 1 });
            const kept = await page.evaluate((key) => localStorage.getItem(key), `orvanta:${file}.damaged`);
            assert.ok(kept !== null && Buffer.from(kept, 'latin1').equals(bytes), `${kind}: the damaged bytes were not kept`);
            const notices = await page.$$eval('#notices p', (ps) => ps.map((p) => p.textContent));
            assert.ok(notices.some((n) => n.includes(file)), `${kind}: the player was not told: ${notices}`);
            if (file === 'scores.sco') assert.equal(started.state.ScoreTable.length, 10, `${kind}: the table`);
            else assert.ok(started.state.PassList.length >= 1, `${kind}: level 1 is not opened`);
          } finally {
            await page.closeAll();
          }
        }
      });
  }
});
