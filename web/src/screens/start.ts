// The main screen: where every pass starts and ends. 作成 asks for a new
// pass; 開く… (or a page dropped on the site) for a pass that edits a page
// written before.

import { button, h, until } from '../dom';
import { heading, show } from '../screen';
import { kAppName, start } from '../texts';

export type StartChoice = { kind: 'create' } | { kind: 'open'; file: File };

// The one file a drop brings, or null.
function droppedFile(event: DragEvent): File | null {
  const files = event.dataTransfer?.files;
  return files && files.length === 1 ? files[0]! : null;
}

export function startScreen(): Promise<StartChoice> {
  const create = button(start.create, { class: 'default' });
  const open = button(start.open, { title: start.openTip });
  const chooser = h('input', { type: 'file', accept: '.html,.htm,text/html', hidden: true, tabindex: -1 });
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
        h('div', { class: 'buttons' }, create, open),
        chooser,
      ),
    ],
    focus: create,
  });
  return until<StartChoice>((settle) => {
    const over = (event: DragEvent) => {
      if (!event.dataTransfer?.types.includes('Files')) return;
      event.preventDefault();
      event.dataTransfer.dropEffect = 'copy';
    };
    const drop = (event: DragEvent) => {
      event.preventDefault();
      const file = droppedFile(event);
      if (file) finish({ kind: 'open', file });
    };
    const finish = (choice: StartChoice) => {
      document.removeEventListener('dragover', over);
      document.removeEventListener('drop', drop);
      settle(choice);
    };
    document.addEventListener('dragover', over);
    document.addEventListener('drop', drop);
    create.addEventListener('click', () => finish({ kind: 'create' }));
    open.addEventListener('click', () => chooser.click());
    chooser.addEventListener('change', () => {
      const file = chooser.files?.[0];
      if (file) finish({ kind: 'open', file });
    });
  });
}
