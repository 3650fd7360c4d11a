// The service worker: keeps the whole site (page, wasm, packed content) so
// the game starts offline. Cache first; a new version of the site names a
// new cache, and the old one is dropped.
'use strict';
const CACHE = 'duskhouse-2';
const FILES = ['./', 'index.html', 'app.js', 'style.css', 'manifest.webmanifest', 'icon.svg',
               'duskhouse.js', 'duskhouse.wasm', 'duskhouse.data',
               // The navigation library, loaded by the game before it starts.
               'recast/core/dist/index.mjs', 'recast/wasm/dist/recast-navigation.wasm-compat.js'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== location.origin) return;
  // Input scripts are test material: always the file as it is now.
  if (url.pathname.endsWith('.txt')) return;
  event.respondWith(caches.match(event.request, {ignoreSearch: true})
    .then((hit) => hit || fetch(event.request)));
});
