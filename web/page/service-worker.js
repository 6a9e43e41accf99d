// SPDX-License-Identifier: MIT
// Keeps the page's own files, so that after one visit it opens without a network. The
// cache is named after the build: a new build's worker fills a cache of its own and drops
// the old ones.
'use strict';

const kCachePrefix = 'verbalix-';
const kCache = `${kCachePrefix}@BUILD@`;
const kFiles = [@FILES@];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache)
    .then((cache) => cache.addAll(kFiles.map((file) => new Request(file, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names
      .filter((name) => name.startsWith(kCachePrefix) && name !== kCache)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(kCache);
    // The folder itself is the page, as a static server answers it.
    const folder = request.mode === 'navigate' && url.pathname.endsWith('/');
    const kept = await cache.match(folder ? kFiles[0] : request, { ignoreSearch: true });
    return kept || fetch(request);
  })());
});
