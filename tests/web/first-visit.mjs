// A first visit on a phone's network: the bytes that arrive before the game's first frame and
// the time to it, with Chromium's network emulation at 1.6 Mbit/s and 150 ms (a slow 4G phone)
// and at 10 Mbit/s and 40 ms, on a plain static server without compression (python3 -m
// http.server, what scripts/web.sh serves) and on the hall. Each the median of RUNS visits with
// an empty cache. Not a test: it prints a Markdown table for the README.
//   node tests/web/first-visit.mjs [RUNS]

import { launchBrowser, startHall } from './harness.mjs';
import { slowPhone, staticServer, visit } from './visits.mjs';

const runs = Number(process.argv[2] || 3);
const networks = [slowPhone, { name: '10 Mbit/s, 40 ms', download: 10e6 / 8, upload: 5e6 / 8, latency: 40 }];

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
