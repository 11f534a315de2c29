// A notice in the page, announced politely by screen readers, for what the
// user should know without being stopped (a draft that could not be saved).

import { button } from './dom';
import { common } from './texts';

function region(): HTMLElement {
  return document.getElementById('notices') as HTMLElement;
}

export function showNotice(text: string, ...actions: HTMLElement[]): void {
  const close = button(common.ok);
  close.addEventListener('click', clearNotice);
  const message = region().querySelector('p') as HTMLElement;
  message.textContent = text;
  region().querySelector('.buttons')?.replaceChildren(...actions, close);
}

export function clearNotice(): void {
  (region().querySelector('p') as HTMLElement).textContent = '';
  region().querySelector('.buttons')?.replaceChildren();
}
