// The drafts of passes, kept in the browser's IndexedDB in the desktop's
// draft format (the core encodes and checks them), one record per pass.
// A pass owns its draft through a Web Lock named after it, held for as long
// as the pass runs (and released by the browser when the tab goes), so that
// a second tab neither offers nor overwrites it.

const kDatabase = 'mirevo';
const kDrafts = 'drafts';
// Records that could not be read, kept for whoever wants to look into them.
const kAside = 'unreadable';
const kLockPrefix = 'mirevo-draft:';
// Question sets the user imported: { title, file (the set file's bytes), added }.
export const kSets = 'sets';

export interface StoredDraft {
  id: string;
  /** When it was saved, ms since the epoch. */
  saved: number;
  /** The draft, in the desktop's draft format. */
  bytes: Uint8Array;
  /** For an edit pass: the page it edits, whose questions it answers. */
  page?: Uint8Array;
}

export function request<T>(r: IDBRequest<T>): Promise<T> {
  return new Promise((resolve, reject) => {
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });
}

function done(transaction: IDBTransaction): Promise<void> {
  return new Promise((resolve, reject) => {
    transaction.oncomplete = () => resolve();
    transaction.onerror = () => reject(transaction.error);
    transaction.onabort = () => reject(transaction.error ?? new DOMException('aborted', 'AbortError'));
  });
}

let opened: Promise<IDBDatabase> | null = null;

export function database(): Promise<IDBDatabase> {
  opened ??= new Promise<IDBDatabase>((resolve, reject) => {
    const open = indexedDB.open(kDatabase, 2);
    open.onupgradeneeded = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains(kDrafts)) db.createObjectStore(kDrafts, { keyPath: 'id' });
      if (!db.objectStoreNames.contains(kAside)) db.createObjectStore(kAside, { keyPath: 'id' });
      if (!db.objectStoreNames.contains(kSets)) db.createObjectStore(kSets, { keyPath: 'title' });
    };
    open.onsuccess = () => resolve(open.result);
    open.onerror = () => reject(open.error);
    open.onblocked = () => reject(new DOMException('blocked', 'InvalidStateError'));
  }).catch((error: unknown) => {
    opened = null; // the next call tries again
    throw error;
  });
  return opened;
}

export async function write(store: string, change: (objects: IDBObjectStore) => void): Promise<void> {
  const db = await database();
  const transaction = db.transaction(store, 'readwrite');
  const finished = done(transaction);
  try {
    change(transaction.objectStore(store));
  } catch (error) {
    transaction.abort();
    finished.catch(() => undefined);
    throw error;
  }
  await finished;
}

async function heldLocks(): Promise<Set<string>> {
  if (!navigator.locks) return new Set();
  const state = await navigator.locks.query();
  return new Set((state.held ?? []).map((lock) => lock.name ?? ''));
}

/** The drafts that no live tab holds, newest first. Storage that cannot be
 *  opened has none. */
export async function freeDrafts(): Promise<StoredDraft[]> {
  let all: StoredDraft[];
  try {
    const db = await database();
    all = await request(db.transaction(kDrafts).objectStore(kDrafts).getAll() as IDBRequest<StoredDraft[]>);
  } catch {
    return [];
  }
  const held = await heldLocks();
  return all.filter((d) => !held.has(kLockPrefix + d.id)).sort((a, b) => b.saved - a.saved);
}

/** Moves a draft that cannot be read out of the list, keeping its bytes. */
export async function setAside(draft: StoredDraft): Promise<void> {
  await write(kAside, (objects) => objects.put({ ...draft, id: `${draft.id}-${Date.now()}` }));
  await write(kDrafts, (objects) => objects.delete(draft.id));
}

export async function removeDraft(id: string): Promise<void> {
  await write(kDrafts, (objects) => objects.delete(id));
}

// Holds the lock named `name` until release() is called; null when another
// tab holds it.
async function hold(name: string): Promise<{ release: () => void } | null> {
  if (!navigator.locks) return { release: () => undefined };
  let release = () => undefined as void;
  const kept = new Promise<void>((resolve) => (release = resolve));
  const got = await new Promise<boolean>((answer) => {
    void navigator.locks.request(name, { ifAvailable: true }, (lock) => {
      answer(lock !== null);
      return lock ? kept : undefined;
    });
  });
  return got ? { release } : null;
}

let persistenceAsked = false;

/** The draft of one pass. Saves go off the typing path and in order, the
 *  newest winning; a failed save keeps the earlier draft and is told once. */
export class DraftKeeper {
  private lock: { release: () => void } | null = null;
  private pending: Uint8Array | null = null;
  private running: Promise<void> | null = null;
  private ended = false;
  private warned = false;
  page: Uint8Array | undefined;

  private constructor(
    readonly id: string,
    private readonly onFailure: (error: unknown) => void,
  ) {}

  /** A new draft for a new pass, held, not yet saved. */
  static async create(onFailure: (error: unknown) => void): Promise<DraftKeeper> {
    const keeper = new DraftKeeper(newDraftId(), onFailure);
    keeper.lock = await hold(kLockPrefix + keeper.id);
    return keeper;
  }

  /** Takes a free draft for this pass; null when another tab took it first. */
  static async take(draft: StoredDraft, onFailure: (error: unknown) => void): Promise<DraftKeeper | null> {
    const lock = await hold(kLockPrefix + draft.id);
    if (!lock) return null;
    const keeper = new DraftKeeper(draft.id, onFailure);
    keeper.lock = lock;
    keeper.page = draft.page;
    return keeper;
  }

  /** Saves `bytes` soon; never waits. */
  save(bytes: Uint8Array): void {
    if (this.ended) return;
    this.pending = bytes;
    this.running ??= this.run();
  }

  /** Resolves once every draft handed in is saved (or failed). */
  async idle(): Promise<void> {
    while (this.running) await this.running;
  }

  private async run(): Promise<void> {
    while (this.pending && !this.ended) {
      const bytes = this.pending;
      this.pending = null;
      const record: StoredDraft = { id: this.id, saved: Date.now(), bytes };
      if (this.page) record.page = this.page;
      const started = performance.now();
      try {
        await write(kDrafts, (objects) => objects.put(record));
        // For the benchmark: how long a save took, and how large the draft was.
        performance.measure('mirevo:draft-save', { start: started, detail: { bytes: bytes.length } });
        if (!persistenceAsked) {
          persistenceAsked = true;
          void navigator.storage?.persist?.().catch(() => false);
        }
      } catch (error) {
        if (!this.warned) {
          this.warned = true;
          this.onFailure(error);
        }
      }
    }
    this.running = null;
  }

  /** The pass goes on without its draft, which stays for a later pass. */
  letGo(): void {
    this.ended = true;
    this.pending = null;
    this.lock?.release();
    this.lock = null;
  }

  /** The pass is over: what waits is dropped and the draft removed. */
  async discard(): Promise<void> {
    this.ended = true;
    this.pending = null;
    await this.idle();
    try {
      await removeDraft(this.id);
    } catch {
      // it may be offered again; the page is written or given up all the same
    }
    this.lock?.release();
    this.lock = null;
  }
}

function newDraftId(): string {
  const random = crypto.getRandomValues(new Uint32Array(2));
  return `${Date.now().toString(36)}-${random[0]!.toString(36)}${random[1]!.toString(36)}`;
}
