// The page for every player: axe-core finds no violation on the title, in play, at name entry,
// in the hall's panel and in the phone layout; the game's screens and a finished game's score
// are told in a polite live region; the page's controls work from the keyboard with a focus
// that shows.

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { after, before, describe, test } from 'node:test';
import { launchBrowser, openPage, startHall, startServer } from './harness.mjs';
import { pacedDriver } from './paced.mjs';
import { lowScoreTable, storageOf } from './score-table.mjs';

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const phone = { width: 360, height: 740, hasTouch: true, isMobile: true };
const desktop = { width: 1280, height: 720 };

// Every axe violation on the page as "rule: element".
async function violations(page) {
  if (!(await page.evaluate(() => !!window.axe))) await page.addScriptTag({ content: axeSource });
  return page.evaluate(async () => (await window.axe.run(document)).violations
    .flatMap((v) => v.nodes.map((n) => `${v.id}: ${n.target.join(' ')}`)));
}

const announced = (page) => page.$eval('#announce', (p) => p.textContent);

describe('the page for every player', () => {
  const run = {};
  before(async () => {
    [run.server, run.hall, run.browser] = await Promise.all([startServer(), startHall(), launchBrowser()]);
  });
  after(async () => {
    await run.browser?.close();
    await run.server?.close();
    await run.hall?.close();
  });

  test('no axe violation from the title through play to the name entry, on a phone and a desktop', async () => {
    for (const view of [phone, desktop]) {
      const size = `${view.width} x ${view.height}`;
      const page = await openPage(run.browser, { storage: storageOf('scores.sco', lowScoreTable()) });
      const game = pacedDriver(page);
      try {
        await page.setViewport(view);
        await page.goto(run.server.page);
        await game.until('s.IntroZoomDone === 1', 'the title stood');
        assert.deepEqual(await violations(page), [], `${size}: the title`);
        await page.waitForFunction(() => /^Orvanta\./.test(document.getElementById('announce').textContent),
          { timeout: 5000, polling: 50 }).catch(async () => assert.fail(`${size}: the title was told as "${await announced(page)}"`));

        await game.openMenuItem(0);
        await game.until('s.GameActive === 1', 'NEW GAME started play');
        await page.waitForFunction(() => document.getElementById('announce').textContent === 'Playing level 1.',
          { timeout: 5000, polling: 50 }).catch(async () => assert.fail(`${size}: play was told as "${await announced(page)}"`));
        assert.deepEqual(await violations(page), [], `${size}: in play`);

        await game.framesLater(30);
        await page.keyboard.down('Escape');
        await game.until('s.NameEntryActive === 1 && s.ScorePlaced === 1', 'Esc ended the game in the name entry');
        await page.keyboard.up('Escape');
        await page.waitForFunction(() => /^Game over with a score of 0, a place in the high scores/.test(document.getElementById('announce').textContent),
          { timeout: 5000, polling: 50 }).catch(async () => assert.fail(`${size}: the end was told as "${await announced(page)}"`));
        if (view.hasTouch) await page.waitForFunction(() => !document.getElementById('name-form').hidden, { timeout: 5000, polling: 50 });
        assert.deepEqual(await violations(page), [], `${size}: at name entry`);
        assert.deepEqual(page.errors, []);
      } finally {
        await page.closeAll();
      }
    }
  });

  test('no axe violation and no console error with the hall\'s panel, beside the picture and open on a phone', async () => {
    for (const view of [desktop, phone]) {
      const size = `${view.width} x ${view.height}`;
      const page = await openPage(run.browser);
      const game = pacedDriver(page);
      const consoleErrors = [];
      page.on('console', (message) => { if (message.type() === 'error') consoleErrors.push(message.text()); });
      try {
        await page.setViewport(view);
        await page.goto(run.hall.page);
        await game.until('s.IntroZoomDone === 1', 'the title stood');
        if (view.hasTouch) {
          await page.waitForSelector('#hall-button', { visible: true, timeout: 5000 });
          await page.tap('#hall-button');
        }
        await page.waitForSelector('#hall', { visible: true, timeout: 5000 });
        assert.deepEqual(await violations(page), [], `${size}: the hall's panel`);
        assert.deepEqual(consoleErrors, [], `${size}: console errors`);
        assert.deepEqual(page.errors, []);
      } finally {
        await page.closeAll();
      }
    }
  });

  test('Tab reaches the page\'s controls with a focus that shows, and Enter presses them, not the game\'s keys', async () => {
    const page = await openPage(run.browser);
    const game = pacedDriver(page);
    try {
      await page.setViewport({ width: 1000, height: 800 });
      await page.goto(run.server.page);
      await game.until('s.IntroZoomDone === 1', 'the title stood');
      const reached = [];
      for (let i = 0; i < 2; ++i) {
        await page.keyboard.press('Tab');
        reached.push(await page.evaluate(() => {
          const e = document.activeElement;
          return `${e.id} ${getComputedStyle(e).outlineStyle} ${getComputedStyle(e).outlineWidth}`;
        }));
      }
      assert.deepEqual(reached, ['mute solid 3px', 'full-screen solid 3px']);
      await page.keyboard.down('Shift');
      await page.keyboard.press('Tab');
      await page.keyboard.up('Shift');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'mute');
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => document.getElementById('mute').getAttribute('aria-pressed') === 'true',
        { timeout: 5000, polling: 50 }).catch(() => assert.fail('Enter on Mute did not mute'));
      await page.keyboard.press('Space');
      await page.waitForFunction(() => document.getElementById('mute').getAttribute('aria-pressed') === 'false',
        { timeout: 5000, polling: 50 }).catch(() => assert.fail('Space on Mute did not switch the sound on'));
      await game.framesLater(10);
      const s = await game.state();
      assert.deepEqual([s.IntroActive, s.IntroLeaving], [1, 0], 'the Space and Enter pressing the button reached the game');
      assert.deepEqual(page.errors, []);
    } finally {
      await page.closeAll();
    }
  });
});
