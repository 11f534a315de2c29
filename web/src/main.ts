// The browser edition's pass driver: the desktop's chain of screens, one
// after the other, around one pass of the core. Every end of a pass returns
// to the main screen.

import type { CreateMirevoCore, MirevoCore, Pass } from './core-api';
import { inform } from './boxes';
import { common } from './texts';
import { type AnswerState, answerScreen } from './screens/answer';
import { type DesignChoice, desinScreen } from './screens/desin';
import { filemirevoScreen } from './screens/filemirevo';
import { lastScreen } from './screens/last';
import { type Genre, type SetTitle, selectScreen } from './screens/select';
import { startScreen } from './screens/start';
import { warScreen } from './screens/war';
import { mainElement } from './screen';

// The core sits beside this script; the page preloads it.
async function loadCore(): Promise<MirevoCore> {
  const address = new URL('./core.js', import.meta.url).href;
  const module = (await import(address)) as { default: CreateMirevoCore };
  return module.default();
}

// Everything of a pass outside the core's record: plain data, so that it can
// be kept and restored as it is.
export interface PassState extends AnswerState, DesignChoice {
  set: SetTitle | null;
  fileName: string;
}

function newPassState(edition: { modern: boolean }): PassState {
  return { set: null, qNo: 1, design: '', modern: edition.modern, noindex: false, fileName: '' };
}

const editionKey = 'mirevo-edition';

// The edition last chosen, as the desktop remembers it; classic until then.
function rememberedEdition(): { modern: boolean } {
  try {
    return { modern: localStorage.getItem(editionKey) === 'modern' };
  } catch {
    return { modern: false };
  }
}

function rememberEdition(modern: boolean): void {
  try {
    localStorage.setItem(editionKey, modern ? 'modern' : 'classic');
  } catch {
    // storage switched off: the choice is simply not remembered
  }
}

// The set's bytes, or why they could not be had, under the desktop's message.
async function fetchSet(core: MirevoCore, set: SetTitle): Promise<Uint8Array | string> {
  try {
    const response = await fetch(new URL(set.file, document.baseURI), { cache: 'no-cache' });
    if (response.ok) return new Uint8Array(await response.arrayBuffer());
    return `${core.cannotOpenMessage()}\n${set.file} (HTTP ${response.status})`;
  } catch (error) {
    return `${core.cannotOpenMessage()}\n${set.file} (${String(error)})`;
  }
}

// Set selection until a set is read and its notice accepted; false when the
// user cancels. A set that cannot be read is reported and the selection
// starts again, empty, as on the desktop.
async function chooseSet(
  core: MirevoCore,
  pass: Pass,
  catalogue: Genre[],
  state: PassState,
): Promise<boolean> {
  for (;;) {
    const set = await selectScreen(catalogue);
    if (!set) return false;
    const bytes = await fetchSet(core, set);
    const message = typeof bytes === 'string' ? bytes : pass.loadSet(set.title, bytes);
    if (message) {
      await inform(message, true);
      continue;
    }
    state.set = set;
    return warScreen(pass);
  }
}

async function runPass(core: MirevoCore, catalogue: Genre[], designs: string[]): Promise<void> {
  const pass = core.newPass();
  const state = newPassState(rememberedEdition());
  try {
    if (!(await chooseSet(core, pass, catalogue, state))) return;
    if (!(await answerScreen(pass, state))) return;
    if (!(await desinScreen(pass, designs, state))) return;
    rememberEdition(state.modern);
    pass.setDesign(state.design);
    pass.setEdition(state.modern);
    pass.setNoindex(state.noindex);
    const typed = { name: state.fileName };
    const page = await filemirevoScreen(pass, typed);
    state.fileName = typed.name;
    if (!page) return;
    await lastScreen(page, state.modern);
  } finally {
    pass.delete();
  }
}

async function main(): Promise<void> {
  const corePromise = loadCore();
  // From here 作成 answers at once; the size budget measures up to this point.
  corePromise.then(
    () => (document.body.dataset.core = 'ready'),
    () => (document.body.dataset.core = 'failed'),
  );
  for (;;) {
    await startScreen();
    let core: MirevoCore;
    try {
      core = await corePromise;
    } catch (error) {
      await inform(`${common.coreFailed}\n${String(error)}`, true);
      continue;
    }
    const catalogue = JSON.parse(core.catalogue()) as Genre[];
    const designs = (JSON.parse(core.designs()) as { name: string }[]).map((d) => d.name);
    await runPass(core, catalogue, designs);
  }
}

mainElement().removeAttribute('aria-busy');
void main();
