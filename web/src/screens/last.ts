// Done: the page has gone to the browser's downloads. Its name downloads it
// again (for a download that did not happen), 開く shows it here.

import { button, h, newId, until } from '../dom';
import { download, pageBlob } from '../page';
import { heading, isEscape, show } from '../screen';
import { desin, last, share } from '../texts';
import type { ShareSource } from './share';
import type { WrittenPage } from './filemirevo';

// `source` gives the answers as text, Markdown or pictures for 共有….
export function lastScreen(
  page: WrittenPage,
  modern: boolean,
  source: Omit<ShareSource, 'fileName' | 'title'>,
): Promise<void> {
  const url = URL.createObjectURL(pageBlob(page.bytes, modern));
  const fileLink = h('a', { href: url, download: page.fileName, class: 'file' }, page.fileName);
  const open = h(
    'a',
    { href: url, target: '_blank', rel: 'noopener', class: 'open' },
    last.open,
  );
  const ok = button(last.ok, { class: 'default' });
  const shareButton = button(share.open, { title: share.openTip });
  shareButton.addEventListener('click', async () => {
    // The box, and the pictures it draws, are fetched when first opened.
    const { shareBox } = await import('./share');
    const box = { ...source, title: page.fileName, fileName: page.fileName };
    await shareBox(box, { h, button, newId, download });
    shareButton.focus();
  });
  const label = modern ? desin.modern : desin.classic;
  return until<void>((settle) => {
    const finish = () => {
      // Late enough that an opened tab has its page.
      setTimeout(() => URL.revokeObjectURL(url), 60_000);
      settle();
    };
    ok.addEventListener('click', finish);
    show({
      name: 'last',
      heading: heading(last.heading),
      body: [
        h('p', {}, last.written),
        h('p', { class: 'edition-note' }, last.edition(label)),
        h('p', { class: 'file-line' }, fileLink, ' ', open),
        h('p', { class: 'note' }, last.notSaved(page.fileName)),
        h('div', { class: 'buttons' }, ok, shareButton),
      ],
      focus: ok,
      onKey: (event) => {
        if (isEscape(event)) finish();
      },
    });
    download(url, page.fileName);
  });
}
