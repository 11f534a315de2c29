// The list of all hundred questions, answered ones marked: choose one, or
// type its number, and Enter goes straight there.

import type { Pass } from '../core-api';
import { button, h, newId } from '../dom';
import { common, jump } from '../texts';
import { questionCount } from './answer';

function firstLine(text: string): string {
  return text.replace(/\r\n?/g, '\n').trim().split('\n')[0] ?? '';
}

// The question chosen, or 0 when the list is closed without one.
export function jumpList(pass: Pass, current: number): Promise<number> {
  const titleId = newId('jump-title');
  const listId = newId('jump-list');
  const list = h('select', { id: listId, size: 10, class: 'jump-list' });
  let answered = 0;
  for (let n = 1; n <= questionCount; n++) {
    const done = pass.answer(n) !== '';
    if (done) answered++;
    const mark = done ? jump.done : jump.open;
    list.append(h('option', { value: n }, `${n}　${mark}　${firstLine(pass.question(n))}`));
  }
  list.selectedIndex = current - 1;
  const go = button(jump.go, { type: 'submit', class: 'default' });
  const cancel = button(common.cancel);
  const form = h('form', { method: 'dialog' }, list, h('div', { class: 'buttons' }, go, cancel));
  const dialog = h(
    'dialog',
    { class: 'box jump-box', 'aria-labelledby': titleId },
    h('h2', { id: titleId }, jump.heading),
    h('p', {}, jump.lead, h('br'), jump.answered(answered, questionCount)),
    h('label', { for: listId, class: 'visually-hidden' }, jump.heading),
    form,
  );
  document.body.append(dialog);
  return new Promise<number>((resolve) => {
    const close = (value: number) => {
      dialog.close();
      dialog.remove();
      resolve(value);
    };
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      close(list.selectedIndex >= 0 ? list.selectedIndex + 1 : 0);
    });
    list.addEventListener('keydown', (event) => {
      if (event.key === 'Enter') {
        event.preventDefault();
        form.requestSubmit();
      }
    });
    list.addEventListener('dblclick', () => form.requestSubmit());
    cancel.addEventListener('click', () => close(0));
    dialog.addEventListener('cancel', (event) => {
      event.preventDefault();
      close(0);
    });
    dialog.addEventListener('keydown', (event) => event.stopPropagation());
    dialog.showModal();
    list.focus();
  });
}
