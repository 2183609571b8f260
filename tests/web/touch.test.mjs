// Touch as a phone player plays: taps on the picture that go on from the title and leave the
// high-score table as the game's own keys (a recording holds them), Esc that asks twice in
// play, Mute remembered in the settings file, the screen kept awake in play, the hint to turn
// the phone, and the bar that keeps the hall's button and the watching bar in full screen.

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { openPage, serverAndBrowser } from './harness.mjs';
import { pacedDriver } from './paced.mjs';

const upright = { width: 390, height: 844, hasTouch: true, isMobile: true };
const recording = (page) => page.evaluate(() => Module.UTF8ToString(Module._orvanta_recording()));
// The recording's key events after its head, as "key CODE down|up".
const keyEvents = (text) => text.split('\n').filter((line) => / key \d+ (down|up)$/.test(line)).map((line) => line.replace(/^\d+ /, ''));

async function tapPicture(page, game, x = 400, y = 300) {
  await page.touchscreen.tap(...(await game.onPage(x, y)));
}

describe('touch on the picture and the keys', () => {
  const run = serverAndBrowser();

  test('a tap goes on from the title and leaves the high-score table, as Space and Esc in the recording', async () => {
    const page = await openPage(run.browser);
    const game = pacedDriver(page);
    try {
      await page.setViewport(upright);
      await page.goto(run.server.page);
      await game.until('s.IntroZoomDone === 1', 'the title stood');
      assert.deepEqual(keyEvents(await recording(page)), []);
      await tapPicture(page, game);
      await game.until('s.MenuActive === 1', 'a tap on the title went on');
      assert.deepEqual(keyEvents(await recording(page)), ['key 57 down', 'key 57 up'], 'the tap was Space');

      await game.framesLater(30);
      await page.touchscreen.tap(...(await game.onPage(400, 175)));
      await game.until('s.ScoresActive === 1', 'a tap on HIGH SCORES opened the table');
      // Tapped at once, while the table's input lock still holds: Esc is held until it closes.
      await tapPicture(page, game);
      await game.until('s.MenuActive === 1 && s.ScoresActive === 0', 'a tap on the table left it');
      await game.framesLater(40);
      const s = await game.state();
      assert.deepEqual([s.MenuActive, s.QuitRequested, s.Running], [1, 0, 1], 'the Esc held for the table did not reach the menu');
      const keys = keyEvents(await recording(page));
      assert.deepEqual(keys.slice(2), ['key 1 down', 'key 1 up'], 'the tap on the table was Esc');
      assert.deepEqual(page.errors, []);
    } finally {
      await page.closeAll();
    }
  });

  test('in play Esc asks for a second tap, says so, and a hold is as good', async () => {
    const page = await openPage(run.browser);
    const game = pacedDriver(page);
    const esc = '#touch-keys button[data-code="Escape"]';
    const escText = () => page.$eval(esc, (b) => b.textContent);
    try {
      await page.setViewport(upright);
      await page.goto(run.server.page);
      await game.until('s.IntroZoomDone === 1', 'the title stood');
      await tapPicture(page, game);
      await game.until('s.MenuActive === 1', 'the tap left the title');
      await game.framesLater(30);
      await page.touchscreen.tap(...(await game.onPage(400, 105)));
      await game.until('s.GameActive === 1', 'a tap on NEW GAME started a game');
      await page.waitForFunction((e) => document.querySelector(e).textContent === 'Esc: tap twice', { timeout: 5000, polling: 50 }, esc)
        .catch(async () => assert.fail(`in play the Esc key reads "${await escText()}"`));

      await page.tap(esc);
      assert.equal(await escText(), 'Tap again to end');
      await game.framesLater(40);
      assert.equal((await game.state()).GameActive, 1, 'one tap ended the game');
      // Unanswered, the question goes away: the next tap asks again.
      await page.waitForFunction((e) => document.querySelector(e).textContent === 'Esc: tap twice', { timeout: 8000, polling: 50 }, esc)
        .catch(async () => assert.fail(`the Esc key kept asking: "${await escText()}"`));
      await page.tap(esc);
      await game.framesLater(20);
      assert.equal((await game.state()).GameActive, 1, 'a tap after the question had gone ended the game');
      await page.waitForFunction((e) => document.querySelector(e).textContent === 'Esc: tap twice', { timeout: 8000, polling: 50 }, esc);

      // Held: the game ends without a second tap.
      const box = await page.$eval(esc, (b) => { const r = b.getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; });
      await page.touchscreen.touchStart(...box);
      await game.until('s.GameActive === 0', 'a held Esc ended the game');
      await page.touchscreen.touchEnd();
      assert.ok(keyEvents(await recording(page)).includes('key 1 down'), 'the game saw Esc');
      assert.deepEqual(page.errors, []);
    } finally {
      await page.closeAll();
    }
  });

  test('Mute silences the output only and is remembered in the settings file', async () => {
    const page = await openPage(run.browser);
    const game = pacedDriver(page);
    const button = () => page.$eval('#mute', (b) => [b.textContent, b.getAttribute('aria-pressed')]);
    try {
      await page.setViewport({ width: 1000, height: 800 });
      await page.goto(run.server.page);
      await game.until('s.IntroZoomDone === 1', 'the title stood');
      assert.deepEqual(await button(), ['Mute', 'false']);
      const before = await game.state();
      await page.click('#mute');
      assert.deepEqual(await button(), ['Sound on', 'true']);
      const settings = await page.evaluate(() => localStorage.getItem('orvanta:orvanta.cfg'));
      assert.match(settings ?? '', /^mute = yes$/m);
      assert.match(settings, /^music = on$/m, 'the music switch stays');
      assert.deepEqual([(await game.state()).MusicOn, (await game.state()).music], [before.MusicOn, before.music]);

      await page.reload();
      await game.until('s.frame > 5', 'the reloaded page ran');
      await page.waitForFunction(() => document.getElementById('mute').getAttribute('aria-pressed') === 'true',
        { timeout: 5000, polling: 50 }).catch(() => assert.fail('the reload forgot the mute'));
      await page.click('#mute');
      assert.deepEqual(await button(), ['Mute', 'false']);
      assert.match(await page.evaluate(() => localStorage.getItem('orvanta:orvanta.cfg')), /^mute = no$/m);
      assert.deepEqual(page.errors, []);
    } finally {
      await page.closeAll();
    }
  });

  test('the screen is kept awake in play only', async () => {
    const page = await openPage(run.browser);
    const game = pacedDriver(page);
    try {
      // The browser's wake lock, counted: headless Chromium grants none.
      await page.evaluateOnNewDocument(() => {
        window.wakeLog = [];
        const lock = () => {
          const sentinel = new EventTarget();
          sentinel.release = () => { window.wakeLog.push('release'); sentinel.dispatchEvent(new Event('release')); return Promise.resolve(); };
          return sentinel;
        };
        Object.defineProperty(navigator, 'wakeLock', { value: { request: (type) => { window.wakeLog.push(type); return Promise.resolve(lock()); } } });
      });
      await page.setViewport(upright);
      await page.goto(run.server.page);
      await game.until('s.IntroZoomDone === 1', 'the title stood');
      assert.deepEqual(await page.evaluate(() => window.wakeLog), []);
      await tapPicture(page, game);
      await game.until('s.MenuActive === 1', 'the tap left the title');
      await game.framesLater(30);
      await page.touchscreen.tap(...(await game.onPage(400, 105)));
      await page.waitForFunction(() => window.wakeLog.length === 1, { timeout: 5000, polling: 50 })
        .catch(() => assert.fail('play asked for no wake lock'));
      assert.deepEqual(await page.evaluate(() => window.wakeLog), ['screen']);
      await page.tap('#touch-keys button[data-code="Escape"]');
      await page.tap('#touch-keys button[data-code="Escape"]');
      await page.waitForFunction(() => window.wakeLog.length === 2, { timeout: 5000, polling: 50 })
        .catch(() => assert.fail('the end of play let the lock keep the screen awake'));
      assert.deepEqual(await page.evaluate(() => window.wakeLog), ['screen', 'release']);
      assert.deepEqual(page.errors, []);
    } finally {
      await page.closeAll();
    }
  });

  test('the hint to turn the phone shows only where sideways gives a larger picture', async () => {
    const page = await openPage(run.browser);
    try {
      for (const [view, shown] of [[{ width: 360, height: 740, hasTouch: true, isMobile: true }, true],
        [{ width: 740, height: 360, hasTouch: true, isMobile: true }, false],
        [{ width: 768, height: 1024, hasTouch: true, isMobile: true }, false],
        [{ width: 800, height: 1200 }, false]]) {
        await page.setViewport(view);
        await page.goto(run.server.page);
        const hint = await page.$eval('#turn-hint', (p) => !p.hidden && p.getBoundingClientRect().height > 0);
        assert.equal(hint, shown, `${view.width} x ${view.height}${view.hasTouch ? ' touch' : ''}`);
      }
    } finally {
      await page.closeAll();
    }
  });

  test('in full screen the hall\'s button and the watching bar stay on every layout', async () => {
    const page = await openPage(run.browser);
    try {
      for (const [view, wanted] of [[upright, ['hall-button', 'stop-watching']],
        [{ width: 844, height: 390, hasTouch: true, isMobile: true }, ['hall-button', 'stop-watching']],
        [{ width: 600, height: 800 }, ['hall-button', 'stop-watching']], [{ width: 1280, height: 720 }, ['stop-watching']]]) {
        const size = `${view.width} x ${view.height}${view.hasTouch ? ' touch' : ''}`;
        await page.setViewport(view);
        await page.goto(run.server.page);
        await page.waitForFunction(() => document.body.dataset.screen === 'other', { timeout: 20000, polling: 50 });
        // As hall.js shows them on a site with a hall, while a game is watched.
        await page.evaluate(() => { document.body.classList.add('hall'); for (const id of ['hall-button', 'watching']) document.getElementById(id).hidden = false; });
        await page.click('#full-screen');
        await page.waitForFunction(() => document.fullscreenElement, { timeout: 5000, polling: 50 })
          .catch(() => assert.fail(`${size}: no full screen`));
        const reachable = await page.evaluate((ids) => ids.filter((id) => {
          const e = document.getElementById(id), r = e.getBoundingClientRect();
          return r.width > 0 && r.height > 0 && document.elementFromPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2) === e;
        }), wanted);
        assert.deepEqual(reachable, wanted, `${size}: in full screen`);
        await page.evaluate(() => document.exitFullscreen());
      }
    } finally {
      await page.closeAll();
    }
  });
});
