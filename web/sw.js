// Keeps the site for play without a network. The files below are one set, each under its
// content's hash: a new build changes the hashes, so the browser sees a new worker, fetches
// only the files that changed and takes the new set on the next start. The tune is not
// fetched here: it is kept once the game has asked for it (the music on).
'use strict';

const files = @SITE_FILES@;
const lazyFiles = @LAZY_FILES@;
const cacheName = 'orvanta';

const scope = new URL('./', self.location).href;
const all = Object.assign({}, files, lazyFiles);
// The name of a file of the set, relative to the site's folder, or nothing. Nothing else is
// answered or kept here: a hall's hall.json and api/ always go to the network, so that offline
// the page finds no hall and keeps its games to send later.
function nameOf(request) {
  const url = new URL(request.url);
  if (url.origin !== self.location.origin || !url.href.startsWith(scope)) return null;
  let name = url.pathname.slice(new URL(scope).pathname.length);
  if (request.mode === 'navigate' && (name === '' || name === 'index.html')) name = 'index.html';
  else if (url.search) return null;
  return name in all ? name : null;
}
const keyOf = (name) => new URL(name + '?v=' + all[name], scope).href;

// The page under the address it was opened at: the site's folder itself ("/") is another
// entry of the browser's cache than index.html.
async function pageAddress() {
  const windows = await self.clients.matchAll({ type: 'window', includeUncontrolled: true });
  const opened = windows.some((client) => client.url.split('#')[0] === scope);
  return opened ? scope : new URL('index.html', scope).href;
}

async function hashOf(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest.slice(0, 8), (b) => b.toString(16).padStart(2, '0')).join('');
}

// A file fetched afresh and kept only when it is the one the set names (a server part-way
// through an update may hold another). Revalidated (no-cache): what the browser's cache holds
// from the page's own loading comes back as a 304, not as a second download.
async function fetchAndKeep(cache, name, address = new URL(name, scope)) {
  const response = await fetch(address, { cache: 'no-cache' });
  if (!response.ok) throw new Error(name + ': ' + response.status);
  const bytes = await response.arrayBuffer();
  const kept = new Response(bytes, { headers: { 'Content-Type': response.headers.get('Content-Type') || '' } });
  if (await hashOf(bytes) !== all[name]) throw new Error(name + ' is not the one this version names');
  await cache.put(keyOf(name), kept.clone());
  return kept;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    const page = await pageAddress();
    for (const name of Object.keys(files)) {
      if (!(await cache.match(keyOf(name)))) await fetchAndKeep(cache, name, name === 'index.html' ? page : undefined);
    }
    // The page that is running keeps what it has loaded; its next start takes this set.
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    const wanted = new Set(Object.keys(all).map(keyOf));
    for (const request of await cache.keys()) {
      if (!wanted.has(request.url)) await cache.delete(request);
    }
    // The first visit's page fetches the tune through this worker too, so it is kept.
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const name = nameOf(event.request);
  if (!name) return;
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    const kept = await cache.match(keyOf(name));
    if (kept) return kept;
    try {
      return await fetchAndKeep(cache, name);
    } catch (error) {
      // Whatever the server has, even if it is not this version's file.
      return fetch(event.request);
    }
  })());
});
