// A first visit measured in Chromium: the bytes that arrive before the game's first frame and
// the time to it, on a network as Chromium emulates it, with an empty cache; and the plain
// static server (python3 -m http.server) that scripts/web.sh serves the site with.

import { spawn } from 'node:child_process';
import { openPage, site } from './harness.mjs';

// A slow 4G phone.
export const slowPhone = { name: '1.6 Mbit/s, 150 ms', download: 1.6e6 / 8, upload: 0.75e6 / 8, latency: 150 };

export async function staticServer() {
  const port = 20000 + Math.floor(Math.random() * 20000);
  const child = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', site], { stdio: 'ignore' });
  const page = `http://127.0.0.1:${port}/`;
  for (const end = Date.now() + 20000; !(await fetch(page).then((r) => r.ok, () => false));) {
    if (child.exitCode !== null || Date.now() > end) throw new Error('python3 -m http.server did not start');
    await new Promise((done) => setTimeout(done, 100));
  }
  return { page, close: async () => child.kill('SIGTERM') };
}

// One visit: the bytes received (as sent, before any decoding) until the first frame, and its time.
export async function visit(browser, address, network) {
  const page = await openPage(browser);
  try {
    await page.setCacheEnabled(false);
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', {
      offline: false, latency: network.latency, downloadThroughput: network.download, uploadThroughput: network.upload,
    });
    const received = [];
    let opened = null;
    cdp.on('Network.requestWillBeSent', (e) => { if (opened === null && e.type === 'Document') opened = e.timestamp; });
    cdp.on('Network.dataReceived', (e) => received.push([e.timestamp, e.encodedDataLength]));
    cdp.on('Network.responseReceived', (e) => received.push([e.timestamp, e.response.encodedDataLength || 0]));
    await page.goto(address, { waitUntil: 'domcontentloaded', timeout: 120000 });
    await page.waitForFunction(() => performance.getEntriesByName('orvanta-first-frame').length, { timeout: 120000, polling: 50 });
    const firstFrame = await page.evaluate(() => performance.getEntriesByName('orvanta-first-frame')[0].startTime);
    const until = opened + firstFrame / 1000;
    const bytes = received.filter(([t]) => t <= until).reduce((sum, [, n]) => sum + n, 0);
    return { firstFrame, bytes, errors: [...page.errors] };
  } finally {
    await page.closeAll();
  }
}

