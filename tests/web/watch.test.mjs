// Watching a game of the hall in the page: a seek to any frame of a recorded game shows the state
// the native replay reaches there; pausing, speeds and frame steps change what is shown and
// never the state reached; index.html?watch=ID&t=FRAME opens the game at that frame.

import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { spawnSync } from 'node:child_process';
import { readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { freshDataFolder, launchBrowser, nativeBuild, openPage, query, runNative, startHall, webBuild } from './harness.mjs';

const repo = join(import.meta.dirname, '..', '..');
// A won level, the scroll to level 2, play there, Esc and a name entered: 90 seconds of play.
const play = readFileSync(join(repo, 'bench', 'frames', 'play.txt'), 'utf8');
const lowScores = readFileSync(join(repo, 'bench', 'frames', 'low-scores.sco'));
const frames = 5420;
const withoutDraws = ({ draws, ...state }) => state;

// Every frame's state line of the native headless replay of the recording, with its own files.
function nativeStates(recording) {
  const folder = freshDataFolder();
  try {
    writeFileSync(join(folder, 'data', 'scores.sco'), lowScores);
    writeFileSync(join(folder, 'input.txt'), recording);
    writeFileSync(join(folder, 'settings.cfg'), 'music = off\n');
    const run = spawnSync(join(nativeBuild, 'orvanta'), ['--headless', '--data-dir', folder, '--input', join(folder, 'input.txt'),
      '--frames', String(frames), '--settings', join(folder, 'settings.cfg'), '--state', join(folder, 'state.jsonl')], { encoding: 'utf8' });
    if (run.status !== 0) throw new Error(`native replay failed: ${run.stderr}`);
    return readFileSync(join(folder, 'state.jsonl'), 'utf8').trim().split('\n').map((line) => withoutDraws(JSON.parse(line)));
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

async function submitted(hall, recording) {
  const version = (await (await fetch(`${hall.base}/hall.json`)).json()).version;
  const pass = readFileSync(join(webBuild, 'assets', 'data', 'pass.txt'));
  const answer = await fetch(`${hall.base}/api/games`, {
    method: 'POST', headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ version, recording, frames, pass: pass.toString('base64'), scores: lowScores.toString('base64'),
      settings: { music: 'off' } }),
  });
  const said = await answer.text();
  assert.equal(answer.status, 202, `the hall did not take the game: ${said}`);
  const { id } = JSON.parse(said);
  for (const end = Date.now() + 60000; ;) {
    const status = await (await fetch(`${hall.base}/api/games/${id}`)).json();
    if (status.status === 'accepted') return id;
    if (status.status === 'refused' || Date.now() > end) assert.fail(`the game was not accepted: ${JSON.stringify(status)}`);
    await new Promise((done) => setTimeout(done, 100));
  }
}

describe('the watch player in the page', () => {
  let hall, browser, id, native;
  before(async () => {
    const made = runNative(play, { frames, dataFiles: { 'data/scores.sco': lowScores }, settings: 'music = off\n', record: true });
    native = nativeStates(made.recording);
    hall = await startHall();
    id = await submitted(hall, made.recording);
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
    await hall?.close();
  });

  // Opens the watch page and waits until the player has its game and stands at `frame`. Paced,
  // the game runs 60 frames a second from the press that gives the page its sound, and is then
  // paused at `frame`; otherwise its frames run back to back.
  async function watchAt(params, frame, { paced = false } = {}) {
    const page = await openPage(browser);
    await page.goto(hall.page + query({ watch: id, ...(paced ? {} : { fast: 1 }), ...params }));
    if (paced) {
      await page.waitForSelector('#watch-start button', { visible: true, timeout: 60000 });
      await page.click('#watch-start button');
      await page.waitForFunction(() => window.orvanta && typeof window.orvanta.seek === 'function' && window.orvanta.frame >= 0 &&
        window.orvanta.state() !== '', { timeout: 60000, polling: 50 });
      await page.evaluate(async (f) => { window.orvanta.watchPaused = true; await window.orvanta.seek(f); }, frame);
    }
    await page.waitForFunction((f) => window.orvanta && typeof window.orvanta.seek === 'function' &&
      window.orvanta.frame === f && window.orvanta.state() !== '', { timeout: 60000, polling: 50 }, frame)
      .catch(async () => assert.fail(`the watched game never stood at frame ${frame} (it is at ${await page.evaluate(() => window.orvanta.frame)})`));
    return page;
  }
  const shownState = (page) => page.evaluate(() => JSON.parse(window.orvanta.state()));
  async function expectNative(page, how) {
    const state = withoutDraws(await shownState(page));
    assert.deepEqual(state, native[state.frame], `${how}: the state of frame ${state.frame}`);
    return state.frame;
  }

  test('a seek shows the frame the native replay reaches there, from before it or after it', async () => {
    const page = await watchAt({ t: 1 }, 1);
    try {
      assert.equal(await page.evaluate(() => window.orvanta.watchPaused), true, 'a link to a moment opens paused');
      for (const frame of [150, 2000, 3599, 3600, 3601, 5000, frames, 4321, 10, 3600, 0, 2500]) {
        const reached = await page.evaluate((f) => window.orvanta.seek(f), frame);
        assert.equal(reached, frame);
        assert.equal(await expectNative(page, `seek to ${frame}`), frame);
      }
      const marks = await page.evaluate(() => window.orvanta.marks);
      assert.ok(marks.length >= 2, `marks: ${JSON.stringify(marks)}`);
      assert.deepEqual(marks.map((f) => [native[f].GameActive, native[f].Level]).slice(0, 2), [[1, 1], [1, 2]],
        'the first marks are where levels 1 and 2 start');
      assert.deepEqual(page.errors, []);
    } finally {
      await page.closeAll();
    }
  });

  test('pausing, the speeds and frame steps change what is shown, never the state reached', async () => {
    const page = await watchAt({ t: 1000 }, 1000, { paced: true });
    try {
      // Paused: animation frames go by and the frame stays.
      await page.evaluate(() => new Promise((done) => { let n = 0; const next = () => (++n > 30 ? done() : requestAnimationFrame(next)); next(); }));
      assert.equal(await page.evaluate(() => window.orvanta.frame), 1000);
      await expectNative(page, 'paused');

      for (const speed of [8, 0.25, 2]) {
        const from = await page.evaluate((x) => { window.orvanta.speed(x); window.orvanta.watchPaused = false; return window.orvanta.frame; }, speed);
        await page.waitForFunction((f) => window.orvanta.frame >= f + 40, { timeout: 60000, polling: 20 }, from)
          .catch(() => assert.fail(`at speed ${speed} the game did not go on`));
        await page.evaluate(() => { window.orvanta.watchPaused = true; });
        await expectNative(page, `played at ${speed}x and paused`);
      }
      await assert.rejects(page.evaluate(() => window.orvanta.speed(3)), /speeds are/);

      const at = await page.evaluate(() => window.orvanta.frame);
      for (const [key, step] of [['.', 1], ['.', 2], [',', 1]]) {
        await page.keyboard.type(key);
        await page.waitForFunction((f) => window.orvanta.frame === f, { timeout: 20000, polling: 20 }, at + step)
          .catch(async () => assert.fail(`${key} did not step to frame ${at + step} (at ${await page.evaluate(() => window.orvanta.frame)})`));
        await expectNative(page, `stepped with ${key}`);
      }
      await page.keyboard.press('End');
      await page.waitForFunction((f) => window.orvanta.frame === f && window.orvanta.done, { timeout: 20000, polling: 20 }, frames);
      await expectNative(page, 'End');
      await page.keyboard.press('Home');
      await page.waitForFunction(() => window.orvanta.frame === 0, { timeout: 20000, polling: 20 });
      assert.deepEqual(page.errors, []);
    } finally {
      await page.closeAll();
    }
  });

  test('index.html?watch=ID&t=FRAME opens the game at that frame, its seek bar there', async () => {
    const page = await watchAt({ t: 3000 }, 3000);
    try {
      assert.equal(await expectNative(page, 'opened with t=3000'), 3000);
      assert.equal(await page.$eval('#watch-seek', (e) => Number(e.value)), 3000);
      assert.equal(await page.$eval('#watch-seek', (e) => Number(e.max)), frames);
      assert.ok(await page.$eval('#touch-keys', (e) => getComputedStyle(e).display === 'none'), 'the touch keys show while watching');
      assert.deepEqual(page.errors, []);
    } finally {
      await page.closeAll();
    }
  });
});
