// Design selection: the twelve designs, the user's own page in the chosen
// one (in a frame that runs no script), the page's edition and, for the
// modern edition, 検索エンジンに載せない and the page's owner: a name, a line
// about them and the address where the page will live.

import type { Pass, Profile } from '../core-api';
import { confirmQuit, inform } from '../boxes';
import { button, h, newId, until } from '../dom';
import { pageBlob } from '../page';
import { heading, isEscape, show } from '../screen';
import { common, desin } from '../texts';

export interface DesignChoice {
  design: string;
  modern: boolean;
  noindex: boolean;
}

function radio(name: string, value: string, label: string, checked: boolean) {
  const input = h('input', { type: 'radio', name, value, checked });
  return { input, row: h('label', { class: 'choice' }, input, h('span', {}, label)) };
}

// The owner's three fields, filled from the pass (a draft's or an opened
// page's), each with its label. The address's message shows beside it.
function profileFields(pass: Pass) {
  const held = pass.profile();
  const inputs = {} as Record<keyof Profile, HTMLInputElement>;
  const errorId = newId('profile-error');
  const error = h('p', { id: errorId, class: 'field-error', hidden: true });
  const rows = desin.profile.map(({ key, label, placeholder, max }) => {
    const id = newId(key);
    const isUrl = key === 'url';
    inputs[key] = h('input', {
      id,
      type: 'text',
      value: held[key],
      placeholder,
      maxlength: max,
      autocomplete: isUrl ? 'url' : key === 'name' ? 'nickname' : 'off',
      inputmode: isUrl ? 'url' : null,
      autocapitalize: isUrl ? 'off' : null,
      spellcheck: isUrl ? 'false' : null,
    });
    return h('div', { class: 'field' }, h('label', { for: id }, label), inputs[key], isUrl ? error : null);
  });
  const box = h('div', { class: 'profile-fields' }, ...rows);
  const clearError = () => {
    error.hidden = true;
    error.textContent = '';
    inputs.url.removeAttribute('aria-invalid');
    inputs.url.removeAttribute('aria-describedby');
  };
  inputs.url.addEventListener('input', clearError);
  return {
    box,
    inputs: Object.values(inputs),
    // Hands the typed profile to the pass: "" or the core's message.
    store: () =>
      pass.setProfile(inputs.name.value.trim(), inputs.bio.value.trim(), inputs.url.value.trim()),
    showError: (message: string) => {
      error.textContent = message;
      error.hidden = false;
      inputs.url.setAttribute('aria-invalid', 'true');
      inputs.url.setAttribute('aria-describedby', errorId);
      inputs.url.focus();
      inputs.url.select();
    },
    clearError,
  };
}

// True when the user confirms a design; `choice` then holds it.
export function desinScreen(
  pass: Pass,
  designNames: string[],
  choice: DesignChoice,
): Promise<boolean> {
  const group = newId('designs');
  const designs = designNames.map((name) => radio(group, name, name, name === choice.design));
  const editionGroup = newId('edition');
  const modern = radio(editionGroup, 'modern', desin.modern, choice.modern);
  const classic = radio(editionGroup, 'classic', desin.classic, !choice.modern);
  const noindex = h('input', { type: 'checkbox', checked: choice.noindex && choice.modern });
  const noindexRow = h('label', { class: 'choice sub' }, noindex, h('span', {}, desin.noindex));
  const profile = profileFields(pass);
  const frame = h('iframe', { sandbox: '', class: 'preview', hidden: true });
  let previewUrl = '';

  const chosenDesign = () => designs.find((d) => d.input.checked)?.input.value ?? '';
  const showPreview = () => {
    const design = chosenDesign();
    if (previewUrl) URL.revokeObjectURL(previewUrl);
    previewUrl = '';
    frame.hidden = design === '';
    if (!design) return;
    const isModern = modern.input.checked;
    previewUrl = URL.createObjectURL(pageBlob(pass.preview(design, isModern), isModern));
    frame.title = desin.preview(design);
    frame.src = previewUrl;
  };
  const editionChanged = () => {
    // The classic page has no such choice: its box is off.
    noindex.disabled = !modern.input.checked;
    if (!modern.input.checked) noindex.checked = false;
    // Nor an owner: the fields go, what they hold stays for the modern one.
    profile.box.hidden = !modern.input.checked;
    if (!modern.input.checked) profile.clearError();
    showPreview();
  };
  for (const d of designs) d.input.addEventListener('change', showPreview);
  // The preview follows a field once it is done with, not at every key.
  for (const input of profile.inputs) {
    input.addEventListener('change', () => {
      profile.store();
      showPreview();
    });
  }
  for (const e of [modern, classic]) e.input.addEventListener('change', editionChanged);
  noindex.disabled = !choice.modern;

  const confirm = button(desin.confirm, { type: 'submit', class: 'default' });
  const cancel = button(common.cancel);
  const form = h(
    'form',
    {},
    h(
      'fieldset',
      { class: 'designs' },
      h('legend', {}, desin.designs),
      ...designs.map((d) => d.row),
    ),
    h(
      'fieldset',
      { class: 'edition' },
      h('legend', {}, desin.edition),
      modern.row,
      noindexRow,
      profile.box,
      classic.row,
    ),
    h('div', { class: 'buttons' }, confirm, cancel),
    frame,
    h('p', { class: 'credit' }, desin.credit, h('br'), desin.creditName),
  );

  return until((settle) => {
    const finish = (value: boolean) => {
      if (previewUrl) URL.revokeObjectURL(previewUrl);
      settle(value);
    };
    const askCancel = async () => {
      if (await confirmQuit()) finish(false);
    };
    form.addEventListener('submit', async (event) => {
      event.preventDefault();
      const design = chosenDesign();
      if (!design) {
        await inform(desin.noDesign);
        designs[0]?.input.focus();
        return;
      }
      const problem = profile.store();
      if (problem && modern.input.checked) {
        profile.showError(problem);
        return;
      }
      choice.design = design;
      choice.modern = modern.input.checked;
      choice.noindex = choice.modern && noindex.checked;
      finish(true);
    });
    cancel.addEventListener('click', askCancel);
    show({
      name: 'desin',
      heading: heading(desin.heading),
      body: [form],
      focus: designs.find((d) => d.input.checked)?.input ?? designs[0]?.input,
      onKey: (event) => {
        if (isEscape(event)) {
          event.preventDefault();
          void askCancel();
        }
      },
    });
    editionChanged();
  });
}
