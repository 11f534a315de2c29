// One screen at a time in the page's one `main` landmark, headed by its
// heading, as the desktop shows one dialog at a time. A screen's keys (Escape
// to cancel, its shortcuts) go to its own handler while it is shown.

import { h } from './dom';
import { kAppName } from './texts';

type KeyHandler = (event: KeyboardEvent) => void;

let keyHandler: KeyHandler | null = null;

document.addEventListener('keydown', (event) => {
  // An open box takes the keys of its own.
  if (document.querySelector('dialog[open]')) return;
  keyHandler?.(event);
});

export interface Screen {
  /** The screen's name for tests and styles, as the desktop names its class. */
  name: string;
  heading: HTMLElement;
  body: (Node | null)[];
  /** What gets the focus when the screen shows; the heading when absent. */
  focus?: HTMLElement;
  onKey?: KeyHandler;
}

export function mainElement(): HTMLElement {
  return document.getElementById('screen') as HTMLElement;
}

export function show(screen: Screen): void {
  const main = mainElement();
  screen.heading.id = 'screen-heading';
  screen.heading.tabIndex = -1;
  main.dataset.screen = screen.name;
  main.setAttribute('aria-labelledby', 'screen-heading');
  main.replaceChildren(screen.heading, ...screen.body.filter((node): node is Node => node !== null));
  const heading = screen.heading.textContent ?? '';
  document.title = screen.name === 'start' ? kAppName : `${heading.trim()} - ${kAppName}`;
  keyHandler = screen.onKey ?? null;
  window.scrollTo(0, 0);
  (screen.focus ?? screen.heading).focus();
}

// The heading of a screen.
export function heading(text: string): HTMLHeadingElement {
  return h('h1', {}, text);
}

export function isEscape(event: KeyboardEvent): boolean {
  return event.key === 'Escape' && !event.ctrlKey && !event.altKey && !event.metaKey;
}
