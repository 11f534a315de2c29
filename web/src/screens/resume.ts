// The drafts that can be taken up again, when there is more than one: the
// set's title, the question reached and when it was saved, newest first.
// 再開 goes on with the chosen draft, 削除 removes it once the user has
// confirmed (Enter keeps it), 新しく作成 starts a new pass and keeps every
// draft; キャンセル and Escape return to the main screen with every draft as
// it was.

import { ask } from '../boxes';
import { button, h, newId, until } from '../dom';
import { heading, isEscape, show } from '../screen';
import { common, drafts as texts } from '../texts';

export interface ResumeRow {
  title: string;
  question: number;
  saved: number;
}

export type ResumeChoice = { kind: 'resume'; index: number } | { kind: 'new' } | { kind: 'cancel' };

const two = (n: number) => String(n).padStart(2, '0');

// As the desktop shows the time: yyyy/MM/dd HH:mm.
function shownTime(ms: number): string {
  const t = new Date(ms);
  return `${t.getFullYear()}/${two(t.getMonth() + 1)}/${two(t.getDate())} ${two(t.getHours())}:${two(t.getMinutes())}`;
}

export function describe(row: ResumeRow): string {
  return texts.row(row.title, row.question, shownTime(row.saved));
}

// `remove` removes the draft of a row; false when it could not (it has then
// said why).
export function resumeScreen(rows: ResumeRow[], remove: (index: number) => Promise<boolean>): Promise<ResumeChoice> {
  const listId = newId('drafts');
  const list = h('select', { id: listId, size: Math.min(8, Math.max(2, rows.length)), class: 'titles' });
  let shown = rows.map((_, i) => i);
  const fill = () => {
    list.replaceChildren(...shown.map((index) => h('option', { value: index }, describe(rows[index]!))));
    list.selectedIndex = shown.length ? 0 : -1;
  };
  fill();
  const resume = button(texts.resume, { type: 'submit', class: 'default' });
  const removeButton = button(texts.remove);
  const fresh = button(texts.newPass);
  const cancel = button(common.cancel);
  const form = h(
    'form',
    {},
    h('div', { class: 'field' }, h('label', { for: listId }, texts.list), list),
    h('div', { class: 'buttons' }, resume, removeButton, fresh, cancel),
  );
  const lead = h('p', {}, texts.headingNote);

  return until<ResumeChoice>((settle) => {
    list.addEventListener('keydown', (event) => {
      if (event.key === 'Enter') {
        event.preventDefault();
        form.requestSubmit();
      }
    });
    list.addEventListener('dblclick', () => form.requestSubmit());
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      const index = shown[list.selectedIndex];
      if (index !== undefined) settle({ kind: 'resume', index });
    });
    removeButton.addEventListener('click', async () => {
      const at = list.selectedIndex;
      const index = shown[at];
      if (index === undefined) return;
      // A hundred answers go with it: Enter keeps them.
      const sure = await ask(texts.removeQuestion + describe(rows[index]!), texts.removeTitle, true);
      list.focus();
      if (!sure || !(await remove(index))) return;
      shown = shown.filter((i) => i !== index);
      if (shown.length === 0) {
        settle({ kind: 'new' }); // nothing left to go on with
        return;
      }
      fill();
      list.selectedIndex = Math.min(at, shown.length - 1);
    });
    fresh.addEventListener('click', () => settle({ kind: 'new' }));
    cancel.addEventListener('click', () => settle({ kind: 'cancel' }));
    show({
      name: 'resume',
      heading: heading(texts.heading),
      body: [lead, form],
      focus: list,
      onKey: (event) => {
        if (isEscape(event)) settle({ kind: 'cancel' });
      },
    });
  });
}
