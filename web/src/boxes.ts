// Message boxes as the desktop shows them (a title, a text, OK or はい/いいえ),
// as modal `dialog` elements: the focus stays inside, Escape answers as the
// desktop's close box does.

import { button, h, newId } from './dom';
import { common, kBoxTitle } from './texts';

function showBox(
  title: string,
  text: string,
  buttons: { label: string; value: boolean }[],
  escapeValue: boolean,
  warning: boolean,
  focused = 0,
): Promise<boolean> {
  const titleId = newId('box-title');
  const textId = newId('box-text');
  const dialog = h(
    'dialog',
    {
      class: warning ? 'box warning' : 'box',
      role: 'alertdialog',
      'aria-labelledby': titleId,
      'aria-describedby': textId,
    },
    h('h2', { id: titleId }, title),
    h('p', { id: textId, class: 'box-text' }, text),
  );
  const row = h('div', { class: 'buttons' });
  dialog.append(row);
  document.body.append(dialog);
  return new Promise<boolean>((resolve) => {
    const close = (value: boolean) => {
      dialog.close();
      dialog.remove();
      resolve(value);
    };
    for (const { label, value } of buttons) {
      const b = button(label);
      b.addEventListener('click', () => close(value));
      row.append(b);
    }
    dialog.addEventListener('cancel', (event) => {
      event.preventDefault();
      close(escapeValue);
    });
    // A key that opened the box must not reach the screen behind it.
    dialog.addEventListener('keydown', (event) => event.stopPropagation());
    dialog.showModal();
    (row.children[focused] as HTMLButtonElement).focus();
  });
}

// A plain box with OK, titled with the program's name.
export async function inform(text: string, warning = false): Promise<void> {
  await showBox(kBoxTitle, text, [{ label: common.ok, value: true }], true, warning);
}

// A question with はい and いいえ; `defaultNo` puts the focus on いいえ, so that
// Enter keeps what the question would throw away. Escape answers いいえ.
export function ask(text: string, title = kBoxTitle, defaultNo = false): Promise<boolean> {
  const yes = { label: common.yes, value: true };
  const no = { label: common.no, value: false };
  return showBox(title, text, [yes, no], false, false, defaultNo ? 1 : 0);
}

// "データがすべて消えますが、終了しますか？": はい (the default) ends the pass.
export function confirmQuit(): Promise<boolean> {
  return showBox(
    common.quitTitle,
    common.quitQuestion,
    [
      { label: common.yes, value: true },
      { label: common.no, value: false },
    ],
    false,
    false,
  );
}
