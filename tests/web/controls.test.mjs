// The player's own keys in the page: a binding from the page's orvanta.cfg moves the dragon
// while the recording holds the game's own key, the page's own keys are never bound, and the
// Controls panel sets the same settings from the keyboard alone, clean under axe-core.

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { describe, test } from 'node:test';
import { openPage, serverAndBrowser } from './harness.mjs';
import { pacedDriver } from './paced.mjs';

const desktop = { width: 1000, height: 800 };
const settingsKey = 'orvanta:orvanta.cfg';
const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const recording = (page) => page.evaluate(() => Module.UTF8ToString(Module._orvanta_recording()));
// The recording's key events after its head, as "key CODE down|up".
const keyEvents = (text) => text.split('\n').filter((line) => / key \d+ (down|up)$/.test(line)).map((line) => line.replace(/^\d+ /, ''));

async function violations(page) {
  if (!(await page.evaluate(() => !!window.axe))) await page.addScriptTag({ content: axeSource });
  return page.evaluate(async () => (await window.axe.run(document)).violations
    .flatMap((v) => v.nodes.map((n) => `${v.id}: ${n.target.join(' ')}`)));
}

// Holds a key of the player's keyboard until the state line meets the condition, then lets go
// and waits for the release to reach the game; the dragon's place then.
async function walk(page, game, key, condition, what) {
  await page.keyboard.down(key);
  await game.until(condition, what);
  await page.keyboard.up(key);
  await game.framesLater(3);
  return (await game.state()).Dragon.X;
}

// The dragon's place once it has stood still for a few frames.
async function standing(game) {
  await game.framesLater(3);
  return (await game.state()).Dragon.X;
}

describe('the player\'s own keys in the page', () => {
  const run = serverAndBrowser();

  test('key_left = A: A walks left as the game\'s Left, the Left arrow does nothing, the page\'s own Left still walks', async () => {
    const page = await openPage(run.browser, { storage: { [settingsKey]: 'key_left = A\n' } });
    const game = pacedDriver(page);
    try {
      await page.setViewport(desktop);
      await page.goto(run.server.page);
      await game.openMenuItem(0);
      await game.until('s.GameActive === 1', 'NEW GAME started play');
      await game.framesLater(60);
      const atWall = await standing(game);
      const right = await walk(page, game, 'ArrowRight', `s.Dragon.X > ${atWall + 60}`, 'Right walked right');
      const left = await walk(page, game, 'KeyA', `s.Dragon.X < ${right - 20}`, 'A walked left');

      await page.keyboard.down('ArrowLeft');
      await game.framesLater(20);
      const held = await game.state();
      await page.keyboard.up('ArrowLeft');
      assert.equal(held.Dragon.X, left, 'the Left arrow, bound to nothing, walked');

      // The touch keys' path: an event the page makes itself is the game's own key.
      await page.evaluate(() => { window.releaseLeft = orvantaPage.holdKey('ArrowLeft', 'ArrowLeft'); });
      await game.until(`s.Dragon.X < ${left - 20}`, 'the page\'s own Left walked left');
      await page.evaluate(() => window.releaseLeft());
      await game.framesLater(3);

      assert.deepEqual(keyEvents(await recording(page)),
        ['key 57 down', 'key 57 up', 'key 205 down', 'key 205 up', 'key 203 down', 'key 203 up', 'key 203 down', 'key 203 up'],
        'the recording holds only the game\'s own keys: Space, Right, Left for A, the page\'s Left');
      assert.deepEqual(page.errors, []);
    } finally {
      await page.closeAll();
    }
  });

  test('the Controls panel by keyboard alone: a pressed key is bound at once and kept, a refused one says why', async () => {
    const page = await openPage(run.browser);
    const game = pacedDriver(page);
    const focused = () => page.evaluate(() => {
      const e = document.activeElement;
      return `${e.id || e.textContent} ${getComputedStyle(e).outlineStyle} ${getComputedStyle(e).outlineWidth}`;
    });
    const status = () => page.$eval('#controls-status', (p) => p.textContent);
    try {
      await page.setViewport(desktop);
      await page.goto(run.server.page);
      await game.until('s.IntroZoomDone === 1', 'the title stood');
      for (let i = 0; i < 3; ++i) await page.keyboard.press('Tab');
      assert.equal(await focused(), 'controls-button solid 3px', 'the third Tab reaches Controls with a focus that shows');
      await page.keyboard.press('Enter');
      await page.waitForSelector('#controls', { visible: true, timeout: 5000 });
      assert.equal(await page.$eval('#controls-button', (b) => b.getAttribute('aria-expanded')), 'true');
      assert.deepEqual(await page.$$eval('#controls input', (fields) => fields.map((f) => `${f.id} = ${f.value}`)), [
        'key_left = Left', 'key_right = Right', 'key_jump = Up', 'key_blow = Space', 'key_pause = P, Pause',
        'key_back = Escape', 'key_enter = Return, Keypad Enter',
      ]);
      assert.match(await focused(), /^key_left solid 3px$/);

      // Walk right's "Press a key", then D.
      for (let i = 0; i < 3; ++i) await page.keyboard.press('Tab');
      assert.equal(await focused(), 'Press a key solid 3px');
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => document.activeElement.textContent === 'Press the key now', { timeout: 5000, polling: 50 });
      await page.keyboard.press('KeyD');
      await page.waitForFunction(() => document.getElementById('key_right').value === 'D', { timeout: 5000, polling: 50 })
        .catch(async () => assert.fail(`D did not bind Walk right: "${await status()}"`));
      assert.equal(await status(), 'Walk right: D.');
      assert.match(await page.evaluate((key) => localStorage.getItem(key), settingsKey), /^key_right = D$/m);

      // A letter for Enter is refused and said so; the field shows it is wrong.
      await page.focus('#key_enter');
      await page.keyboard.down('Control');
      await page.keyboard.press('KeyA');
      await page.keyboard.up('Control');
      await page.keyboard.type('Return, q');
      await page.keyboard.press('Tab');
      assert.equal(await status(), 'Confirm (Enter) must name no letter or Space, which a name is typed with: \'Q\'.');
      assert.equal(await page.$eval('#key_enter', (f) => f.getAttribute('aria-invalid')), 'true');
      assert.doesNotMatch(await page.evaluate((key) => localStorage.getItem(key), settingsKey), /key_enter = Return, Q/);
      assert.deepEqual(await violations(page), [], 'the open panel');

      await page.focus('#key_left');
      await page.keyboard.press('Escape');
      await page.waitForSelector('#controls', { hidden: true, timeout: 5000 });
      assert.equal(await page.evaluate(() => document.activeElement.id), 'controls-button');
      assert.deepEqual(keyEvents(await recording(page)), [], 'no key typed in the panel reached the game');

      // The binding plays: D walks right, the Right arrow does nothing.
      await page.evaluate(() => document.activeElement.blur());
      await game.openMenuItem(0);
      await game.until('s.GameActive === 1', 'NEW GAME started play');
      await game.framesLater(60);
      const atWall = await standing(game);
      const right = await walk(page, game, 'KeyD', `s.Dragon.X > ${atWall + 40}`, 'D walked right');
      await page.keyboard.down('ArrowRight');
      await game.framesLater(20);
      assert.equal((await game.state()).Dragon.X, right, 'the Right arrow, bound to nothing, walked');
      await page.keyboard.up('ArrowRight');
      assert.deepEqual(keyEvents(await recording(page)).slice(2), ['key 205 down', 'key 205 up']);

      // Every key as it was: the file holds no key of its own any more.
      await page.click('#controls-button');
      await page.waitForSelector('#controls', { visible: true, timeout: 5000 });
      await page.click('#controls-defaults');
      await page.waitForFunction(() => document.getElementById('key_right').value === 'Right', { timeout: 5000, polling: 50 });
      assert.doesNotMatch(await page.evaluate((key) => localStorage.getItem(key), settingsKey), /key_/);
      assert.deepEqual(page.errors, []);
    } finally {
      await page.closeAll();
    }
  });
});
