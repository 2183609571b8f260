// A first visit on a slow phone's network brings at most 900,000 bytes before the game's first
// frame, from a plain static server (no compression) and from the hall (brotli), with no error
// on the page. The times are figures for the README (node tests/web/first-visit.mjs), not
// checked here.

import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { launchBrowser, startHall } from './harness.mjs';
import { slowPhone, staticServer, visit } from './visits.mjs';

describe('a first visit', () => {
  let browser;
  const hosts = {};
  before(async () => {
    browser = await launchBrowser();
    hosts.static = await staticServer();
    hosts.hall = await startHall();
  });
  after(async () => {
    await browser?.close();
    for (const host of Object.values(hosts)) await host.close();
  });

  for (const host of ['static', 'hall']) {
    test(`from the ${host} host: at most 900,000 bytes before the first frame`, async () => {
      const { bytes, errors } = await visit(browser, hosts[host].page, slowPhone);
      assert.ok(bytes <= 900000, `${bytes.toLocaleString('en')} bytes came before the first frame`);
      assert.deepEqual(errors, []);
    });
  }
});
