// The file name: the page is written under NAME.html by the core and handed
// to the browser as a download.

import type { Pass } from '../core-api';
import { confirmQuit, inform } from '../boxes';
import { button, h, newId, until } from '../dom';
import { heading, isEscape, show } from '../screen';
import { common, filemirevo } from '../texts';

export interface WrittenPage {
  fileName: string;
  bytes: Uint8Array;
}

// The written page, or null when the pass is cancelled.
export function filemirevoScreen(pass: Pass, typed: { name: string }): Promise<WrittenPage | null> {
  const nameId = newId('name');
  const name = h('input', {
    id: nameId,
    type: 'text',
    value: typed.name,
    autocomplete: 'off',
    autocapitalize: 'off',
    spellcheck: 'false',
    enterkeyhint: 'done',
  });
  const confirm = button(filemirevo.confirm, { type: 'submit', class: 'default' });
  const cancel = button(common.cancel);
  const form = h(
    'form',
    {},
    h(
      'div',
      { class: 'field' },
      h('label', { for: nameId }, filemirevo.name),
      h('div', { class: 'name-line' }, name, h('span', { 'aria-hidden': 'true' }, filemirevo.suffix)),
    ),
    h('div', { class: 'buttons' }, confirm, cancel),
  );
  const backToName = () => {
    name.focus();
    name.select();
  };
  return until((settle) => {
    const askCancel = async () => {
      if (await confirmQuit()) settle(null);
      else name.focus();
    };
    form.addEventListener('submit', async (event) => {
      event.preventDefault();
      typed.name = name.value;
      // An empty name would make a hidden ".html" nobody sees.
      if (name.value.trim() === '') {
        await inform(filemirevo.heading);
        backToName();
        return;
      }
      let bytes: Uint8Array;
      try {
        const started = performance.now();
        bytes = pass.render();
        // For the benchmark: how long the page took to write.
        performance.measure('mirevo:render', { start: started });
      } catch (error) {
        await inform(`${filemirevo.cannotCreate}\n${String(error)}`, true);
        backToName();
        return;
      }
      settle({ fileName: name.value + filemirevo.suffix, bytes });
    });
    cancel.addEventListener('click', askCancel);
    show({
      name: 'filemirevo',
      heading: heading(filemirevo.heading),
      body: [form],
      focus: name,
      onKey: (event) => {
        if (isEscape(event)) {
          event.preventDefault();
          void askCancel();
        }
      },
    });
  });
}
