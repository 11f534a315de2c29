// Set selection: a genre, then one of its titles. Enter anywhere presses
// 回答する, as on the desktop.

import { button, h, newId, until } from '../dom';
import { inform } from '../boxes';
import { heading, isEscape, show } from '../screen';
import { common, select } from '../texts';

export interface SetTitle {
  title: string;
  file: string;
}

export interface Genre {
  genre: string;
  titles: SetTitle[];
}

const collator = new Intl.Collator('ja', { sensitivity: 'accent' });

// The set chosen, or null when the screen is cancelled.
export function selectScreen(catalogue: Genre[]): Promise<SetTitle | null> {
  const genreId = newId('genre');
  const titlesId = newId('titles');
  const genreBox = h('select', { id: genreId }, h('option', { value: '' }, ''));
  catalogue.forEach((genre, index) => genreBox.append(h('option', { value: index }, genre.genre)));
  const titleList = h('select', { id: titlesId, size: 8, class: 'titles' });
  let shown: SetTitle[] = [];

  genreBox.addEventListener('change', () => {
    const genre = catalogue[Number(genreBox.value)];
    if (genreBox.value === '' || !genre) return;
    // The list keeps its titles sorted, whatever the catalogue's order.
    shown = [...genre.titles].sort((a, b) => collator.compare(a.title, b.title));
    titleList.replaceChildren(...shown.map((set, i) => h('option', { value: i }, set.title)));
    titleList.selectedIndex = -1;
  });

  const confirm = button(select.confirm, { type: 'submit', class: 'default' });
  const cancel = button(common.cancel);
  const form = h(
    'form',
    {},
    h(
      'div',
      { class: 'field' },
      h('label', { for: genreId }, select.genre),
      genreBox,
    ),
    h('div', { class: 'field' }, h('label', { for: titlesId }, select.titles), titleList),
    h('div', { class: 'buttons' }, confirm, cancel),
  );

  return until((settle) => {
    // The lists take Enter without submitting; here Enter confirms.
    form.addEventListener('keydown', (event) => {
      if (event.key === 'Enter' && event.target instanceof HTMLSelectElement) {
        event.preventDefault();
        form.requestSubmit();
      }
    });
    form.addEventListener('submit', async (event) => {
      event.preventDefault();
      const chosen = shown[titleList.selectedIndex];
      if (titleList.selectedIndex < 0 || !chosen) {
        await inform(select.noTitle);
        genreBox.value === '' ? genreBox.focus() : titleList.focus();
        return;
      }
      settle(chosen);
    });
    cancel.addEventListener('click', () => settle(null));
    show({
      name: 'select',
      heading: heading(select.heading),
      body: [form],
      focus: genreBox,
      onKey: (event) => {
        if (isEscape(event)) settle(null);
      },
    });
  });
}
