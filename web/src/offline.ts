// The service worker (sw.js, made by `make web`) and the web app manifest,
// both added once the main screen is usable, so that nothing of them is on
// the first screen's way. A
// new version waits; it is announced once, on the main screen only, and
// takes over (reloading the page) only when the user asks, never under a
// pass in progress.

import { button, h } from './dom';
import { clearNotice, showNotice } from './notice';
import { update } from './texts';

let waiting: ServiceWorker | null = null;
let announced = false;
let atMainScreen = true;

function announce(): void {
  if (!waiting || announced || !atMainScreen) return;
  announced = true;
  const reload = button(update.reload);
  const worker = waiting;
  reload.addEventListener('click', () => {
    navigator.serviceWorker.addEventListener('controllerchange', () => location.reload());
    worker.postMessage('take-over');
  });
  showNotice(update.available, reload);
}

/** The main screen shows (true) or a pass starts (false). */
export function mainScreenShown(shown: boolean): void {
  atMainScreen = shown;
  if (shown) {
    announce();
  } else if (announced && waiting) {
    // Not under a pass: it is offered again at the main screen.
    announced = false;
    clearNotice();
  }
}

// Once the page has loaded and the browser is idle.
export function whenIdle(then: () => void): void {
  const idle = () => ('requestIdleCallback' in window ? requestIdleCallback(() => then(), { timeout: 5000 }) : setTimeout(then, 1000));
  if (document.readyState === 'complete') idle();
  else addEventListener('load', idle, { once: true });
}

export function registerWorker(): void {
  // The manifest and its icons are for installing, not for the first screen.
  document.head.append(h('link', { rel: 'manifest', href: 'manifest.webmanifest' }));
  if (!('serviceWorker' in navigator)) return;
  navigator.serviceWorker
    .register('./sw.js')
    .then((registration) => {
      const found = () => {
        // The first worker of a first visit is no new version.
        if (!registration.waiting || !navigator.serviceWorker.controller) return;
        waiting = registration.waiting;
        announce();
      };
      found();
      registration.addEventListener('updatefound', () => {
        const worker = registration.installing;
        worker?.addEventListener('statechange', () => worker.state === 'installed' && found());
      });
    })
    .catch(() => undefined); // the site works as before, online
}
