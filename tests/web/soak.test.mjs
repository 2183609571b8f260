// A long run of the soak's random player (its input recorded natively as a script) in the
// page, frames back to back: the game runs it to the end and the console stays clean.

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { nativeBuild, openPage, runPage, serverAndBrowser } from './harness.mjs';
import { storageOf } from './score-table.mjs';

const frames = 20000;

describe('random play in the browser', () => {
  const run = serverAndBrowser();
  let folder;
  before(() => { folder = mkdtempSync(join(tmpdir(), 'orvanta-soak-script-')); });
  after(() => rmSync(folder, { recursive: true, force: true }));

  test(`${frames} frames of the soak player's input leave no error`, { timeout: 600000 }, async () => {
    const script = join(folder, 'soak.txt');
    const soak = spawnSync(join(nativeBuild, 'tests/soak/orvanta_soak'), ['--script', script, '--frames', String(frames)],
      { encoding: 'utf8' });
    assert.equal(soak.status, 0, soak.stdout + soak.stderr);
    const recorded = Number(/(\d+) frames of input/.exec(soak.stdout)[1]);

    const page = await openPage(run.browser, {
      storage: { ...storageOf('pass.txt', readFileSync(join(folder, 'pass.txt'))),
        ...storageOf('scores.sco', readFileSync(join(folder, 'scores.sco'))) },
    });
    try {
      const input = run.server.offer('soak.txt', readFileSync(script, 'utf8'));
      const played = await runPage(page, run.server.page, { input, frames, fast: 1 }, 540000);
      assert.equal(played.frame, recorded);
      assert.deepEqual(page.errors, []);
    } finally {
      await page.closeAll();
    }
  });
});
