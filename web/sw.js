// The site's service worker: every file of the site kept in one cache per
// version, so that after one visit the site opens and writes pages with no
// network. `make web` fills in the version and the files. A new version
// waits until the page asks it to take over (its notice's 再読み込み), so
// that no pass in progress is ever reloaded under the user.
const version = '__VERSION__';
const files = __FILES__;
const cacheName = `mirevo-${version}`;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files)));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((n) => n.startsWith('mirevo-') && n !== cacheName).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()),
  );
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(cacheName).then(async (cache) => {
      // The site's one page answers for any address of the site opened.
      const kept = await cache.match(request.mode === 'navigate' ? './' : request, { ignoreSearch: true });
      return kept ?? fetch(request);
    }),
  );
});
