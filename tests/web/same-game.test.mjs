// The same input scripts, run by the native headless runner and by the page in Debian's
// chromium, give the same state line and the same screenshot bytes at the chosen frames.

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { menuItem, openPage, runNative, runPage, scriptFile, serverAndBrowser, skipIntro } from './harness.mjs';
import { lowScoreTable, storageOf } from './score-table.mjs';

const cases = [
  { name: 'the intro zoom', script: '', seed: 1, frames: 60 },
  { name: 'the menu with the pointer on an item', script: skipIntro + '185 mouse 330 180\n', seed: 7, frames: 200 },
  { name: 'a level in play with bubbles, a trapped monster and a bonus', script: scriptFile('bubbles-and-bonus.txt'),
    seed: 1, level: 2, frames: 1135 },
  { name: 'a killer level with bullets', script: scriptFile('killer-bullets.txt'), seed: 1, level: 4, frames: 768 },
  { name: 'the high-score table with a typed name', seed: 3, frames: 330, storage: true,
    script: skipIntro + menuItem(0) + '250 key 1 down\n252 key 1 up\n' +
      [...'Zed Q'].map((c, i) => `${300 + 12 * i} char ${c.charCodeAt(0)}\n`).join('') },
  { name: 'the load-level screen', script: skipIntro + menuItem(2) + '230 mouse 420 300\n', seed: 5, frames: 240 },
  { name: 'the other-games screen and its system-font texts', script: skipIntro + menuItem(5), seed: 2, frames: 200 },
];

const withoutDraws = ({ draws, ...state }) => state;

describe('one game in the browser and natively', () => {
  const run = serverAndBrowser();

  for (const c of cases) {
    test(c.name, async () => {
      const params = { seed: c.seed, frames: c.frames, fast: 1 };
      if (c.level) params.level = c.level;
      if (c.script) params.input = run.server.offer(`${c.frames}-${c.seed}.txt`, c.script);
      const table = c.storage ? lowScoreTable() : null;
      const native = runNative(c.script, { ...params, dataFiles: table ? { 'data/scores.sco': table } : {} });
      const page = await openPage(run.browser, { storage: table ? storageOf('scores.sco', table) : null });
      try {
        const web = await runPage(page, run.server.page, params);
        assert.equal(web.frame, c.frames);
        assert.deepEqual(withoutDraws(web.state), withoutDraws(native.state));
        assert.ok(web.picture.equals(native.picture), 'the screenshots differ');
        assert.deepEqual(page.errors, []);
      } finally {
        await page.closeAll();
      }
    });
  }
});
