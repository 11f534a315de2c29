// The provider notice: the link to the set's provider, then 規約を読んだ.

import type { Pass } from '../core-api';
import { button, h, until } from '../dom';
import { heading, isEscape, show } from '../screen';
import { common, war } from '../texts';

function providerLink(pass: Pass): HTMLElement {
  const address = pass.providerLink();
  const tip = pass.providerName() || war.linkTip;
  // An address that is not safe to open reads as plain text, as on the desktop.
  if (!address) return h('span', { class: 'provider', title: tip }, war.link);
  return h(
    'a',
    { class: 'provider', href: address, title: tip, target: '_blank', rel: 'noopener noreferrer' },
    war.link,
  );
}

// True when the user goes on to the questions.
export function warScreen(pass: Pass): Promise<boolean> {
  const confirm = button(war.confirm, { class: 'default' });
  const cancel = button(common.cancel);
  return until((settle) => {
    confirm.addEventListener('click', () => settle(true));
    cancel.addEventListener('click', () => settle(false));
    show({
      name: 'war',
      heading: heading(war.heading),
      body: [
        h('p', {}, war.lead),
        h('p', { class: 'link-line' }, providerLink(pass)),
        h('p', { class: 'terms' }, war.terms),
        pass.questionCount() > 0 ? null : h('p', { class: 'note' }, war.noQuestions),
        h('div', { class: 'buttons' }, confirm, cancel),
      ],
      focus: confirm,
      onKey: (event) => {
        if (isEscape(event)) settle(false);
      },
    });
  });
}
