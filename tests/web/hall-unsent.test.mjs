// The page served by a hall does not send a finished game the hall would refuse for its time
// outside play: the player's name entry here lasts over a minute after play closed. The hall
// status says why, and nothing is posted or kept.

import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { launchBrowser, menuItem, openPage, query, skipIntro, startHall } from './harness.mjs';
import { lowScoreTable, storageOf } from './score-table.mjs';

// NEW GAME, Esc at frame 250 (the score takes the table's last place), ZED typed, and Enter more
// than a minute (3,600 frames) after play closed.
const lateName = skipIntro + menuItem(0) + '250 key 1 down\n252 key 1 up\n' +
  [...'zed'].map((c, i) => `${300 + 12 * i} char ${c.charCodeAt(0)}\n`).join('') + '3960 key 28 down\n3961 key 28 up\n';

let hall, browser;
before(async () => {
  hall = await startHall();
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await hall?.close();
});

test('a game with its name entered over a minute after play closed is not sent, and the status says why', async () => {
  const page = await openPage(browser, { storage: { ...storageOf('scores.sco', lowScoreTable()), hall_name: 'ZED' } });
  const posts = [];
  page.on('request', (request) => { if (request.method() === 'POST') posts.push(request.url()); });
  try {
    await page.goto(hall.page + query({ input: 'data:text/plain,' + encodeURIComponent(lateName), frames: 4100, fast: 1 }));
    await page.waitForFunction(() => document.getElementById('hall-status').dataset.state === 'unsent',
      { timeout: 120000, polling: 100 }).catch(async () => {
      const shown = await page.$eval('#hall-status', (e) => `${e.dataset.state}: ${e.textContent}`);
      assert.fail(`the hall's status never said the game was not sent (it says ${shown})\nhall log:\n${hall.log}`);
    });
    const said = await page.$eval('#hall-status', (e) => e.textContent);
    assert.match(said, /^Your game \(\d+ points\) was not sent to the hall of fame: the recording spends 3[6-9]\d\d frames after its game ends \(at most 3600\)\.$/);
    assert.deepEqual(posts, [], 'the game was sent');
    const kept = await page.evaluate(() => Object.keys(localStorage).filter((key) => key.startsWith('orvanta-hall:pending:')));
    assert.deepEqual(kept, [], 'the game was kept to be sent');
    assert.deepEqual(page.errors, []);
  } finally {
    await page.closeAll();
  }
});
