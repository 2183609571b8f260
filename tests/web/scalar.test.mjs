// The page runs the SIMD program where the browser validates WebAssembly SIMD, and the scalar
// one where it does not (WebAssembly.validate refusing it, as such a browser does); both play
// the same game as the native runner, frame for frame and pixel for pixel.

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { menuItem, openPage, runNative, runPage, scriptFile, serverAndBrowser, skipIntro } from './harness.mjs';

const cases = [
  { name: 'a level in play', script: scriptFile('bubbles-and-bonus.txt'), seed: 1, level: 2, frames: 1135 },
  { name: 'the other-games screen', script: skipIntro + menuItem(5), seed: 2, frames: 200 },
];

const withoutDraws = ({ draws, ...state }) => state;

describe('the SIMD and the scalar program', () => {
  const run = serverAndBrowser();

  for (const simd of [true, false]) {
    test(simd ? 'SIMD where the browser has it' : 'scalar where the browser has no SIMD', async () => {
      for (const c of cases) {
        const params = { seed: c.seed, frames: c.frames, fast: 1, input: run.server.offer(`${c.frames}-${c.seed}.txt`, c.script) };
        if (c.level) params.level = c.level;
        const native = runNative(c.script, params);
        const page = await openPage(run.browser);
        try {
          if (!simd) {
            await page.evaluateOnNewDocument(() => {
              const validate = WebAssembly.validate;
              // A vector type anywhere in the bytes is what a browser without SIMD refuses.
              WebAssembly.validate = (bytes) => !new Uint8Array(bytes).includes(123) && validate(bytes);
            });
          }
          const programs = new Set();
          page.on('request', (request) => {
            const name = new URL(request.url()).pathname.split('/').pop();
            // Packed (NAME.gzip) where the browser unpacks it.
            if (/^orvanta(-scalar)?\.wasm(\.gzip)?$/.test(name)) programs.add(name.replace(/\.gzip$/, ''));
          });
          const web = await runPage(page, run.server.page, params);
          assert.deepEqual([...programs], [simd ? 'orvanta.wasm' : 'orvanta-scalar.wasm'], c.name);
          assert.equal(web.frame, c.frames, c.name);
          assert.deepEqual(withoutDraws(web.state), withoutDraws(native.state), c.name);
          assert.ok(web.picture.equals(native.picture), `${c.name}: the screenshots differ`);
          assert.deepEqual(page.errors, []);
        } finally {
          await page.closeAll();
        }
      }
    });
  }
});
