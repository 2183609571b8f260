// Pause and remembered settings in a normally paced page (no test parameters): P and the
// page's Pause button pause play and resume it; the settings file lives in the browser's
// storage, is written when the player changes a setting, and holds across a reload.

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { freezeFrames, openPage, serverAndBrowser, setModuleOptions, shownPixels } from './harness.mjs';
import { pacedDriver } from './paced.mjs';

const settingsKey = 'orvanta:orvanta.cfg';

// The state line without what a paused frame may change: the frame, the flag, and the pause's
// own bookkeeping (the keys held, a press seen, the pointer kept back for after it).
const withoutFrame = ({
  frame, Paused, PauseKeysHeld, PauseRequested, PointerMovedInPause, PausedPointerX, PausedPointerY, ...rest
}) => rest;

describe('pause and settings in the browser', () => {
  const run = serverAndBrowser();

  test('P and the Pause button pause play and resume it; a paused frame changes nothing else', async () => {
    const page = await openPage(run.browser);
    const game = pacedDriver(page);
    try {
      await page.setViewport({ width: 1000, height: 800 });
      await page.goto(run.server.page);
      await game.openMenuItem(0);
      await game.until('s.GameActive === 1', 'NEW GAME started play');
      await game.framesLater(20);

      for (const [pause, resume] of [['P', 'button'], ['button', 'P']]) {
        // The page shows its Pause button only in play.
        const clickPause = async () => {
          await page.waitForSelector('#pause', { visible: true, timeout: 5000 });
          await page.click('#pause');
        };
        const act = (how) => (how === 'button' ? clickPause() : game.press('KeyP'));
        await act(pause);
        await game.until('s.Paused === 1', `${pause} paused`);
        const first = await game.state();
        await game.framesLater(30);
        const later = await game.state();
        assert.equal(later.Paused, 1);
        assert.ok(later.frame >= first.frame + 30, `frames go on while paused: ${first.frame} then ${later.frame}`);
        assert.deepEqual(withoutFrame(later), withoutFrame(first), `a frame paused by ${pause} changed the game`);

        await act(resume);
        await game.until('s.Paused === 0', `${resume} resumed`);
        await game.framesLater(5);
        assert.equal((await game.state()).GameActive, 1);
      }
      assert.deepEqual(page.errors, []);
    } finally {
      await page.closeAll();
    }
  });

  test('the music switch is written to the browser storage and a reload starts with it', async () => {
    const page = await openPage(run.browser);
    const game = pacedDriver(page);
    try {
      await page.setViewport({ width: 1000, height: 800 });
      await page.goto(run.server.page);
      assert.equal(await page.evaluate((key) => localStorage.getItem(key), settingsKey), null,
        'nothing is written before a setting changes');
      await game.openMenuItem(3);
      await game.until('s.OptionsActive === 1', 'the click opened the options');
      await game.framesLater(30);
      await game.press('Space');
      await game.until('s.MusicOn === 0', 'Space switched the music off');
      const stored = await page.evaluate((key) => localStorage.getItem(key), settingsKey);
      assert.match(stored ?? '', /^music = off$/m);

      await page.reload();
      await game.until('orvanta.frame >= 2', 'the reloaded page ran');
      assert.equal((await game.state()).MusicOn, 0, 'the reloaded game starts with the music off');
      assert.equal(await page.evaluate((key) => localStorage.getItem(key), settingsKey), stored);
      assert.deepEqual(page.errors, []);
    } finally {
      await page.closeAll();
    }
  });

  // Each scaling of the settings file on a canvas of 1000 x 800: where the picture goes and
  // whether the browser keeps its pixels square.
  const scalings = [
    { scale: 'integer', place: [100, 100, 800, 600], rendering: 'pixelated' },
    { scale: 'sharp', place: [0, 25, 1000, 750], rendering: 'pixelated' },
    { scale: 'smooth', place: [0, 25, 1000, 750], rendering: '' },
  ];
  // Each way the page draws: WebGL where the browser has a graphics card, else a 2D canvas.
  const drawings = ['webgl', '2d'];
  for (const [{ scale, place, rendering }, drawing] of scalings.flatMap((s) => drawings.map((d) => [s, d]))) {
    test(`scale = ${scale} in the browser storage scales the canvas so, drawn with ${drawing}`, async () => {
      const page = await openPage(run.browser, { storage: { [settingsKey]: `scale = ${scale}\n` } });
      try {
        await setModuleOptions(page, { orvantaDrawing: drawing });
        await page.setViewport({ width: 1000, height: 800 });
        await page.goto(run.server.page);
        // A canvas of 1000 x 800 above the bar of the page's buttons.
        const bar = await page.$eval('#page-buttons', (buttons) => buttons.getBoundingClientRect().height);
        await page.setViewport({ width: 1000, height: 800 + bar });
        await page.waitForFunction(() => orvanta.frame >= 120, { timeout: 20000, polling: 50 });
        await freezeFrames(page);
        // The picture is where the scaling puts it, black around it, as the browser shows it.
        const shown = await shownPixels(page);
        const frame = await page.evaluate(() => ({
          bmp: orvanta.screenshot().split(',')[1], rendering: document.getElementById('canvas').style.imageRendering,
          // Asking a canvas for a context of another kind than its own gives none.
          drawing: document.getElementById('canvas').getContext('webgl') ? 'webgl' : '2d',
        }));
        const seen = (([x, y, w, h]) => {
          const { width, height, data: pixels } = shown;
          const lit = (px, py) => pixels[4 * (py * width + px)] + pixels[4 * (py * width + px) + 1] +
            pixels[4 * (py * width + px) + 2] > 0;
          let litOutside = 0, litInside = 0;
          for (let py = 0; py < height; py += 5) {
            for (let px = 0; px < width; px += 5) {
              const inside = px >= x && px < x + w && py >= y && py < y + h;
              if (lit(px, py)) inside ? ++litInside : ++litOutside;
            }
          }
          // At a whole multiple of one, the screen shows the frame's own pixels: the same frame,
          // since no frame runs once they are stopped.
          let mismatches = null;
          if (w === 800) {
            const bmp = Buffer.from(frame.bmp, 'base64');
            const rowsAt = bmp.readUInt32LE(10), pitch = 2400;
            mismatches = 0;
            for (let py = 0; py < 600; ++py) {
              for (let px = 0; px < 800; ++px) {
                const from = rowsAt + (599 - py) * pitch + 3 * px, to = 4 * ((y + py) * width + x + px);
                if (pixels[to] !== bmp[from + 2] || pixels[to + 1] !== bmp[from + 1] || pixels[to + 2] !== bmp[from]) ++mismatches;
              }
            }
          }
          return { size: [width, height], litOutside, litInside, mismatches, rendering: frame.rendering, drawing: frame.drawing };
        })(place);
        assert.equal(seen.drawing, drawing, 'drawn another way');
        assert.deepEqual(seen.size, [1000, 800]);
        assert.equal(seen.litOutside, 0, 'the bars are black');
        assert.ok(seen.litInside > 1000, 'the picture is shown');
        if (scale === 'integer') assert.equal(seen.mismatches, 0, 'pixels differ from the frame\'s own');
        assert.equal(seen.rendering, rendering);
        assert.deepEqual(page.errors, []);
      } finally {
        await page.closeAll();
      }
    });
  }
});
