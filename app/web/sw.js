// Keeps the game playable without a network: the page, its program and its content are cached
// on install and served from the cache first. Everything else (the connection probe, remote
// data) goes to the network as it is, so the game still sees when there is none.
'use strict';

var CACHE = 'riddlet-@BUILD@';
var GAME = ['./', 'index.html', 'page.js', 'riddlet.js', 'riddlet.wasm', 'riddlet.data', 'riddlet.data.json',
            'manifest.webmanifest',
            'icon-192.png', 'icon-512.png', 'icon-maskable-512.png'];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(GAME); }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.indexOf('riddlet-') === 0 && n !== CACHE; })
      .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

function isGameFile(url) {
  if (url.origin !== self.location.origin) return false;
  var scope = new URL(self.registration.scope);
  var name = url.pathname.substring(scope.pathname.length);
  return name === '' || GAME.indexOf(name) >= 0;
}

self.addEventListener('fetch', function (event) {
  var url = new URL(event.request.url);
  if (event.request.method !== 'GET' || !isGameFile(url)) return;
  // The page with any query (?script=...) is the same page.
  var key = url.pathname.endsWith('/') ? new URL('index.html', url).href : url.origin + url.pathname;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(key).then(function (hit) { return hit || fetch(event.request); });
  }));
});
