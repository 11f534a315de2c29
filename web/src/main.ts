// The browser edition's pass driver: the desktop's chain of screens, one
// after the other, around one pass of the core. Every end of a pass returns
// to the main screen.

import type { CreateMirevoCore, DraftInfo, MirevoCore, Pass } from './core-api';
import { ask, inform } from './boxes';
import { DraftKeeper, type StoredDraft, freeDrafts, removeDraft, setAside } from './drafts';
import { showNotice, clearNotice } from './notice';
import { mainScreenShown, registerWorker, whenIdle } from './offline';
import { common, drafts as draftTexts, kBoxTitle, opening, select } from './texts';
import { resumeScreen } from './screens/resume';
import { type AnswerState, answerScreen } from './screens/answer';
import { type DesignChoice, desinScreen } from './screens/desin';
import { filemirevoScreen } from './screens/filemirevo';
import { lastScreen } from './screens/last';
import { type Genre, type Imports, type SetTitle, selectScreen } from './screens/select';
import { importedSets, keepSet, listTitle, removeSet } from './sets';
import { startScreen } from './screens/start';
import { warScreen } from './screens/war';

// The core sits beside this script; the page preloads it. core-full, which
// reads pages too, is fetched only when a page is opened.
async function loadCore(file = './core.js'): Promise<MirevoCore> {
  const address = new URL(file, import.meta.url).href;
  const module = (await import(address)) as { default: CreateMirevoCore };
  return module.default();
}

let fullCore: Promise<MirevoCore> | null = null;
function loadFullCore(): Promise<MirevoCore> {
  fullCore ??= loadCore('./core-full.js').catch((error: unknown) => {
    fullCore = null;
    throw error;
  });
  return fullCore;
}

interface Site {
  core: MirevoCore;
  catalogue: Genre[];
  designs: string[];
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
  if (set.imported) {
    const kept = (await importedSets()).find((record) => record.title === set.title);
    return kept ? kept.file : core.cannotOpenMessage();
  }
  try {
    const response = await fetch(new URL(set.file, document.baseURI), { cache: 'no-cache' });
    if (response.ok) return new Uint8Array(await response.arrayBuffer());
    return `${core.cannotOpenMessage()}\n${set.file} (HTTP ${response.status})`;
  } catch (error) {
    return `${core.cannotOpenMessage()}\n${set.file} (${String(error)})`;
  }
}

function loadSet(pass: Pass, set: SetTitle, bytes: Uint8Array): string {
  return set.imported ? pass.loadImportedSet(set.title, bytes) : pass.loadSet(set.title, bytes);
}

// Importing a question list: the full core makes the set file (or names the
// line it refuses, as mirevo-page --import does); the set is kept here.
function imports(): Imports {
  return {
    list: async () => (await importedSets()).map((record) => ({ title: record.title, file: '', imported: true })),
    importFile: async (file) => {
      let made: { file: Uint8Array; error: string };
      try {
        made = (await loadFullCore()).importSet!(new Uint8Array(await file.arrayBuffer()));
      } catch (error) {
        made = { file: new Uint8Array(), error: errorName(error) };
      }
      if (made.error) {
        await inform(select.cannotImport(file.name, made.error), true);
        return null;
      }
      const title = listTitle(file.name);
      const known = (await importedSets()).some((record) => record.title === title);
      if (known && !(await ask(select.replace(title), kBoxTitle, true))) return null;
      try {
        await keepSet(title, made.file);
      } catch (error) {
        await inform(`${select.cannotKeep}\n${errorName(error)}`, true);
        return null;
      }
      return title;
    },
    remove: async (title) => {
      if (!(await ask(select.removeQuestion(title), kBoxTitle, true))) return false;
      try {
        await removeSet(title);
        return true;
      } catch (error) {
        await inform(`${select.cannotKeep}\n${errorName(error)}`, true);
        return false;
      }
    },
  };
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
    const set = await selectScreen(catalogue, imports());
    if (!set) return false;
    const bytes = await fetchSet(core, set);
    const message = typeof bytes === 'string' ? bytes : loadSet(pass, set, bytes);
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
  const mine = new Set((await importedSets()).map((record) => record.title));
  for (const stored of await freeDrafts()) {
    const info = core.draftInfo(stored.bytes);
    // A set the user imported is no title of the catalogue, but names no file either.
    if (info.problem === 'bad_title' && mine.has(info.title)) info.problem = '';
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

// The page's name as the download takes it: without .html, which the file
// name screen adds.
function pageName(fileName: string): string {
  return fileName.replace(/\.html?$/i, '');
}

// Reads a written page into a pass of the full core, as the desktop's 開く…
// does: a page that cannot be read is reported, one changed by hand is
// taken only when the user agrees to lose the change. Null when not taken.
async function openPage(bytes: Uint8Array, fileName: string, state: PassState): Promise<Pass | null> {
  let pass: Pass;
  try {
    pass = (await loadFullCore()).newPass();
  } catch (error) {
    await inform(`${common.coreFailed}\n${String(error)}`, true);
    return null;
  }
  const opened = pass.openPage!(bytes, fileName);
  if (opened.message) {
    pass.delete();
    await inform(opening.cannotOpen(fileName, opened.message), true);
    return null;
  }
  if (opened.changedLine && !(await ask(opening.handChanged(opened.changedLine, opened.changedText), kBoxTitle, true))) {
    pass.delete();
    return null;
  }
  state.qNo = 1;
  state.design = opened.design ?? '';
  state.modern = opened.modern ?? false;
  state.noindex = opened.noindex ?? false;
  state.fileName = pageName(fileName);
  return pass;
}

// Goes on from a draft: its set read afresh (or, for an edit pass, its page
// read again), its answers, design and edition, at its question. Null when
// the set or page cannot be had (the draft then waits for a later try).
async function resumeDraft(site: Site, draft: Usable, state: PassState): Promise<Pass | null> {
  let pass: Pass | null;
  let title = draft.info.title;
  if (draft.info.page) {
    if (!draft.stored.page) return null;
    pass = await openPage(draft.stored.page, draft.info.page, state);
    title = draftTexts.editTitle(draft.info.page);
    if (!pass) return null;
  } else {
    const set =
      site.catalogue.flatMap((g) => g.titles).find((t) => t.title === draft.info.title) ??
      (await imports().list()).find((t) => t.title === draft.info.title);
    if (!set) return null;
    const bytes = await fetchSet(site.core, set);
    pass = site.core.newPass();
    const message = typeof bytes === 'string' ? bytes : loadSet(pass, set, bytes);
    if (message) {
      pass.delete();
      await inform(message, true);
      return null;
    }
    state.set = set;
  }
  const resumed = pass.resumeDraft(draft.stored.bytes);
  if (resumed.question === 0) {
    pass.delete();
    return null;
  }
  state.qNo = resumed.question;
  state.design = resumed.design;
  state.modern = resumed.modern;
  state.noindex = resumed.noindex;
  if (resumed.setChanged && !draft.info.page) await inform(draftTexts.setChanged(title));
  return pass;
}

// The questions, the design, the file name and the written page: the rest
// of every pass, its draft saved as it goes.
async function answerAndWrite(pass: Pass, state: PassState, keeper: DraftKeeper, designs: string[]): Promise<void> {
  const saveDraft = () => {
    const started = performance.now();
    const draft = pass.draft(state.qNo);
    performance.measure('mirevo:draft-encode', { start: started });
    keeper.save(draft);
  };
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
  // The pictures are drawn with core-full, which the first screen does without:
  // the pass's own when it is there already, else the written page read back.
  const drawing: { pass: Pass | null } = { pass: null };
  const picturePass = async (): Promise<Pass> => {
    if (pass.pictures) return pass;
    if (!drawing.pass) {
      const full = (await loadFullCore()).newPass();
      const opened = full.openPage!(page.bytes, page.fileName);
      if (opened.message !== '') {
        full.delete();
        throw new Error(opened.message);
      }
      drawing.pass = full;
    }
    return drawing.pass;
  };
  await lastScreen(page, state.modern, {
    question: (n) => pass.question(n),
    answered: (n) => pass.answer(n) !== '',
    text: (markdown, questions) => pass.shareText(markdown, questions),
    pictures: async (questions, measure) => (await picturePass()).pictures!(questions, measure),
  });
  drawing.pass?.delete();
}

const onSaveFailure = (error: unknown) => showNotice(`${draftTexts.notSaved}\n${errorName(error)}`);

async function runPass(site: Site): Promise<void> {
  const offered = await offerDrafts(site.core, onSaveFailure);
  if (offered.kind === 'cancel') return;
  const state = newPassState(rememberedEdition());
  let pass: Pass | null = null;
  let keeper: DraftKeeper | null = null;
  try {
    if (offered.kind === 'resume') {
      pass = await resumeDraft(site, offered.draft, state);
      if (pass) keeper = offered.keeper;
      else offered.keeper.letGo();
    }
    if (!pass) {
      pass = site.core.newPass();
      Object.assign(state, newPassState(rememberedEdition()));
      if (!(await chooseSet(site.core, pass, site.catalogue, state))) return;
    }
    keeper ??= await DraftKeeper.create(onSaveFailure);
    await answerAndWrite(pass, state, keeper, site.designs);
  } finally {
    keeper?.letGo();
    clearNotice();
    pass?.delete();
  }
}

// A pass that edits a written page, from question 1.
async function runEditPass(site: Site, file: File): Promise<void> {
  const state = newPassState(rememberedEdition());
  let bytes: Uint8Array;
  try {
    bytes = new Uint8Array(await file.arrayBuffer());
  } catch (error) {
    await inform(opening.cannotOpen(file.name, errorName(error)), true);
    return;
  }
  const pass = await openPage(bytes, file.name, state);
  if (!pass) return;
  const keeper = await DraftKeeper.create(onSaveFailure);
  keeper.page = bytes;
  try {
    await answerAndWrite(pass, state, keeper, site.designs);
  } finally {
    keeper.letGo();
    clearNotice();
    pass.delete();
  }
}

function errorName(error: unknown): string {
  if (error instanceof DOMException) return `${error.name}: ${error.message}`;
  return String(error);
}

// index.html holds the main screen as startScreen shows it, its buttons
// disabled, so that it is painted at once and nothing moves when the script
// takes over. It is not marked aria-busy: browsers leave busy content out of
// their paint timings.
async function main(): Promise<void> {
  const corePromise = loadCore();
  // From here 作成 answers at once; the size budget measures up to this point.
  corePromise.then(
    () => {
      document.body.dataset.core = 'ready';
      // For the size budget: what was fetched up to here.
      performance.mark('mirevo:usable');
      whenIdle(registerWorker);
    },
    () => (document.body.dataset.core = 'failed'),
  );
  for (;;) {
    mainScreenShown(true);
    const chosen = await startScreen();
    mainScreenShown(false);
    let core: MirevoCore;
    try {
      core = await corePromise;
    } catch (error) {
      await inform(`${common.coreFailed}\n${String(error)}`, true);
      continue;
    }
    const site: Site = {
      core,
      catalogue: JSON.parse(core.catalogue()) as Genre[],
      designs: (JSON.parse(core.designs()) as { name: string }[]).map((d) => d.name),
    };
    if (chosen.kind === 'open') await runEditPass(site, chosen.file);
    else await runPass(site);
  }
}

void main();
