// The hall of fame's tables in the page, served by a real hall: the name asked in plain view
// before the first game is sent, the games this browser sent with their verdicts, the player's
// best shown where it stands; today, this week and all time one tap apart; a game's page
// (?game=ID) with Watch and Share, a player's page (?player=NAME); and the games the page does
// not send (no points, a loaded level), said at their end.

import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { launchBrowser, menuItem, openPage, query, runNative, skipIntro, startHall, webBuild } from './harness.mjs';
import { gameEndedAt, highScoreTable } from './played-games.mjs';
import { storageOf } from './score-table.mjs';

const afterEsc = 250;  // frames from the Esc until the game has finished
const rivals = 21;     // one more than the panel's table shows

async function statusOf(hall, id) {
  return (await fetch(`${hall.base}/api/games/${id}`)).json();
}

// The game ended at `cut`, recorded natively and sent as the desktop sends it under `name`;
// its id once the hall has accepted it.
async function sentNatively(hall, cut, name) {
  const frames = cut + afterEsc;
  const made = runNative(gameEndedAt(cut), {
    frames, dataFiles: { 'data/scores.sco': highScoreTable() }, settings: 'music = off\n', record: true,
  });
  const version = (await (await fetch(`${hall.base}/hall.json`)).json()).version;
  const answer = await fetch(`${hall.base}/api/games`, {
    method: 'POST', headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ version, recording: made.recording, frames, name, settings: { music: 'off' },
      pass: readFileSync(join(webBuild, 'assets', 'data', 'pass.txt')).toString('base64'),
      scores: highScoreTable().toString('base64') }),
  });
  const said = await answer.text();
  assert.equal(answer.status, 202, `the hall did not take the game: ${said}`);
  const { id } = JSON.parse(said);
  for (const end = Date.now() + 60000; ;) {
    const status = await statusOf(hall, id);
    if (status.status === 'accepted') return id;
    if (status.status === 'refused' || Date.now() > end) assert.fail(`not accepted: ${JSON.stringify(status)}\n${hall.log}`);
    await new Promise((done) => setTimeout(done, 50));
  }
}

// As if the hall had accepted the game that many hours ago.
function judgedAgo(hall, id, hours) {
  assert.match(id, /^[0-9a-f]{16}$/);
  const sql = `.parameter set @id '${id}'\n.parameter set @ago ${hours * 3600 * 1e6}\n` +
    'UPDATE games SET judged_at = judged_at - @ago WHERE id = @id;\n';
  const run = spawnSync('sqlite3', [hall.db], { input: sql, encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
}

// Waits until the status line beside the game says `state`; says what it said otherwise.
async function statusBecomes(page, state, hall) {
  await page.waitForFunction((s) => document.getElementById('hall-status').dataset.state === s,
    { timeout: 90000, polling: 100 }, state).catch(async () => {
    const shown = await page.$eval('#hall-status', (e) => `${e.dataset.state}: ${e.textContent}`).catch(() => 'nothing');
    assert.fail(`the hall's status never became ${state} (it says ${shown})\nhall log:\n${hall.log}`);
  });
  return page.$eval('#hall-status', (e) => e.textContent);
}

// The rows of the panel's table (or its rows below it): rank, name, score, level, id, marked.
const rowsOf = (page, body) => page.$$eval(`#${body} tr:not(.gap)`, (rows) => rows.map((tr) => ({
  cells: [...tr.cells].slice(0, 4).map((td) => td.textContent), id: tr.dataset.id, mine: tr.classList.contains('mine'),
})));

// The page's answer once its hall's page (?game=, ?player=) is shown or has failed.
async function hallPage(page) {
  await page.waitForFunction(() => ['shown', 'failed'].includes(document.getElementById('hall-page').dataset.state),
    { timeout: 30000, polling: 50 }).catch(() => assert.fail('the hall\'s page never showed'));
  return page.evaluate(() => ({
    state: document.getElementById('hall-page').dataset.state,
    title: document.getElementById('hall-page-title').textContent,
    text: document.getElementById('hall-page-body').textContent,
    facts: Object.fromEntries([...document.querySelectorAll('#hall-page dd[data-fact]')].map((dd) => [dd.dataset.fact, dd.textContent])),
  }));
}

describe('the hall of fame\'s tables in the page', () => {
  let hall, browser;
  const rival = [];
  let myId;
  before(async () => {
    hall = await startHall();
    browser = await launchBrowser();
    // Equal scores, each its own game: the one accepted earlier stands above.
    for (let i = 0; i < rivals; i++) rival.push(await sentNatively(hall, 2703 + i, 'RIVAL'));
  });
  after(async () => {
    await browser?.close();
    await hall?.close();
  });

  test('the name is asked in plain view before the first game is sent, and the game goes under it', async () => {
    const page = await openPage(browser, { storage: storageOf('scores.sco', highScoreTable()) });
    const posts = [];
    page.on('request', (request) => { if (request.method() === 'POST') posts.push(request.postData()); });
    try {
      const cut = 2650;
      await page.goto(hall.page + query({ input: 'data:text/plain,' + encodeURIComponent(gameEndedAt(cut)), frames: cut + afterEsc + 50, fast: 1 }));
      await page.waitForFunction(() => {
        const ask = document.getElementById('name-ask'), box = ask.getBoundingClientRect();
        return !ask.hidden && getComputedStyle(ask).display !== 'none' && box.width > 0 && box.top >= 0 && box.bottom <= innerHeight;
      }, { timeout: 90000, polling: 50 }).catch(() => assert.fail('the name was never asked in view'));
      assert.deepEqual(posts, [], 'a game was sent before the name was asked');
      await page.type('#name-ask-field', 'ember');
      assert.equal(await page.$eval('#name-ask-field', (e) => e.value), 'EMBER');
      await page.click('#name-ask-form button[type="submit"]');

      const verdict = await statusBecomes(page, 'verified', hall);
      assert.match(verdict, new RegExp(`verified: \\d+ points, level 1, rank ${rivals + 1}\\.`));
      assert.equal(posts.length, 1);
      assert.equal(JSON.parse(posts[0]).name, 'EMBER');
      assert.equal(await page.$eval('#hall-name', (e) => e.value), 'EMBER', 'the panel does not show the name to change it');
      assert.ok(await page.$eval('#name-ask', (e) => e.hidden));

      // Sent from here: listed with the hall's verdict, and shown below the table where it stands.
      await page.waitForSelector('#hall-sent li[data-status="accepted"]', { timeout: 30000 });
      const sent = await page.$$eval('#hall-sent li', (items) => items.map((li) => ({ id: li.dataset.id, text: li.textContent })));
      assert.equal(sent.length, 1);
      myId = sent[0].id;
      const status = await statusOf(hall, myId);
      assert.equal(sent[0].text, `${status.score} points, level 1, rank ${rivals + 1}`);
      await page.waitForSelector('#hall-mine-best tr.mine', { timeout: 30000 })
        .catch(() => assert.fail('the player\'s best is not shown below the table'));
      const top = await rowsOf(page, 'hall-top');
      assert.equal(top.length, 20);
      assert.deepEqual(top.map((r) => r.cells[0]), Array.from({ length: 20 }, (_, i) => String(i + 1)));
      assert.ok(top.every((r) => !r.mine && r.cells[1] === 'RIVAL'));
      assert.deepEqual(await rowsOf(page, 'hall-mine-best'),
        [{ cells: [String(rivals), 'RIVAL', '850', '1'], id: rival[rivals - 1], mine: false },
          { cells: [String(rivals + 1), 'EMBER', String(status.score), '1'], id: myId, mine: true }]);
      assert.deepEqual(page.errors, []);
    } finally {
      await page.closeAll();
    }
  });

  test('today, this week and all time are one tap apart, each with its own ranks', async () => {
    assert.ok(myId, 'the first test sent no game');
    judgedAgo(hall, rival[0], 72);
    judgedAgo(hall, rival[1], 240);
    const page = await openPage(browser, { storage: { 'orvanta-hall:mine': JSON.stringify([myId]), hall_name: 'EMBER' } });
    try {
      await page.goto(hall.page);
      const tables = [
        { tab: 'Today', first: rival[2], mineAt: 20, below: [] },
        { tab: 'This week', first: rival[0], mineAt: null, below: [rivals] },
        { tab: 'All time', first: rival[1], mineAt: null, below: [rivals, rivals + 1] },
      ];
      for (const t of tables) {
        await page.waitForSelector('#hall-tabs button');
        const [tab] = await page.$$(`xpath/.//div[@id="hall-tabs"]/button[text()="${t.tab}"]`);
        assert.ok(tab, `no ${t.tab} tab`);
        await tab.click();
        await page.waitForFunction((first, mineAt) => {
          const rows = [...document.querySelectorAll('#hall-top tr')];
          const best = document.querySelector('#hall-mine-best tr.mine');
          return rows.length === 20 && rows[0].dataset.id === first && (mineAt ? !best : !!best);
        }, { timeout: 30000, polling: 50 }, t.first, t.mineAt).catch(async () =>
          assert.fail(`the ${t.tab} table never showed: ${JSON.stringify(await rowsOf(page, 'hall-top'))}`));
        const top = await rowsOf(page, 'hall-top');
        assert.deepEqual(top.map((r) => r.cells[0]), Array.from({ length: 20 }, (_, i) => String(i + 1)), t.tab);
        const marked = top.filter((r) => r.mine);
        assert.deepEqual(marked.map((r) => [r.id, r.cells[0]]), t.mineAt ? [[myId, String(t.mineAt)]] : [], t.tab);
        assert.deepEqual((await rowsOf(page, 'hall-mine-best')).map((r) => Number(r.cells[0])), t.below, t.tab);
        assert.equal(await page.$eval('#hall-tabs [aria-selected="true"]', (b) => b.textContent), t.tab);
      }
      assert.deepEqual(page.errors, []);
    } finally {
      await page.closeAll();
    }
  });

  const sharing = [
    { name: 'through the Web Share API', share: true },
    { name: 'copied where the browser cannot share', share: false },
  ];
  for (const s of sharing) {
    test(`?game=ID shows the game as the hall replayed it, with Watch, and Share ${s.name}`, async () => {
      assert.ok(myId, 'the first test sent no game');
      const page = await openPage(browser);
      await page.evaluateOnNewDocument((share) => {
        window.shared = [];
        if (share) navigator.share = (data) => { window.shared.push(data.url); return Promise.resolve(); };
        else Object.defineProperty(Navigator.prototype, 'share', { value: undefined, configurable: true });
        Object.defineProperty(navigator, 'clipboard', { configurable: true,
          value: { writeText: (text) => { window.shared.push('copied ' + text); return Promise.resolve(); } } });
      }, s.share);
      try {
        const address = hall.page + '?game=' + myId;
        await page.goto(address);
        const shown = await hallPage(page);
        const status = await statusOf(hall, myId);
        assert.equal(shown.state, 'shown', shown.text);
        assert.equal(shown.title, 'EMBER\u2019s game');
        assert.equal(shown.facts.name, 'EMBER');
        assert.equal(await page.$eval('#hall-page dd[data-fact="name"] a', (a) => a.search), '?player=EMBER');
        assert.equal(shown.facts.score, String(status.score));
        assert.equal(shown.facts.level, '1');
        assert.equal(shown.facts.frames, `${status.frames} (0:${String(Math.round(status.frames / 60)).padStart(2, '0')})`);
        assert.equal(shown.facts.ending, 'ended with Esc');
        assert.equal(shown.facts.rank, String(rivals + 1));
        // Two rivals' games were moved out of this week by the test before.
        assert.equal(shown.facts.rank_week, String(rivals));
        assert.ok(shown.facts.at.length > 0);

        const [share] = await page.$$('xpath/.//section[@id="hall-page"]//button[text()="Share"]');
        await share.click();
        await page.waitForFunction(() => window.shared.length > 0, { timeout: 10000, polling: 50 });
        assert.deepEqual(await page.evaluate(() => window.shared), [s.share ? address : 'copied ' + address]);
        if (!s.share) assert.match(await page.$eval('#share-status', (e) => e.textContent), /The link is copied/);

        const [watch] = await page.$$('xpath/.//section[@id="hall-page"]//button[text()="Watch"]');
        await watch.click();
        await page.waitForFunction((id) => location.search === '?watch=' + id, { timeout: 10000, polling: 50 }, myId);
        assert.deepEqual(page.errors, []);
      } finally {
        await page.closeAll();
      }
    });
  }

  test('?player=NAME shows the best score, the games best first and the history; unknown ones say so', async () => {
    const page = await openPage(browser);
    try {
      await page.goto(hall.page + '?player=rival');
      const shown = await hallPage(page);
      assert.equal(shown.state, 'shown', shown.text);
      assert.equal(shown.title, 'RIVAL');
      assert.equal(shown.facts.best, '850 (rank 1)');
      assert.equal(shown.facts.count, String(rivals));
      const best = await page.$$eval('#player-best tbody tr', (rows) => rows.map((tr) => [tr.cells[0].textContent, tr.dataset.id]));
      // Two were moved back in time: accepted first, they stand first.
      assert.deepEqual(best, [rival[1], rival[0], ...rival.slice(2)].map((id, i) => [String(i + 1), id]));
      const history = await page.$$eval('#player-history tbody tr', (rows) => rows.map((tr) => tr.dataset.id));
      assert.deepEqual(history, [...rival.slice(2).reverse(), rival[0], rival[1]]);
      assert.equal(await page.$eval('#player-best tbody tr a', (a) => a.search), '?game=' + rival[1]);

      for (const [query, error] of [['?player=NOBODY', 'no such player'], ['?game=0123456789abcdef', 'no such game']]) {
        await page.goto(hall.page + query);
        const failed = await hallPage(page);
        assert.equal(failed.state, 'failed', query);
        assert.ok(failed.text.includes(error), `${query}: ${failed.text}`);
      }
    } finally {
      await page.closeAll();
    }
  });

  const unsent = [
    { name: 'a game without points', params: { input: gameEndedAt(700), frames: 700 + afterEsc + 50 },
      says: 'This game was not sent to the hall of fame: a game without points does not enter the table.' },
    { name: 'a game started from a loaded level', params: { input: skipIntro + menuItem(0) + '250 key 1 down\n252 key 1 up\n', frames: 600, level: 5 },
      says: 'This game was not sent to the hall of fame: it started from level 5, a loaded level, and only games started from level 1 enter the table.' },
  ];
  for (const c of unsent) {
    test(`${c.name} is not sent, and the page says so at its end`, async () => {
      const page = await openPage(browser, { storage: { ...storageOf('scores.sco', highScoreTable()), hall_name: 'ZED' } });
      const posts = [];
      page.on('request', (request) => { if (request.method() === 'POST') posts.push(request.url()); });
      try {
        const { input, ...rest } = c.params;
        await page.goto(hall.page + query({ input: 'data:text/plain,' + encodeURIComponent(input), ...rest, fast: 1 }));
        assert.equal(await statusBecomes(page, 'unsent', hall), c.says);
        await page.waitForFunction(() => window.orvanta && window.orvanta.done, { timeout: 90000, polling: 50 });
        assert.deepEqual(posts, []);
        assert.equal(await page.$eval('#hall-status', (e) => e.dataset.state), 'unsent', 'said, then overwritten');
        assert.deepEqual(page.errors, []);
      } finally {
        await page.closeAll();
      }
    });
  }
});
