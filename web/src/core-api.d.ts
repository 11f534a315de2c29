// The core compiled to WebAssembly (web/core/*.cpp, embind), built by
// `make web-core` as build-wasm/web/core.js (+ core.wasm): an ES module whose
// default export is createMirevoCore. core-full.js (+ .wasm) is the same with
// the page reader (Pass.openPage) and the list import (importSet), loaded
// only to open a page or import a list. The site calls it for every page byte
// and every text the core holds.
export interface MirevoCore {
  /** JSON: [{genre, titles: [{title, file}]}]; file = path of the sample set
   *  relative to the site root, e.g. "q_mat/<title>.txt". */
  catalogue(): string;
  /** JSON: [{name}] the twelve design names in the design screen's order. */
  designs(): string;
  /** One wizard pass (holds the wizard record in wasm memory, Shift-JIS inside). */
  newPass(): Pass;
  /** The desktop's message for a set whose file cannot be had (for a failed fetch). */
  cannotOpenMessage(): string;
  /** What a stored draft (the desktop's draft format) holds, for the list of drafts. */
  draftInfo(bytes: Uint8Array): DraftInfo;
  /** Only in core-full.js: a question list made into a set file, as
   *  mirevo-page --import makes it: the file's bytes, or (file empty) the
   *  error naming the list's line. */
  importSet?(list: Uint8Array): ImportedSet;
}

export interface ImportedSet {
  file: Uint8Array;
  error: string;
}

export interface DraftInfo {
  /** "" when the draft can be gone on with; else why not: "not_a_draft" (a
   *  foreign or torn record), "newer_version", "damaged", "bad_title". */
  problem: string;
  /** The set's title. */
  title: string;
  /** The file name of the page an edit pass edits, or "". */
  page: string;
  /** The question reached, 1..100. */
  question: number;
}

export interface Resumed {
  /** The question to go on at, or 0 when the bytes are no sound draft. */
  question: number;
  /** The set differs from the one the draft's answers were given to. */
  setChanged: boolean;
  /** The draft's design ("" when none yet) and edition. */
  design: string;
  modern: boolean;
  noindex: boolean;
}

/** The modern page's owner: each "" when not given. */
export interface Profile {
  name: string;
  /** One line about the owner. */
  bio: string;
  /** Where the page will live: its canonical address and og:url. */
  url: string;
}

export interface OpenedPage {
  /** "" when read, else the desktop's message. */
  message: string;
  /** A page changed by hand after it was written: its first line that
   *  differs (0 and "" when none). */
  changedLine: number;
  changedText: string;
  /** Of a page read. */
  title?: string;
  design?: string;
  modern?: boolean;
  noindex?: boolean;
  classicUtf8?: boolean;
}

export interface Pass {
  /** "" when read, else the message to show (the desktop's text). */
  loadSet(title: string, bytes: Uint8Array): string;
  /** loadSet for a set the user imported (importSet), under its own title. */
  loadImportedSet(title: string, bytes: Uint8Array): string;
  /** For the notice screen, UTF-8. */
  providerName(): string;
  /** The provider address when safe to open (http/https), else "". */
  providerLink(): string;
  /** Question lines the set held (0..100): a set of none reads, but its page
   *  has no questions, as the desktop's notice screen warns. */
  questionCount(): number;
  /** 1..100 as shown on the answer screen. */
  question(n: number): string;
  answer(n: number): string;
  /** Stores the answer (line breaks as typed), returns bytes stored. */
  setAnswer(n: number, text: string): number;
  /** Shift-JIS bytes the text takes (the 999-byte limit counts these). */
  answerBytes(text: string): number;
  /** The longest beginning within 999 bytes, cut at a character boundary. */
  fitAnswer(text: string): string;
  setDesign(name: string): boolean;
  setEdition(modern: boolean): void;
  setNoindex(noindex: boolean): void;
  /** The classic page in UTF-8 (mirevo-page --encoding utf-8) instead of Shift-JIS. */
  setClassicUtf8(utf8: boolean): void;
  /** Keeps the modern page's owner name, bio and address as typed; "" when
   *  the modern page may carry them, else the desktop's message (the address
   *  is no http:// or https:// one). */
  setProfile(name: string, bio: string, url: string): string;
  /** The profile the pass holds (from a draft or an opened page too). */
  profile(): Profile;
  /** The page's exact bytes (classic Shift-JIS, or modern UTF-8); empty
   *  while no design is set. */
  render(): Uint8Array;
  /** The user's own page in that design/edition, as the desktop's
   *  design-screen previews. */
  preview(design: string, modern: boolean): Uint8Array;
  /** The pass's draft in the desktop's draft format, at question `question`. */
  draft(question: number): Uint8Array;
  /** Goes on from a draft of this pass's set (read first with loadSet) or
   *  page (read first with openPage). */
  resumeDraft(bytes: Uint8Array): Resumed;
  /** The answers to `questions` (1..100 in the order given; [] for all) as
   *  text to paste (mirevo-page --format text), or Markdown. */
  shareText(markdown: boolean, questions: number[]): string;
  /** Only in core-full.js: the answers to `questions` ([] for all) as pictures: JSON of a
   *  PictureData. The core wraps the texts and plans the pictures; it asks
   *  `measure` for the width of pieces of text (each once) in the pictures'
   *  font at `pixels` size, bold or not. */
  pictures?(questions: number[], measure: (text: string, pixels: number, bold: boolean) => number): string;
  /** Only in core-full.js: reads a written page into the pass, for an edit
   *  pass at question 1 that writes `fileName`. */
  openPage?(bytes: Uint8Array, fileName: string): OpenedPage;
  /** Frees the wasm object. */
  delete(): void;
}

/** The answers as pictures (Pass.pictures): the design's colours ("#rrggbb")
 *  and the core's layout. */
export interface PictureData {
  colours: Record<
    | 'pageBack' | 'pageText' | 'titleBack' | 'titleText' | 'questionBack' | 'questionText'
    | 'numberBack' | 'numberText' | 'labelBack' | 'labelText' | 'answerBack' | 'answerText'
    | 'link' | 'accent' | 'rule' | 'mark',
    string
  >;
  layout: PictureLayout;
}

export interface PictureEdge {
  stroke: 'none' | 'solid' | 'double' | 'dotted';
  width: number;
  ink: 'accent' | 'rule';
}

export interface PictureBoxLook {
  left: PictureEdge;
  right: PictureEdge;
  bottom: PictureEdge;
  padX: number;
  padY: number;
}

/** A text wrapped into lines (each as it is drawn, the spaces it breaks at
 *  kept at its end), all of one pitch. */
export interface PictureText {
  pitch: number;
  widest: number;
  lines: string[];
}

/** A question with its answer on one picture: lines [first, count] of each. */
export interface PicturePiece {
  question: number;
  questionLines: [number, number];
  answerLines: [number, number];
  top: number;
  height: number;
  questionHeight: number;
  answerHeight: number;
}

export interface PictureSheet {
  title: boolean;
  credit: boolean;
  creditTop: number;
  height: number;
  pieces: PicturePiece[];
}

export interface PictureLayout {
  family: 'table' | 'framed' | 'star' | 'rule';
  width: number;
  side: number;
  top: number;
  contentWidth: number;
  footBottom: number;
  bannerBorder: number;
  titlePadX: number;
  titlePadY: number;
  titleHeight: number;
  /** The star's width before a question, with its space. */
  mark: number;
  titleAlign: 'left' | 'centre' | 'right';
  look: {
    title: 'row' | 'plain' | 'banner';
    question: PictureBoxLook;
    answer: PictureBoxLook;
    cellWidth: number;
    hairline: number;
    itemGap: number;
    star: number;
    boxLeft: number;
    boxWidth: number;
    frameTop: number;
    frameBottom: number;
  };
  /** title, question, answer, credit, small. */
  styles: { pixels: number; bold: boolean; pitch: number }[];
  title: PictureText;
  provider: PictureText;
  address: PictureText;
  items: { number: number; question: PictureText; answer: PictureText }[];
  sheets: PictureSheet[];
}

export type CreateMirevoCore = (options?: Record<string, unknown>) => Promise<MirevoCore>;
declare const createMirevoCore: CreateMirevoCore;
export default createMirevoCore;
