// A long run of the soak's random player (its input recorded natively as a script) in the
// page, frames back to back: the game runs it to the end and the console stays clean.

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { launchBrowser, nativeBuild, openPage, runPage, startServer } from './harness.mjs';
import { storageOf } from './score-table.mjs';

const frames = 20000;

describe('random play in the browser', () => {
  let server, browser, folder;
  before(async () => {
    server = await startServer();
    browser = await launchBrowser();
    folder = mkdtempSync(join(tmpdir(), 'orvanta-soak-script-'));
  });
  after(async () => {
    await browser?.close();
    await server?.close();
    rmSync(folder, { recursive: true, force: true });
  });

  test(`${frames} frames of the soak player's input leave no error`, { timeout: 600000 }, async () => {
    const script = join(folder, 'soak.txt');
    const soak = spawnSync(join(nativeBuild, 'tests/soak/orvanta_soak'), ['--script', script, '--frames', String(frames)],
      { encoding: 'utf8' });
    assert.equal(soak.status, 0, soak.stdout + soak.stderr);
    const recorded = Number(/(\d+) frames of input/.exec(soak.stdout)[1]);

    const page = await openPage(browser, {
      storage: { ...storageOf('pass.txt', readFileSync(join(folder, 'pass.txt'))),
        ...storageOf('scores.sco', readFileSync(join(folder, 'scores.sco'))) },
    });
    try {
      const input = server.offer('soak.txt', readFileSync(script, 'utf8'));
      const run = await runPage(page, server.page, { input, frames, fast: 1 }, 540000);
      assert.equal(run.frame, recorded);
      assert.deepEqual(page.errors, []);
    } finally {
      await page.closeAll();
    }
  });
});
