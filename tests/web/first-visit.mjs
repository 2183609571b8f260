// A first visit on a phone's network: the bytes that arrive before the game's first frame and
// the time to it, with Chromium's network emulation at 1.6 Mbit/s and 150 ms (a slow 4G phone)
// and at 10 Mbit/s and 40 ms, on a plain static server without compression (python3 -m
// http.server, what scripts/web.sh serves) and on the hall. Each the median of RUNS visits with
// an empty cache. Not a test: it prints a Markdown table for the README.
//   node tests/web/first-visit.mjs [RUNS]

import { spawn } from 'node:child_process';
import { launchBrowser, openPage, site, startHall } from './harness.mjs';

const runs = Number(process.argv[2] || 3);
const networks = [
  { name: '1.6 Mbit/s, 150 ms', download: 1.6e6 / 8, upload: 0.75e6 / 8, latency: 150 },
  { name: '10 Mbit/s, 40 ms', download: 10e6 / 8, upload: 5e6 / 8, latency: 40 },
];

async function staticServer() {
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
async function visit(browser, address, network) {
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
    return { firstFrame, bytes };
  } finally {
    await page.closeAll();
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const browser = await launchBrowser();
const hosts = [['static', await staticServer()], ['hall', await startHall()]];
try {
  console.log('| host | network | bytes before the first frame | first frame |');
  console.log('|---|---|---|---|');
  for (const [host, server] of hosts) {
    for (const network of networks) {
      const results = [];
      for (let i = 0; i < runs; ++i) results.push(await visit(browser, server.page, network));
      const bytes = median(results.map((r) => r.bytes)), time = median(results.map((r) => r.firstFrame));
      console.log(`| ${host} | ${network.name} | ${bytes.toLocaleString('en')} | ${(time / 1000).toFixed(2)} s |`);
    }
  }
} finally {
  await browser.close();
  for (const [, server] of hosts) await server.close();
}
