// Helpers over one normally paced page (no test parameters): its state line, frames passing,
// keys held as a player holds them, and where a picture pixel is on the page.

import assert from 'node:assert/strict';

export function pacedDriver(page) {
  const state = async () => JSON.parse(await page.evaluate(() => orvanta.state() || '{}'));
  // Waits for a condition on the state line `s`; on a timeout says which screen the game was on.
  const until = (condition, what) =>
    page.waitForFunction(`(() => { const s = JSON.parse(orvanta.state() || '{}'); return ${condition}; })()`,
      { timeout: 20000, polling: 50 }).catch(async () => {
      const s = await state();
      const screen = Object.keys(s).filter((key) => key.endsWith('Active') && s[key] === 1);
      assert.fail(`never: ${what} (frame ${s.frame}, ${screen.join(' ')})`);
    });
  const framesLater = async (n) => {
    const from = await page.evaluate(() => orvanta.frame);
    await page.waitForFunction((f) => orvanta.frame >= f, { polling: 20 }, from + n);
  };
  // A key held for a few frames, as a player's press is: the game reads held keys once a frame.
  const press = async (key) => {
    await page.keyboard.down(key);
    await framesLater(3);
    await page.keyboard.up(key);
  };
  // The canvas keeps 4:3 with black bars.
  const onPage = (x, y) => page.evaluate(([x, y]) => {
    const c = document.getElementById('canvas').getBoundingClientRect();
    const scale = Math.min(c.width / 800, c.height / 600);
    return [c.left + (c.width - 800 * scale) / 2 + x * scale, c.top + (c.height - 600 * scale) / 2 + y * scale];
  }, [x, y]);
  // Past the intro to the menu, then a click on one of its items (0: NEW GAME, 3: OPTIONS).
  const openMenuItem = async (item) => {
    await until('s.IntroZoomDone === 1', 'the title stood');
    await press('Space');
    await until('s.MenuActive === 1', 'Space left the intro');
    await framesLater(30);  // the menu takes input once its lock is off
    const [x, y] = await onPage(400, 70 * (item + 1) + 35);
    await page.mouse.move(x, y);
    await until(`s.HoveredItem === ${item}`, `the pointer on menu item ${item}`);
    await page.mouse.down();
    await framesLater(3);
    await page.mouse.up();
  };
  return { state, until, framesLater, press, onPage, openMenuItem };
}
