// The browser edition's pass driver: the desktop's chain of screens, one
// after the other, around one pass of the core. Every end of a pass returns
// to the main screen.

import type { CreateMirevoCore, DraftInfo, MirevoCore, Pass } from './core-api';
import { ask, inform } from './boxes';
import { DraftKeeper, type StoredDraft, freeDrafts, removeDraft, setAside } from './drafts';
import { showNotice, clearNotice } from './notice';
import { common, drafts as draftTexts } from './texts';
import { resumeScreen } from './screens/resume';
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

// A draft that can be gone on with, as the core reads it.
interface Usable {
  stored: StoredDraft;
  info: DraftInfo;
}

function draftTitle(info: DraftInfo): string {
  return info.page ? draftTexts.editTitle(info.page) : info.title;
}

// Reports a draft that cannot be gone on with. One from a newer version
// stays for that version; any other is moved out of the list, never deleted.
async function reportUnusable(draft: StoredDraft, info: DraftInfo): Promise<void> {
  if (info.problem === 'newer_version') {
    await inform(draftTexts.newer, true);
    return;
  }
  await setAside(draft).catch(() => undefined);
  await inform(draftTexts.unreadable + (draftTexts.problems[info.problem] ?? ''), true);
}

type Offered = { kind: 'cancel' } | { kind: 'new' } | { kind: 'resume'; keeper: DraftKeeper; draft: Usable };

// Offers to go on from a draft that no live tab holds: the one box for a
// single draft, the list for several. Declining keeps them all, and so does
// cancelling, which ends the pass before it starts.
async function offerDrafts(core: MirevoCore, onFailure: (error: unknown) => void): Promise<Offered> {
  const usable: Usable[] = [];
  for (const stored of await freeDrafts()) {
    const info = core.draftInfo(stored.bytes);
    if (info.problem) await reportUnusable(stored, info);
    else usable.push({ stored, info });
  }
  if (usable.length === 0) return { kind: 'new' };
  let index = 0;
  if (usable.length === 1) {
    const { info } = usable[0]!;
    if (!(await ask(draftTexts.offerOne(draftTitle(info), info.question)))) return { kind: 'new' };
  } else {
    const rows = usable.map(({ stored, info }) => ({ title: draftTitle(info), question: info.question, saved: stored.saved }));
    const chosen = await resumeScreen(rows, async (row) => {
      const keeper = await DraftKeeper.take(usable[row]!.stored, onFailure);
      if (!keeper) {
        await inform(draftTexts.cannotRemove, true);
        return false;
      }
      try {
        await removeDraft(keeper.id);
        return true;
      } catch (error) {
        await inform(`${draftTexts.cannotRemove}${String(error)}`, true);
        return false;
      } finally {
        keeper.letGo();
      }
    });
    if (chosen.kind !== 'resume') return chosen;
    index = chosen.index;
  }
  const draft = usable[index]!;
  const keeper = await DraftKeeper.take(draft.stored, onFailure);
  if (!keeper) {
    await inform(draftTexts.takenElsewhere);
    return { kind: 'new' };
  }
  return { kind: 'resume', keeper, draft };
}

// Goes on from a draft: its set read afresh, its answers, design and edition,
// at its question. False when the set cannot be had (the draft then waits
// for a later try).
async function resumeDraft(core: MirevoCore, pass: Pass, catalogue: Genre[], draft: Usable, state: PassState): Promise<boolean> {
  const set = catalogue.flatMap((g) => g.titles).find((t) => t.title === draft.info.title);
  if (!set) return false;
  const bytes = await fetchSet(core, set);
  const message = typeof bytes === 'string' ? bytes : pass.loadSet(set.title, bytes);
  if (message) {
    await inform(message, true);
    return false;
  }
  const resumed = pass.resumeDraft(draft.stored.bytes);
  if (resumed.question === 0) return false;
  state.set = set;
  state.qNo = resumed.question;
  state.design = resumed.design;
  state.modern = resumed.modern;
  if (resumed.setChanged) await inform(draftTexts.setChanged(set.title));
  return true;
}

async function runPass(core: MirevoCore, catalogue: Genre[], designs: string[]): Promise<void> {
  const onFailure = (error: unknown) => showNotice(`${draftTexts.notSaved}\n${errorName(error)}`);
  const offered = await offerDrafts(core, onFailure);
  if (offered.kind === 'cancel') return;
  const pass = core.newPass();
  const state = newPassState(rememberedEdition());
  let keeper: DraftKeeper | null = null;
  try {
    if (offered.kind === 'resume') {
      if (await resumeDraft(core, pass, catalogue, offered.draft, state)) keeper = offered.keeper;
      else offered.keeper.letGo();
    }
    if (!keeper) {
      if (!(await chooseSet(core, pass, catalogue, state))) return;
      keeper = await DraftKeeper.create(onFailure);
    }
    const saveDraft = () => keeper?.save(pass.draft(state.qNo));
    if (!(await answerScreen(pass, state, saveDraft))) {
      await keeper.discard(); // the user confirmed that the answers go
      return;
    }
    if (!(await desinScreen(pass, designs, state))) {
      await keeper.discard();
      return;
    }
    rememberEdition(state.modern);
    pass.setDesign(state.design);
    pass.setEdition(state.modern);
    pass.setNoindex(state.noindex);
    saveDraft();
    const typed = { name: state.fileName };
    const page = await filemirevoScreen(pass, typed);
    state.fileName = typed.name;
    // The page holds the pass now, or the user threw it away.
    await keeper.discard();
    if (!page) return;
    await lastScreen(page, state.modern);
  } finally {
    keeper?.letGo();
    clearNotice();
    pass.delete();
  }
}

function errorName(error: unknown): string {
  if (error instanceof DOMException) return `${error.name}: ${error.message}`;
  return String(error);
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
