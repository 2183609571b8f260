// Takes the README's picture of the game in a browser: the page in headless Chromium, on
// level 3 in play, saved as docs/browser.png.
//   node tests/web/screenshot.mjs

import { writeFileSync } from 'node:fs';
import { launchBrowser, openPage, startServer } from './harness.mjs';

const play = ['102 key 57 down', '103 key 57 up', '185 mouse 300 100', '186 button down', '187 button up',
  '300 key 205 down', '340 key 205 up', '341 key 57 down', '342 key 57 up', '365 key 57 down', '366 key 57 up',
  '400 key 200 down', '401 key 200 up'].join('\n') + '\n';

const server = await startServer();
const browser = await launchBrowser();
try {
  const page = await openPage(browser);
  await page.setViewport({ width: 960, height: 640 });
  await page.goto(`${server.page}?seed=1&level=3&frames=420&input=${encodeURIComponent(server.offer('play.txt', play))}`);
  await page.waitForFunction(() => window.orvanta.done, { timeout: 120000, polling: 100 });
  const file = new URL('../../docs/browser.png', import.meta.url);
  writeFileSync(file, await page.screenshot({ type: 'png' }));
  console.log('docs/browser.png written');
  await page.closeAll();
} finally {
  await browser.close();
  await server.close();
}
