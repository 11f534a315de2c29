// Set selection: a genre, then one of its titles. Enter anywhere presses
// 回答する, as on the desktop.

import { button, h, newId, until } from '../dom';
import { inform } from '../boxes';
import { heading, isEscape, show } from '../screen';
import { common, select } from '../texts';

export interface SetTitle {
  title: string;
  /** The sample set's file on the site; "" for a set the user imported. */
  file: string;
  imported?: boolean;
}

// The sets the user imported, listed under their own genre.
export interface Imports {
  list(): Promise<SetTitle[]>;
  /** The title imported, or null (the reason has been told). */
  importFile(file: File): Promise<string | null>;
  /** False when it was kept (the reason has been told, or the user said no). */
  remove(title: string): Promise<boolean>;
}

export interface Genre {
  genre: string;
  titles: SetTitle[];
}

const collator = new Intl.Collator('ja', { sensitivity: 'accent' });

// The set chosen, or null when the screen is cancelled.
export function selectScreen(sampleSets: Genre[], imports: Imports): Promise<SetTitle | null> {
  const genreId = newId('genre');
  const titlesId = newId('titles');
  const genreBox = h('select', { id: genreId });
  const titleList = h('select', { id: titlesId, size: 8, class: 'titles' });
  let catalogue = sampleSets;
  let shown: SetTitle[] = [];

  const showGenres = async () => {
    const mine = await imports.list();
    catalogue = mine.length ? [...sampleSets, { genre: select.importedGenre, titles: mine }] : sampleSets;
    const chosen = genreBox.value;
    genreBox.replaceChildren(
      h('option', { value: '' }, ''),
      ...catalogue.map((genre, index) => h('option', { value: index }, genre.genre)),
    );
    genreBox.value = catalogue[Number(chosen)] ? chosen : '';
  };
  const showTitles = (chosenTitle = '') => {
    const genre = catalogue[Number(genreBox.value)];
    shown = genreBox.value === '' || !genre ? [] : [...genre.titles].sort((a, b) => collator.compare(a.title, b.title));
    // The list keeps its titles sorted, whatever the catalogue's order.
    titleList.replaceChildren(...shown.map((set, i) => h('option', { value: i }, set.title)));
    titleList.selectedIndex = shown.findIndex((set) => set.title === chosenTitle);
    updateRemove();
  };
  genreBox.addEventListener('change', () => {
    if (genreBox.value !== '') showTitles();
  });

  const confirm = button(select.confirm, { type: 'submit', class: 'default' });
  const cancel = button(common.cancel);
  const importButton = button(select.importList, { title: select.importTip });
  const removeButton = button(select.removeSet, { disabled: true });
  const chooser = h('input', { type: 'file', accept: '.txt,text/plain', hidden: true, tabindex: -1 });
  const updateRemove = () => {
    removeButton.disabled = !shown[titleList.selectedIndex]?.imported;
  };
  titleList.addEventListener('change', updateRemove);
  importButton.addEventListener('click', () => chooser.click());
  chooser.addEventListener('change', async () => {
    const file = chooser.files?.[0];
    chooser.value = '';
    if (!file) return;
    const title = await imports.importFile(file);
    if (title === null) {
      importButton.focus();
      return;
    }
    await showGenres();
    genreBox.value = String(catalogue.length - 1);
    showTitles(title);
    titleList.focus();
  });
  removeButton.addEventListener('click', async () => {
    const set = shown[titleList.selectedIndex];
    if (!set?.imported) return;
    if (await imports.remove(set.title)) {
      await showGenres();
      showTitles();
    }
    (genreBox.value === '' ? genreBox : titleList).focus();
  });
  void showGenres();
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
    h('div', { class: 'buttons long' }, importButton, removeButton, chooser),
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
