// The main screen: where every pass starts and ends.

import { button, h, until } from '../dom';
import { heading, show } from '../screen';
import { kAppName, start } from '../texts';

export function startScreen(): Promise<void> {
  const create = button(start.create, { class: 'default' });
  show({
    name: 'start',
    heading: heading(kAppName),
    body: [
      h('p', { class: 'lead' }, start.lead),
      h('p', {}, start.output),
      h(
        'section',
        { class: 'group', 'aria-labelledby': 'start-group' },
        h('h2', { id: 'start-group' }, start.group),
        h('div', { class: 'buttons' }, create),
      ),
    ],
    focus: create,
  });
  return until((settle) => create.addEventListener('click', () => settle()));
}
