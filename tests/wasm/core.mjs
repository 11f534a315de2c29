// The browser edition's core loaded under node as the site loads it (the one
// build, build-wasm/web/core.js), with its wasm bytes handed over and parse5
// as the HTML parser; and the native mirevo-page beside it, whose pages the
// core's must equal byte for byte.

import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { fragmentTokens } from './parse5_fragment.mjs';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const qMat = join(root, 'data/q_mat');
const wasmDir = resolve(process.env.MIREVO_WASM || join(root, 'build-wasm/web'));
export const nativePage = resolve(process.env.MIREVO_PAGE || join(root, 'build/mirevo-page'));

// `name`: core, or core-full (which reads pages and draws pictures too).
export async function loadCore(name = 'core') {
    const { default: createMirevoCore } = await import(pathToFileURL(join(wasmDir, `${name}.js`)).href);
    return createMirevoCore({
        wasmBinary: readFileSync(join(wasmDir, `${name}.wasm`)),
        parseFragment: fragmentTokens,
    });
}

// The answer lines of an answers file as mirevo-page reads them: LF or CR LF
// ends a line, a leading byte-order mark goes.
export function answerLines(text) {
    const lines = text.replace(/^\uFEFF/, '').split('\n').map((line) => line.replace(/\r$/, ''));
    if (lines.at(-1) === '') lines.pop();
    return lines.slice(0, 100);
}

export function setBytes(title) {
    return readFileSync(join(qMat, `${title}.txt`));
}

// A pass on `title` with `answers` (strings, answer 1 first), typed as
// mirevo-page reads them from an answers file: <br> is a line break.
export function passWith(core, title, answers) {
    const pass = core.newPass();
    const message = pass.loadSet(title, setBytes(title));
    if (message !== '') throw new Error(`${title} did not load: ${message}`);
    answers.forEach((answer, i) => pass.setAnswer(i + 1, answer.replaceAll('<br>', '\n')));
    return pass;
}

// The page mirevo-page writes for the same set and answers; `options` are
// its further arguments (--design, --edition, --encoding, --noindex).
export function nativePageBytes(title, answers, options) {
    const work = mkdtempSync(join(tmpdir(), 'mirevo-wasm-'));
    try {
        writeFileSync(join(work, 'answers.txt'), answers.map((a) => `${a}\n`).join(''));
        execFileSync(nativePage, ['--set', title, '--q-mat', qMat, '--answers', 'answers.txt',
            '--output', 'page', ...options], { cwd: work, stdio: ['ignore', 'ignore', 'pipe'] });
        return readFileSync(join(work, 'page.html'));
    } finally {
        rmSync(work, { recursive: true, force: true });
    }
}
