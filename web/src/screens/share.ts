// 共有…: the answers as text to paste into a post, plain or Markdown, as
// the core writes them (mirevo-page --format), or as pictures in the
// design's colours (drawn by ../pictures, loaded only then). The questions
// that go in are ticked in a list, all at first, as on the desktop. Copied
// to the clipboard, handed to the system's share sheet where the browser has
// one (with the pictures as files where it takes files), or downloaded.
// A modal box over the last screen, as the desktop's share window is.

import type { PictureData } from '../core-api';
import type { button, h, newId } from '../dom';
import type { download } from '../page';
import type { LayOut } from '../pictures';
import { shareTexts as texts } from './share_texts';

const questionCount = 100;
// A run of ticks draws the pictures once.
const redrawPauseMs = 300;
// The preview shows the pictures at a quarter of their width, as the desktop's.
const previewScale = 0.25;

// What the box shares: the pass's texts, from the core.
export interface ShareSource {
  title: string;
  fileName: string;
  question(n: number): string;
  answered(n: number): boolean;
  text(markdown: boolean, questions: number[]): string;
  pictures: LayOut;
}

// The first screen's own helpers, handed over rather than imported, so that
// this box's chunk shares no module with the first screen's script (a shared
// module would be a chunk of its own, fetched before the first screen).
export interface ShareTools {
  h: typeof h;
  button: typeof button;
  newId: typeof newId;
  download: typeof download;
}

type Format = 'text' | 'markdown' | 'pictures';

function firstLine(text: string): string {
  return text.split('\n')[0];
}

// The page's name without ".html", as the desktop names the saved files.
function stemOf(fileName: string): string {
  return fileName.replace(/\.html?$/i, '') || 'jikoshoukai';
}

export function shareBox(source: ShareSource, tools: ShareTools): Promise<void> {
  const { h, button, newId, download } = tools;
  const formatGroup = newId('format');
  const radio = (value: Format, label: string, checked: boolean) => {
    const input = h('input', { type: 'radio', name: formatGroup, value, checked });
    return { input, row: h('label', { class: 'choice' }, input, h('span', {}, label)) };
  };
  const formats = [
    radio('text', texts.text, true),
    radio('markdown', texts.markdown, false),
    radio('pictures', texts.pictures, false),
  ];
  const format = () => (formats.find((f) => f.input.checked)?.input.value ?? 'text') as Format;

  const ticks: HTMLInputElement[] = [];
  const rows = [];
  for (let n = 1; n <= questionCount; n++) {
    const tick = h('input', { type: 'checkbox', value: n, checked: true });
    ticks.push(tick);
    const state = source.answered(n) ? texts.done : texts.open_;
    // The question shows its own number ("001."), as on the answer screen.
    const shown = `${state}　${firstLine(source.question(n))}`;
    rows.push(h('label', { class: 'choice' }, tick, h('span', {}, shown)));
  }
  const listId = newId('questions');
  const list = h('div', { id: listId, class: 'share-questions', role: 'group', 'aria-label': texts.questionList });
  list.append(...rows);
  const all = button(texts.all);
  const none = button(texts.none);
  const answeredOnly = button(texts.answeredOnly);
  const tally = h('p', { class: 'tally', 'aria-live': 'polite' });

  const previewId = newId('preview');
  const preview = h('textarea', { id: previewId, class: 'share-preview', readonly: true, rows: 10 });
  const previewLabel = h('label', { for: previewId }, texts.preview);
  const pictures = h('div', {
    class: 'share-pictures',
    role: 'group',
    'aria-label': texts.picturePreview,
    // Focusable, so that the keys scroll the pictures.
    tabindex: 0,
    hidden: true,
  });
  const status = h('p', { class: 'status', role: 'status', 'aria-live': 'polite' });
  const copy = button(texts.copy, { class: 'default', title: texts.copyTip });
  const save = button(texts.save, { title: texts.saveTip });
  const send = 'share' in navigator ? button(texts.send) : null;
  const close = button(texts.close);
  const headingId = newId('share-heading');
  const dialog = h(
    'dialog',
    { class: 'box share', 'aria-labelledby': headingId },
    h('h2', { id: headingId }, texts.heading),
    h('fieldset', {}, h('legend', {}, texts.format), ...formats.map((f) => f.row)),
    h(
      'fieldset',
      { class: 'share-choice' },
      h('legend', {}, texts.questions),
      list,
      h('div', { class: 'buttons' }, all, none, answeredOnly),
      tally,
    ),
    previewLabel,
    preview,
    pictures,
    status,
    h('div', { class: 'buttons' }, copy, save, send, close),
  );

  const chosen = () => ticks.filter((t) => t.checked).map((t) => Number(t.value));
  const text = () => source.text(format() === 'markdown', chosen());
  let drawn: { for: string; data: PictureData } | null = null;
  let redraw = 0;

  // The pictures of the ticked questions, laid out by the core once per choice.
  const laidOut = async (questions: number[]) => {
    const key = questions.join(',');
    if (drawn?.for === key) return drawn.data;
    const painter = await import('../pictures');
    drawn = { for: key, data: await painter.layOut(source.pictures, questions) };
    return drawn.data;
  };

  const showPictures = async () => {
    const questions = chosen();
    pictures.replaceChildren();
    if (questions.length === 0) return;
    status.textContent = texts.drawing;
    try {
      const painter = await import('../pictures');
      const data = await laidOut(questions);
      if (format() !== 'pictures' || chosen().join(',') !== questions.join(',')) return;
      const count = data.layout.sheets.length;
      for (let i = 0; i < count; i++) {
        const canvas = painter.drawPicture(data, i, previewScale);
        canvas.setAttribute('role', 'img');
        canvas.setAttribute('aria-label', texts.picture(i + 1, count));
        pictures.append(canvas);
      }
      // What the pictures hold, for a test to read back.
      Object.defineProperty(pictures, 'mirevoPictures', { value: data, configurable: true });
      status.textContent = texts.drawn(count);
    } catch (error) {
      status.textContent = `${texts.notDrawn}${String(error)}`;
    }
  };

  const refresh = () => {
    window.clearTimeout(redraw);
    const questions = chosen();
    const any = questions.length > 0;
    const asPictures = format() === 'pictures';
    tally.textContent = texts.tally(questions.length, questionCount);
    copy.disabled = !any || asPictures;
    save.disabled = !any;
    if (send) send.disabled = !any;
    preview.hidden = asPictures;
    previewLabel.hidden = asPictures;
    pictures.hidden = !asPictures;
    status.textContent = any ? '' : texts.noneChosen;
    if (asPictures) {
      void showPictures();
    } else {
      preview.value = any ? text() : '';
    }
  };
  const refreshLater = () => {
    window.clearTimeout(redraw);
    if (format() !== 'pictures') {
      refresh();
      return;
    }
    redraw = window.setTimeout(refresh, redrawPauseMs);
  };
  const setTicks = (ticked: (n: number) => boolean) => {
    ticks.forEach((t, i) => (t.checked = ticked(i + 1)));
    refresh();
  };

  for (const choice of formats) choice.input.addEventListener('change', refresh);
  list.addEventListener('change', refreshLater);
  all.addEventListener('click', () => setTicks(() => true));
  none.addEventListener('click', () => setTicks(() => false));
  answeredOnly.addEventListener('click', () => setTicks((n) => source.answered(n)));

  // The whole pictures, one at a time, as PNG files named as the desktop names them.
  const pictureFiles = async () => {
    const painter = await import('../pictures');
    const data = await laidOut(chosen());
    const count = data.layout.sheets.length;
    const stem = stemOf(source.fileName);
    const files: File[] = [];
    for (let i = 0; i < count; i++) {
      const blob = await painter.pngOf(painter.drawPicture(data, i));
      files.push(new File([blob], painter.pictureName(stem, i + 1, count), { type: 'image/png' }));
    }
    return files;
  };
  const textFile = () => {
    const markdown = format() === 'markdown';
    const name = `${stemOf(source.fileName)}${markdown ? '.md' : '.txt'}`;
    return new File([text()], name, { type: markdown ? 'text/markdown' : 'text/plain' });
  };

  copy.addEventListener('click', async () => {
    try {
      await navigator.clipboard.writeText(text());
      status.textContent = texts.copied;
    } catch (error) {
      status.textContent = `${texts.notCopied}${String(error)}`;
    }
  });
  save.addEventListener('click', async () => {
    if (chosen().length === 0) return;
    try {
      const files = format() === 'pictures' ? await pictureFiles() : [textFile()];
      for (const file of files) {
        const url = URL.createObjectURL(file);
        download(url, file.name);
        setTimeout(() => URL.revokeObjectURL(url), 60_000);
      }
      status.textContent = texts.saved(files.length);
    } catch (error) {
      status.textContent = `${texts.notDrawn}${String(error)}`;
    }
  });
  send?.addEventListener('click', async () => {
    try {
      if (format() !== 'pictures') {
        await navigator.share({ title: source.title, text: text() });
        return;
      }
      const files = await pictureFiles();
      if (navigator.canShare?.({ files })) {
        await navigator.share({ title: source.title, files });
        return;
      }
      // A share sheet that takes no files: the pictures download instead.
      save.click();
    } catch {
      // cancelled in the share sheet, or refused: nothing to say
    }
  });
  document.body.append(dialog);
  refresh();
  return new Promise<void>((resolve) => {
    const finish = () => {
      window.clearTimeout(redraw);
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
