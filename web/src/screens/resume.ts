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
  // Radios rather than a list box, so that a long title wraps on a phone.
  const group = newId('drafts');
  const list = h('fieldset', { class: 'drafts' }, h('legend', {}, texts.list));
  let shown = rows.map((_, i) => i);
  const radios = new Map<number, HTMLInputElement>();
  const fill = (chosen: number) => {
    radios.clear();
    list.replaceChildren(
      list.firstElementChild as HTMLElement,
      ...shown.map((index, at) => {
        const input = h('input', { type: 'radio', name: group, value: index, checked: at === chosen });
        radios.set(index, input);
        return h('label', { class: 'choice' }, input, h('span', {}, describe(rows[index]!)));
      }),
    );
  };
  fill(0);
  const chosenAt = () => shown.findIndex((index) => radios.get(index)?.checked);
  const focusChosen = () => radios.get(shown[Math.max(0, chosenAt())]!)?.focus();
  const resume = button(texts.resume, { type: 'submit', class: 'default' });
  const removeButton = button(texts.remove);
  const fresh = button(texts.newPass);
  const cancel = button(common.cancel);
  const form = h(
    'form',
    {},
    list,
    h('div', { class: 'buttons' }, resume, removeButton),
    h('div', { class: 'buttons' }, fresh, cancel),
  );
  const lead = h('p', {}, texts.headingNote);

  return until<ResumeChoice>((settle) => {
    // Enter on a draft goes on with it.
    list.addEventListener('keydown', (event) => {
      if (event.key === 'Enter') {
        event.preventDefault();
        form.requestSubmit();
      }
    });
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      const index = shown[chosenAt()];
      if (index !== undefined) settle({ kind: 'resume', index });
    });
    removeButton.addEventListener('click', async () => {
      const at = chosenAt();
      const index = shown[at];
      if (index === undefined) return;
      // A hundred answers go with it: Enter keeps them.
      const sure = await ask(texts.removeQuestion + describe(rows[index]!), texts.removeTitle, true);
      if (!sure || !(await remove(index))) {
        focusChosen();
        return;
      }
      shown = shown.filter((i) => i !== index);
      if (shown.length === 0) {
        settle({ kind: 'new' }); // nothing left to go on with
        return;
      }
      fill(Math.min(at, shown.length - 1));
      focusChosen();
    });
    fresh.addEventListener('click', () => settle({ kind: 'new' }));
    cancel.addEventListener('click', () => settle({ kind: 'cancel' }));
    show({
      name: 'resume',
      heading: heading(texts.heading),
      body: [lead, form],
      focus: radios.get(shown[0]!),
      onKey: (event) => {
        if (isEscape(event)) settle({ kind: 'cancel' });
      },
    });
  });
}
