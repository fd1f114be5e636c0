// The service worker: the game and its data from a cache named after this build, so the page starts
// offline, and a new build (a new name here, so a new worker) replaces the old cache on the next start.
// The child's colouring, settings and album live in IndexedDB, which no cache change touches.
const CACHE = 'worbel-colors-@BUILD@';
const FILES = ['./', 'index.html', 'worbel-colors.js', 'worbel-colors.wasm', 'worbel-colors.data',
               'manifest.webmanifest', 'icon.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('worbel-colors-') && n !== CACHE)
                                      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request))));
});
