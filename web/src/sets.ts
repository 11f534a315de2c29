// Question sets the user imported from a question list (the core makes the
// set file, as mirevo-page --import does), kept in IndexedDB under their
// own titles and listed under a genre of their own.

import { database, kSets, request, write } from './drafts';

export interface ImportedSetRecord {
  title: string;
  /** The set file's bytes, as the core made them. */
  file: Uint8Array;
  added: number;
}

export async function importedSets(): Promise<ImportedSetRecord[]> {
  try {
    const db = await database();
    const all = await request(db.transaction(kSets).objectStore(kSets).getAll() as IDBRequest<ImportedSetRecord[]>);
    return all.sort((a, b) => a.added - b.added);
  } catch {
    return [];
  }
}

export async function keepSet(title: string, file: Uint8Array): Promise<void> {
  await write(kSets, (objects) => objects.put({ title, file, added: Date.now() }));
}

export async function removeSet(title: string): Promise<void> {
  await write(kSets, (objects) => objects.delete(title));
}

// A list's title: its file's name without the extension.
export function listTitle(fileName: string): string {
  return fileName.replace(/\.[^.]*$/, '') || fileName;
}
