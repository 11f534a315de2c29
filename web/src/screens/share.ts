// 共有…: the answers as text to paste into a post, plain or Markdown, as
// the core writes them (mirevo-page --format), copied to the clipboard or
// handed to the system's share sheet where the browser has one. A modal
// box over the last screen, as the desktop's share window is.

import { button, h, newId } from '../dom';
import { share as texts } from '../texts';

export function shareBox(shareText: (markdown: boolean) => string, title: string): Promise<void> {
  const group = newId('format');
  const radio = (value: string, label: string, checked: boolean) => {
    const input = h('input', { type: 'radio', name: group, value, checked });
    return { input, row: h('label', { class: 'choice' }, input, h('span', {}, label)) };
  };
  const plain = radio('text', texts.text, true);
  const markdown = radio('markdown', texts.markdown, false);
  const previewId = newId('preview');
  const preview = h('textarea', { id: previewId, class: 'share-preview', readonly: true, rows: 10 });
  const status = h('p', { class: 'status', role: 'status', 'aria-live': 'polite' });
  const copy = button(texts.copy, { class: 'default', title: texts.copyTip });
  const send = 'share' in navigator ? button(texts.send) : null;
  const close = button(texts.close);
  const headingId = newId('share-heading');
  const dialog = h(
    'dialog',
    { class: 'box share', 'aria-labelledby': headingId },
    h('h2', { id: headingId }, texts.heading),
    h('fieldset', {}, h('legend', {}, texts.format), plain.row, markdown.row),
    h('label', { for: previewId }, texts.preview),
    preview,
    status,
    h('div', { class: 'buttons' }, copy, send, close),
  );
  const text = () => shareText(markdown.input.checked);
  const refresh = () => {
    preview.value = text();
    status.textContent = '';
  };
  for (const choice of [plain, markdown]) choice.input.addEventListener('change', refresh);
  copy.addEventListener('click', async () => {
    try {
      await navigator.clipboard.writeText(text());
      status.textContent = texts.copied;
    } catch (error) {
      status.textContent = `${texts.notCopied}${String(error)}`;
    }
  });
  send?.addEventListener('click', async () => {
    try {
      await navigator.share({ title, text: text() });
    } catch {
      // cancelled in the share sheet, or refused: nothing to say
    }
  });
  document.body.append(dialog);
  refresh();
  return new Promise<void>((resolve) => {
    const finish = () => {
      dialog.close();
      dialog.remove();
      resolve();
    };
    close.addEventListener('click', finish);
    dialog.addEventListener('cancel', (event) => {
      event.preventDefault();
      finish();
    });
    dialog.addEventListener('keydown', (event) => event.stopPropagation());
    dialog.showModal();
    copy.focus();
  });
}
