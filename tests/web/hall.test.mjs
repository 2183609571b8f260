// The page and the hall of fame: served by a hall, a finished level-1 game is sent, verified and
// shown with its rank, and a game of the table plays back in the page exactly as the native
// replay does without touching the viewer's files; a submission the hall cannot take now is
// kept and sent later; served by a plain static server, the page shows nothing of a hall and
// makes no request under /api/.

import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import {
  launchBrowser, webBuild, openPage, query, runNative, startHall, startServer,
} from './harness.mjs';
import { gameEndedAt } from './played-games.mjs';
import { lowScoreTable, storageOf } from './score-table.mjs';

// A level-1 game with points ended with Esc at frame 2,721; its score takes a place in the low
// table and ZED is typed and entered there: the game has finished by frame 2,900.
const finishedGame = gameEndedAt(2720) +
  [...'zed'].map((c, i) => `${2770 + 12 * i} char ${c.charCodeAt(0)}\n`).join('') + '2830 key 28 down\n2831 key 28 up\n';
const frames = 2970;
const freshPass = () => readFileSync(join(webBuild, 'assets', 'data', 'pass.txt'));
const withoutDraws = ({ draws, ...state }) => state;

// Waits until the status line beside the game says `state`; says what it said otherwise.
async function statusBecomes(page, state, hall) {
  await page.waitForFunction((s) => document.getElementById('hall-status').dataset.state === s,
    { timeout: 90000, polling: 100 }, state).catch(async () => {
    const shown = await page.$eval('#hall-status', (e) => `${e.dataset.state}: ${e.textContent}`).catch(() => 'nothing');
    assert.fail(`the hall's status never became ${state} (it says ${shown})${hall ? '\nhall log:\n' + hall.log : ''}`);
  });
  return page.$eval('#hall-status', (e) => e.textContent);
}

const pendingKeys = (page) => page.evaluate(() =>
  Object.keys(localStorage).filter((key) => key.startsWith('orvanta-hall:pending:')));
const playersFiles = (page) => page.evaluate(() =>
  Object.fromEntries(Object.keys(localStorage).filter((key) => key.startsWith('orvanta:')).map((key) => [key, localStorage.getItem(key)])));

// A player's game in the page at `address`, with the low table in its storage and ZED as the
// name for the hall: the finished game above, run by the page as its input (a game without
// points is not sent, and a player's points take more play than a test can give). The page is
// returned once the game has finished.
async function playFinishedGame(browser, address, { intercept, prepare } = {}) {
  const page = await openPage(browser, { storage: { ...storageOf('scores.sco', lowScoreTable()), hall_name: 'ZED' } });
  if (intercept) {
    await page.setRequestInterception(true);
    page.on('request', (request) => {
      if (request.isInterceptResolutionHandled()) return;
      return intercept(request) || request.continue();
    });
  }
  if (prepare) prepare(page);
  try {
    await page.goto(address + query({ input: 'data:text/plain,' + encodeURIComponent(finishedGame), frames, fast: 1 }));
    await page.waitForFunction(() => window.orvanta && window.orvanta.done, { timeout: 120000, polling: 50 })
      .catch(() => assert.fail('the game did not reach its end'));
  } catch (error) {
    await page.closeAll();
    throw error;
  }
  return page;
}

// The finished game recorded by the native runner with music off and sent to the hall as the
// desktop sends it; its id once the hall has accepted it.
async function submittedNatively(hall) {
  const start = { 'data/scores.sco': lowScoreTable() };
  const made = runNative(finishedGame, { frames, dataFiles: start, settings: 'music = off\n', record: true });
  const version = JSON.parse(await (await fetch(`${hall.base}/hall.json`)).text()).version;
  const pass = freshPass();
  const answer = await fetch(`${hall.base}/api/games`, {
    method: 'POST', headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ version, recording: made.recording, frames, pass: pass.toString('base64'),
      scores: start['data/scores.sco'].toString('base64'), settings: { music: 'off' } }),
  });
  const said = await answer.text();
  assert.equal(answer.status, 202, `the hall did not take the native game: ${said}`);
  const { id } = JSON.parse(said);
  for (const end = Date.now() + 60000; ;) {
    const status = await (await fetch(`${hall.base}/api/games/${id}`)).json();
    if (status.status === 'accepted') return id;
    if (status.status === 'refused' || Date.now() > end) assert.fail(`the native game was not accepted: ${JSON.stringify(status)}`);
    await new Promise((done) => setTimeout(done, 100));
  }
}

describe('the page served by a hall of fame', () => {
  let hall, browser;
  before(async () => {
    hall = await startHall();
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
    await hall?.close();
  });

  test('a finished game is sent, verified and shown with its rank, and marked as the player\'s in the top 20', async () => {
    const page = await playFinishedGame(browser, hall.page);
    try {
      const verdict = await statusBecomes(page, 'verified', hall);
      assert.match(verdict, /verified: \d+ points, level 1, rank 1\./);
      await page.waitForSelector('#hall-top tr.mine', { timeout: 30000 })
        .catch(() => assert.fail('the top 20 does not mark the player\'s game'));
      const row = await page.$eval('#hall-top tr.mine', (tr) => ({
        cells: [...tr.cells].slice(0, 4).map((td) => td.textContent), id: tr.querySelector('button').dataset.id,
      }));
      assert.deepEqual(row.cells.slice(0, 2), ['1', 'ZED']);
      const status = await (await fetch(`${hall.base}/api/games/${row.id}`)).json();
      assert.equal(status.status, 'accepted');
      assert.deepEqual(row.cells.slice(2).map(Number), [status.score, status.level]);
      assert.deepEqual(await pendingKeys(page), [], 'a sent game is still kept');
      assert.ok(await page.$eval('#hall', (e) => !e.hidden && getComputedStyle(e).display !== 'none'), 'the panel is not shown');
      assert.deepEqual(page.errors, []);
    } finally {
      await page.closeAll();
    }
  });

  test('a game run through an input script (the page contract) is recorded, sent and verified', async () => {
    const page = await openPage(browser, { storage: { ...storageOf('scores.sco', lowScoreTable()), hall_name: 'ZED' } });
    try {
      await page.goto(hall.page + query({ input: 'data:text/plain,' + encodeURIComponent(finishedGame), frames, fast: 1 }));
      const verdict = await statusBecomes(page, 'verified', hall);
      assert.match(verdict, /verified: \d+ points, level 1, rank \d+\./);
      assert.deepEqual(page.errors, []);
    } finally {
      await page.closeAll();
    }
  });

  test('watching a game of the table plays it to its end as the native replay does, and leaves the viewer\'s files alone', async () => {
    const topGame = await submittedNatively(hall);
    const game = await (await fetch(`${hall.base}/api/games/${topGame}/recording`)).json();
    const native = runNative(game.recording, {
      frames: game.frames, settings: `music = ${game.settings.music}\n`,
      dataFiles: { 'data/pass.txt': Buffer.from(game.pass, 'base64'), 'data/scores.sco': Buffer.from(game.scores, 'base64') },
    });
    // The viewer's own table: the watched game's name entry must not reach it.
    const viewersTable = storageOf('scores.sco', lowScoreTable());
    const page = await openPage(browser, { storage: viewersTable });
    const posts = [];
    page.on('request', (request) => { if (request.method() === 'POST') posts.push(request.url()); });
    try {
      await page.goto(hall.page + query({ watch: topGame, fast: 1 }));
      await page.waitForFunction(() => window.orvanta && window.orvanta.done, { timeout: 120000, polling: 50 })
        .catch(async () => assert.fail(`the watched game did not reach its end (frame ${await page.evaluate(() => window.orvanta.frame)})`));
      const web = await page.evaluate(() => ({ frame: window.orvanta.frame, state: JSON.parse(window.orvanta.state()) }));
      assert.equal(web.frame, game.frames);
      assert.deepEqual(withoutDraws(web.state), withoutDraws(native.state));
      assert.deepEqual(await playersFiles(page), viewersTable, 'watching changed the viewer\'s files');
      assert.deepEqual(posts, [], 'watching sent something');
      assert.match(await page.$eval('#watching', (e) => e.textContent), /ended/);

      await page.click('#stop-watching');
      await page.waitForFunction(() => !location.search && window.orvanta && window.orvanta.frame > 0, { timeout: 30000, polling: 50 })
        .catch(() => assert.fail('stopping did not start the player\'s own game'));
      assert.deepEqual(page.errors, []);
    } finally {
      await page.closeAll();
    }
  });

  const refusals = [
    { name: 'a busy hall (503): the game is kept and sent once the browser is online again', status: 503,
      error: 'the hall is busy; try again later', kept: true },
    { name: 'a malformed game (400): dropped, and the reason shown', status: 400, error: 'recording: not a string', kept: false },
  ];
  for (const c of refusals) {
    test(c.name, async () => {
      let refused = 0;
      const page = await playFinishedGame(browser, hall.page, {
        intercept: (request) => {
          if (request.method() !== 'POST' || !request.url().endsWith('/api/games') || refused++) return null;
          return request.respond({ status: c.status, contentType: 'application/json', body: JSON.stringify({ error: c.error }) });
        },
      });
      try {
        const said = await statusBecomes(page, c.kept ? 'kept' : 'refused', hall);
        assert.ok(said.includes(c.error), `the status does not say why: ${said}`);
        assert.equal((await pendingKeys(page)).length, c.kept ? 1 : 0);
        if (c.kept) {
          await page.evaluate(() => window.dispatchEvent(new Event('online')));
          await statusBecomes(page, 'verified', hall);
          assert.deepEqual(await pendingKeys(page), [], 'the game sent later is still kept');
        }
        assert.equal(refused, c.kept ? 2 : 1, 'the number of submissions');
      } finally {
        await page.closeAll();
      }
    });
  }
});

describe('the page served by a plain static server', () => {
  let server, browser;
  before(async () => {
    server = await startServer();
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  test('shows no hall panel and makes no request under /api/, even for a finished game', async () => {
    const asked = [];
    let hallAnswered = false;
    const page = await playFinishedGame(browser, server.page, {
      prepare: (page) => {
        page.on('request', (request) => asked.push(new URL(request.url()).pathname));
        page.on('requestfinished', (request) => { if (request.url().endsWith('/hall.json')) hallAnswered = true; });
        page.on('requestfailed', (request) => { if (request.url().endsWith('/hall.json')) hallAnswered = true; });
      },
    });
    try {
      for (const end = Date.now() + 30000; !hallAnswered;) {
        if (Date.now() > end) assert.fail('the page never asked whether a hall serves it');
        await new Promise((done) => setTimeout(done, 50));
      }
      // The game finishes by frame 2,900 (the native runs of the same script show it).
      assert.equal(await page.evaluate(() => window.orvanta.frame), frames, 'the run did not reach its end');
      assert.deepEqual(asked.filter((path) => path.includes('/api/')), []);
      assert.ok(await page.$eval('#hall', (e) => getComputedStyle(e).display === 'none'), 'a hall panel shows');
      assert.ok(await page.$eval('#hall-button', (e) => getComputedStyle(e).display === 'none'), 'a hall button shows');
      assert.deepEqual(page.errors, []);
    } finally {
      await page.closeAll();
    }
  });
});
