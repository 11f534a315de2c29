// The record a modern page must embed, computed from the inputs the page was
// written from (the set file's Shift-JIS bytes and the UTF-8 answers file) by
// the reading rules of the set files and of mirevo-page's --answers, without
// the program's code:
// - set file: CR LF reads as LF, a lone LF ends a line, 0x1A ends the file;
//   line 1 is the provider's name, line 2 the address (99 bytes kept each),
//   then the questions (999 bytes kept each). A line keeps its "\n" when the
//   line with it still fits, as the record stores it; a cut falls on a
//   Shift-JIS character boundary.
// - answers: one line per answer, a CR before the LF dropped; converted to
//   Shift-JIS, a character it cannot hold written as "&#N;", and at most 999
//   bytes kept, a character or reference whole or not at all.
//
// Usage as a program:
//   node expected_record.mjs OUT.json ANSWERS_FILE PAGE|SET_FILE|TITLE|DESIGN|NOINDEX ...
// writes the expectations that check_pages.mjs reads.

import { readFileSync, writeFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

const kProviderKeep = 99;
const kQuestionKeep = 999;
const kAnswerKeep = 999;
const kQuestionCount = 100;

const isLeadByte = (b) => (b >= 0x81 && b <= 0x9f) || (b >= 0xe0 && b <= 0xfc);

// The longest beginning of `bytes` of at most `max` bytes ending on a
// character boundary.
function cutSjis(bytes, max) {
    let pos = 0;
    while (pos < bytes.length) {
        const width = isLeadByte(bytes[pos]) && pos + 1 < bytes.length ? 2 : 1;
        if (pos + width > max) break;
        pos += width;
    }
    return bytes.subarray(0, pos);
}

// The set file's lines as the record stores them (Shift-JIS bytes each).
export function setFileLines(bytes) {
    const end = bytes.indexOf(0x1a);
    if (end >= 0) bytes = bytes.subarray(0, end);
    const lines = [];
    let start = 0;
    while (start < bytes.length && lines.length < 2 + kQuestionCount) {
        const keep = lines.length < 2 ? kProviderKeep : kQuestionKeep;
        let lf = bytes.indexOf(0x0a, start);
        const hasEnd = lf >= 0;
        if (!hasEnd) lf = bytes.length;
        let body = bytes.subarray(start, lf);
        if (hasEnd && body.length > 0 && body[body.length - 1] === 0x0d) body = body.subarray(0, -1);
        start = lf + 1;
        if (body.length + (hasEnd ? 1 : 0) <= keep) {
            lines.push(hasEnd ? Buffer.concat([body, Buffer.from([0x0a])]) : body);
        } else {
            lines.push(cutSjis(body, keep));
        }
    }
    return lines;
}

const sjis = new TextDecoder('shift_jis');

// How many Shift-JIS bytes each character takes, for every character that
// Shift-JIS (as browsers and CP932 read it) holds: found by decoding every
// byte and byte pair.
let widths = null;
function sjisWidths() {
    if (widths) return widths;
    widths = new Map();
    const strict = new TextDecoder('shift_jis', { fatal: true });
    const note = (bytes) => {
        let text;
        try {
            text = strict.decode(Uint8Array.from(bytes));
        } catch {
            return;
        }
        const chars = [...text];
        if (chars.length === 1 && !widths.has(chars[0])) widths.set(chars[0], bytes.length);
    };
    for (let b = 0; b < 0x80; ++b) note([b]);
    for (let b = 0xa1; b <= 0xdf; ++b) note([b]);
    for (let lead = 0x81; lead <= 0xfc; ++lead) {
        if (!isLeadByte(lead)) continue;
        for (let trail = 0x40; trail <= 0xfc; ++trail) if (trail !== 0x7f) note([lead, trail]);
    }
    return widths;
}

// An answer line as mirevo-page stores it, in UTF-8.
export function storedAnswer(line, keep = kAnswerKeep) {
    const table = sjisWidths();
    let kept = '';
    let bytes = 0;
    for (const ch of line) {
        const width = table.get(ch);
        const piece = width ? ch : `&#${ch.codePointAt(0)};`;
        const size = width ?? piece.length;
        if (bytes + size > keep) break;
        kept += piece;
        bytes += size;
    }
    return kept;
}

// The answers file's first 100 lines (missing ones empty), as stored.
export function storedAnswers(text) {
    if (text.startsWith('\uFEFF')) text = text.slice(1);
    const lines = text.split('\n');
    if (lines.at(-1) === '') lines.pop();  // the last line's end
    const answers = [];
    for (let i = 0; i < kQuestionCount; ++i) {
        let line = lines[i] ?? '';
        const hasLineFeed = i < lines.length - 1 || text.endsWith('\n');
        if (hasLineFeed && line.endsWith('\r')) line = line.slice(0, -1);
        answers.push(storedAnswer(line));
    }
    return answers;
}

// A set file's line as the record holds it: without its line end.
function withoutLineEnd(bytes) {
    return bytes.length > 0 && bytes[bytes.length - 1] === 0x0a ? bytes.subarray(0, -1) : bytes;
}

function lineText(bytes) {
    return bytes ? sjis.decode(withoutLineEnd(bytes)) : '';
}

// A question as the record holds it: its four-byte lead ("001.") apart, and
// the file's line-break escape as a line break.
function questionParts(bytes) {
    if (!bytes) return { lead: '', question: '' };
    const line = withoutLineEnd(bytes);
    const lead = Math.min(4, line.length);
    return {
        lead: sjis.decode(line.subarray(0, lead)),
        question: sjis.decode(line.subarray(lead)).replaceAll('\\r\\n', '\n'),
    };
}

// References to characters Shift-JIS cannot hold, as those characters.
function referencesAsCharacters(text) {
    const table = sjisWidths();
    return text.replace(/&#([0-9]{1,7});/g, (reference, digits) => {
        const value = Number(digits);
        if (value === 0 || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff)) return reference;
        const ch = String.fromCodePoint(value);
        return table.has(ch) ? reference : ch;
    });
}

// The answers as the record holds them: as typed, an exact "<br>" being a
// line break; a line cut to its limit as its kept part reads back.
export function recordAnswers(text) {
    if (text.startsWith('\uFEFF')) text = text.slice(1);
    const stored = storedAnswers(text);
    const lines = text.split('\n');
    return stored.map((kept, i) => {
        let line = lines[i] ?? '';
        if (line.endsWith('\r') && i < lines.length - 1) line = line.slice(0, -1);
        const whole = kept === storedAnswer(line, Infinity);
        return (whole ? line : referencesAsCharacters(kept)).replaceAll('<br>', '\n');
    });
}

// The record a page written from these inputs embeds (the parts compared).
export function expectedRecord({ setFile, title, design, answersText }) {
    const lines = setFileLines(readFileSync(setFile));
    const answers = recordAnswers(answersText);
    const items = [];
    for (let i = 0; i < kQuestionCount; ++i) {
        items.push({ ...questionParts(lines[2 + i]), answer: answers[i] });
    }
    return {
        title,
        provider: { name: lineText(lines[0]), url: lineText(lines[1]) },
        design,
        edition: 'modern',
        items,
    };
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
    const [out, answersFile, ...pages] = process.argv.slice(2);
    if (!out || !answersFile || pages.length === 0) {
        console.error('usage: expected_record.mjs OUT.json ANSWERS PAGE|SET_FILE|TITLE|DESIGN|NOINDEX ...');
        process.exit(2);
    }
    const answersText = readFileSync(answersFile, 'utf8');
    const expectations = {};
    for (const spec of pages) {
        const [page, setFile, title, design, noindex] = spec.split('|');
        expectations[page] = {
            noindex: noindex === '1',
            record: expectedRecord({ setFile, title, design, answersText }),
        };
    }
    writeFileSync(out, JSON.stringify({ pages: expectations }, null, 1));
}
