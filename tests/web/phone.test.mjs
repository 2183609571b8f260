// The page as a phone player meets it: touch keys that fit every phone screen and never lie
// over each other or the picture, the page's buttons out of the way at any window size, a name
// typed on the on-screen keyboard (in full screen too), the end screen that starts a new game, and pause on leaving.

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { openPage, serverAndBrowser } from './harness.mjs';
import { pacedDriver } from './paced.mjs';
import { lowScoreTable, scoreEntries, storageOf } from './score-table.mjs';

const phones = [[320, 568], [390, 844], [480, 900]];
const windows = [
  ...phones.flatMap(([w, h]) => [{ width: w, height: h, touch: true }, { width: h, height: w, touch: true }]),
  { width: 1280, height: 720, touch: false },
  { width: 1024, height: 768, touch: false },
  { width: 800, height: 600, touch: false },
];

// Every key and page button on the page, where it is, and what a tap at its centre and 3 px in
// from each corner finds; the picture's place in the canvas (4:3, centred) and what lies on it.
function layoutOfPage() {
  const rect = (e) => { const r = e.getBoundingClientRect(); return { left: r.left, top: r.top, right: r.right, bottom: r.bottom }; };
  const name = (e) => `${e.closest('#touch-keys') ? 'key' : 'button'} ${e.getAttribute('aria-label') || e.textContent}`;
  const c = document.getElementById('canvas').getBoundingClientRect();
  const scale = Math.min(c.width / 800, c.height / 600);
  const picture = { left: c.left + (c.width - 800 * scale) / 2, top: c.top + (c.height - 600 * scale) / 2 };
  Object.assign(picture, { right: picture.left + 800 * scale, bottom: picture.top + 600 * scale });
  const points = (r) => [[(r.left + r.right) / 2, (r.top + r.bottom) / 2], [r.left + 3, r.top + 3], [r.right - 3, r.top + 3],
    [r.left + 3, r.bottom - 3], [r.right - 3, r.bottom - 3]];
  const controls = [...document.querySelectorAll('#touch-keys button, #page-buttons button')]
    .filter((e) => getComputedStyle(e).display !== 'none' && e.closest('[hidden]') === null)
    .map((e) => {
      const r = rect(e);
      const shown = getComputedStyle(e).visibility === 'visible';
      return { name: name(e), key: !!e.closest('#touch-keys'), shown, ...r,
        missed: shown ? points(r).filter(([x, y]) => !e.contains(document.elementFromPoint(x, y))).map(String) : [] };
    });
  const canvas = document.getElementById('canvas');
  const pictureCovered = points({ left: picture.left + 1, top: picture.top + 1, right: picture.right - 1, bottom: picture.bottom - 1 })
    .filter(([x, y]) => document.elementFromPoint(x, y) !== canvas).map(String);
  return { controls, picture, pictureCovered, view: [innerWidth, innerHeight] };
}

const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

describe('the page on a phone', () => {
  const run = serverAndBrowser();

  test('keys fit, reach their taps and leave the picture free at every window size', async () => {
    const page = await openPage(run.browser);
    const game = pacedDriver(page);
    try {
      for (const { width, height, touch } of windows) {
        const size = `${width} x ${height}${touch ? ' touch' : ''}`;
        await page.setViewport({ width, height, hasTouch: touch, isMobile: touch });
        await page.goto(run.server.page);
        await game.until('s.IntroActive === 1 && s.frame >= 30', `the title ran at ${size}`);
        await page.waitForFunction(() => document.body.dataset.screen === 'other', { timeout: 20000, polling: 50 });
        const { controls, picture, pictureCovered, view } = await page.evaluate(layoutOfPage);
        assert.deepEqual(view, [width, height]);
        assert.equal(controls.filter((c) => c.key).length, touch ? 7 : 0, `${size}: the touch keys shown`);
        assert.deepEqual(pictureCovered, [], `${size}: something lies on the picture`);
        // Portrait: as wide as the screen; otherwise nearly as high as the window.
        const [pictureWidth, pictureHeight] = [picture.right - picture.left, picture.bottom - picture.top];
        if (touch && height > width) assert.ok(Math.abs(pictureWidth - width) < 1, `${size}: the picture is ${pictureWidth} px wide`);
        else assert.ok(pictureHeight >= (touch ? 0.7 : 0.9) * height, `${size}: the picture is ${pictureHeight} px high`);
        for (const control of controls) {
          const where = `${size}: ${control.name} at ${[control.left, control.top, control.right, control.bottom]}`;
          assert.ok(control.left >= 0 && control.top >= 0 && control.right <= width && control.bottom <= height, `${where} is outside`);
          if (control.key) assert.ok(control.right - control.left >= 44 && control.bottom - control.top >= 44, `${where} is too small`);
          assert.deepEqual(control.missed, [], `${where}: taps there miss it`);
          assert.ok(!overlap(control, picture), `${where} lies on the picture`);
          for (const other of controls) {
            if (other !== control) assert.ok(!overlap(control, other), `${where} overlaps ${other.name}`);
          }
        }
        const shown = Object.fromEntries(controls.filter((c) => !c.key).map((c) => [c.name, c.shown]));
        assert.deepEqual(shown, touch ? { 'button Mute': true, 'button Full screen': true }
          : { 'button Mute': true, 'button Pause': false, 'button Full screen': true, 'button Controls': true },
          `${size}: on the title the page's Pause is hidden`);
      }
      assert.deepEqual(page.errors, []);
    } finally {
      await page.closeAll();
    }
  });

  test('the page\'s buttons stay hidden while loading', async () => {
    const page = await openPage(run.browser);
    try {
      // The game's code is held back: the page stays on its loading bar. The page asks for it
      // a couple of frames after its first paint.
      await page.setRequestInterception(true);
      const asked = new Promise((resolve) => {
        page.on('request', (request) => { if (request.url().endsWith('/orvanta.js')) resolve(request); else request.continue(); });
      });
      await page.goto(run.server.page, { waitUntil: 'domcontentloaded' });
      await page.waitForFunction(() => document.body.dataset.screen === 'loading', { polling: 50 });
      let timer;
      const held = await Promise.race([asked, new Promise((resolve) => { timer = setTimeout(() => resolve(null), 20000); })]);
      clearTimeout(timer);
      assert.ok(held, 'the game\'s code was not asked for within 20 s');
      const shown = await page.$$eval('#page-buttons button', (bs) => bs.map((b) => `${b.id} ${getComputedStyle(b).visibility}`));
      assert.ok(shown.length >= 2 && shown.every((b) => b.endsWith(' hidden')), shown.join(', '));
      await held.continue();
      await page.waitForFunction(() => getComputedStyle(document.getElementById('full-screen')).visibility === 'visible',
        { timeout: 20000, polling: 50 });
    } finally {
      await page.closeAll();
    }
  });

  // In full screen too: the bar that holds the name field stays, upright and sideways.
  for (const { width, height, fullScreen } of [{ width: 390, height: 844, fullScreen: false },
    { width: 390, height: 844, fullScreen: true }, { width: 844, height: 390, fullScreen: true }]) {
    const layout = `${width} x ${height}${fullScreen ? ' in full screen' : ''}`;
    test(`a name typed on the on-screen keyboard is entered and saved, ${layout}`, async () => {
      const page = await openPage(run.browser, { storage: storageOf('scores.sco', lowScoreTable()) });
      const game = pacedDriver(page);
      try {
        await page.setViewport({ width, height, hasTouch: true, isMobile: true });
        await page.goto(run.server.page);
        await game.until('s.IntroZoomDone === 1', 'the title stood');
        if (fullScreen) {
          await page.tap('#full-screen');
          await page.waitForFunction(() => document.fullscreenElement, { timeout: 5000, polling: 50 })
            .catch(() => assert.fail('the Full screen button left the page as it was'));
        }
        await page.tap('#touch-keys button[data-code="Space"]');
        await game.until('s.MenuActive === 1', 'the touch key Space left the intro');
        await game.framesLater(30);
        const [x, y] = await game.onPage(400, 105);
        await page.touchscreen.tap(x, y);
        await game.until('s.GameActive === 1', 'a tap on NEW GAME started a game');
        await game.framesLater(30);
        // In play Esc asks for a second tap.
        await page.tap('#touch-keys button[data-code="Escape"]');
        await page.tap('#touch-keys button[data-code="Escape"]');
        await game.until('s.NameEntryActive === 1 && s.ScorePlaced === 1', 'Esc tapped twice ended the game in the name entry');

        await page.waitForFunction(() => document.activeElement?.id === 'name', { timeout: 5000, polling: 50 })
          .catch(() => assert.fail('the name field never came up focused'));
        const place = await page.$eval('#name', (f) => {
          const r = f.getBoundingClientRect();
          return { width: r.width, height: r.height, inside: r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight,
            found: document.elementFromPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2) === f, full: !!document.fullscreenElement };
        });
        assert.ok(place.width >= 60 && place.height >= 30 && place.inside && place.found, `the name field: ${JSON.stringify(place)}`);
        assert.equal(place.full, fullScreen);
        const field = await page.$eval('#name', (f) => ['autocorrect', 'autocapitalize', 'spellcheck', 'autocomplete']
          .map((a) => f.getAttribute(a)));
        assert.deepEqual(field, ['off', 'off', 'false', 'off']);

        // An on-screen keyboard types text without key codes: all at once, faster than the entry
        // takes letters; its Backspace and Enter have no key code either.
        const cdp = await page.createCDPSession();
        const key = async (name, code) => {
          await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: name, code: '', windowsVirtualKeyCode: code });
          if (name === 'Enter') await cdp.send('Input.dispatchKeyEvent', { type: 'char', key: name, text: '\r', unmodifiedText: '\r' });
          await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: name, code: '', windowsVirtualKeyCode: code });
        };
        for (const letter of 'Zed') await page.keyboard.sendCharacter(letter);
        await key('Backspace', 8);
        await page.keyboard.sendCharacter('x');
        await page.keyboard.sendCharacter('7');
        assert.equal(await page.$eval('#name', (f) => f.value), 'zex', 'the field holds what the game takes');
        await game.until(`s.PlayerName === 'ZEX'`, 'the letters reached the name');
        await key('Enter', 13);
        await game.until(`s.NameEntryActive === 0 && s.ScoreTable.includes('ZEX|0')`, 'Enter put the name in the table');
        const stored = await page.evaluate(() => localStorage.getItem('orvanta:scores.sco'));
        assert.ok(scoreEntries(Buffer.from(stored ?? '', 'latin1')).includes('ZEX|0'), 'the name was saved');
        await page.waitForFunction(() => document.getElementById('name-form').hidden, { timeout: 5000, polling: 50 })
          .catch(() => assert.fail('the name field stayed after the name was taken'));
        assert.deepEqual(page.errors, []);
      } finally {
        await page.closeAll();
      }
    });
  }

  test('Esc on the menu shows the end screen; a tap or Enter starts a new game', async () => {
    const page = await openPage(run.browser);
    const game = pacedDriver(page);
    try {
      await page.setViewport({ width: 390, height: 844, hasTouch: true, isMobile: true });
      await page.goto(run.server.page);
      for (const how of ['tap', 'Enter']) {
        await game.until('s.IntroZoomDone === 1 && s.IntroActive === 1', `the title stood (before ${how})`);
        await page.tap('#touch-keys button[data-code="Space"]');
        await game.until('s.MenuActive === 1', 'Space left the intro');
        await game.framesLater(30);
        await page.tap('#touch-keys button[data-code="Escape"]');
        await page.waitForFunction(() => !document.getElementById('ended').hidden && orvanta.done, { timeout: 20000, polling: 50 })
          .catch(() => assert.fail('Esc on the menu showed no end screen'));
        const endedAt = await page.evaluate(() => orvanta.frame);
        if (how === 'tap') await page.tap('#ended'); else await page.keyboard.press('Enter');
        await page.waitForFunction((f) => document.getElementById('ended').hidden && orvanta.frame > f + 10 && !orvanta.done,
          { timeout: 20000, polling: 50 }, endedAt).catch(() => assert.fail(`a ${how} started no new game`));
        const s = await game.state();
        assert.deepEqual([s.IntroActive, s.MenuActive, s.QuitRequested], [1, 0, 0], `the ${how} starts from the intro`);
      }
      assert.deepEqual(page.errors, []);
    } finally {
      await page.closeAll();
    }
  });

  test('play pauses when the tab is hidden, and a tap on the picture goes on', async () => {
    const page = await openPage(run.browser);
    const game = pacedDriver(page);
    try {
      await page.setViewport({ width: 844, height: 390, hasTouch: true, isMobile: true });
      await page.goto(run.server.page);
      await game.until('s.IntroZoomDone === 1', 'the title stood');
      await page.tap('#touch-keys button[data-code="Space"]');
      await game.until('s.MenuActive === 1', 'Space left the intro');
      await game.framesLater(30);
      const [x, y] = await game.onPage(400, 105);
      await page.touchscreen.tap(x, y);
      await game.until('s.GameActive === 1 && s.Paused === 0', 'a tap on NEW GAME started a game');
      await game.framesLater(10);

      // Another tab in front hides this one.
      const other = await page.browserContext().newPage();
      await other.bringToFront();
      await page.waitForFunction(() => document.hidden, { timeout: 10000, polling: 50 })
        .catch(() => assert.fail('the tab was never hidden'));
      await page.bringToFront();
      await other.close();
      await game.until('s.Paused === 1', 'the hidden tab paused play');
      const paused = await game.state();
      await game.framesLater(30);
      assert.equal((await game.state()).Paused, 1, 'play stays paused');
      assert.equal(paused.GameActive, 1);

      // Leaving the page in the middle of a game asks first.
      const asked = new Promise((answer) => page.once('dialog', async (dialog) => {
        answer(dialog.type());
        await dialog.dismiss();
      }));
      await page.evaluate(() => { location.href = 'about:blank'; });
      assert.equal(await asked, 'beforeunload');
      assert.equal((await game.state()).GameActive, 1, 'the game is still there');

      await page.touchscreen.tap(...(await game.onPage(400, 300)));
      await game.until('s.Paused === 0 && s.GameActive === 1', 'a tap on the picture went on');
      assert.deepEqual(page.errors, []);
    } finally {
      await page.closeAll();
    }
  });
});
