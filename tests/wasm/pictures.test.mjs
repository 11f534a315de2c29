// The answers as pictures through the browser's core (core-full, which the
// pictures are drawn with): fed the same fixed measure as the native test
// (tests/core/picture_layout_test.cpp), it wraps the texts and plans the
// pictures exactly as the native core does; and the share texts follow the
// questions chosen.

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { before, test } from 'node:test';

import { loadCore, nativePageBytes, root } from './core.mjs';

const data = join(root, 'tests/data/pictures');
const title = '大学生に100の質問';
const chosen = [1, 2, 3, 4, 5, 6, 7, 8, 9, 50, 100];

// The native test's measure: `pixels` for a wide character, half for a
// narrow one (below U+1100, and half-width katakana), by code point.
function mono(text, pixels) {
    let width = 0;
    for (const c of text) {
        const code = c.codePointAt(0);
        width += code < 0x1100 || (code >= 0xff61 && code <= 0xff9f) ? pixels / 2 : pixels;
    }
    return width;
}

let core;
before(async () => {
    core = await loadCore('core-full');
});

// The set and the fixture's answers, as the native test makes them.
function fixturePass() {
    const pass = core.newPass();
    assert.equal(pass.loadSet(title, readFileSync(join(root, 'data/q_mat', `${title}.txt`))), '');
    for (const line of readFileSync(join(data, 'answers.txt'), 'utf8').split('\n')) {
        if (line === '') continue;
        const tab = line.indexOf('\t');
        pass.setAnswer(Number(line.slice(0, tab)), line.slice(tab + 1).replaceAll('\\n', '\n'));
    }
    return pass;
}

test('each family lays out as the native core lays it out, with the same measure', () => {
    const expected = JSON.parse(readFileSync(join(data, 'layouts.json'), 'utf8'));
    const pass = fixturePass();
    const byFamily = new Map();
    let calls = 0;
    for (const { name } of JSON.parse(core.designs())) {
        assert.ok(pass.setDesign(name));
        const measure = (text, pixels, bold) => {
            calls += 1;
            assert.equal(typeof bold, 'boolean');
            return mono(text, pixels);
        };
        const { colours, layout } = JSON.parse(pass.pictures(chosen, measure));
        assert.match(colours.pageBack, /^#[0-9a-f]{6}$/);
        if (!byFamily.has(layout.family)) byFamily.set(layout.family, layout);
    }
    pass.delete();
    assert.deepEqual(['table', 'framed', 'star', 'rule'].map((family) => byFamily.get(family)), expected);
    // Each piece of text is measured once a layout, not once a line or a character tried.
    assert.ok(calls / 12 < 600, `${calls / 12} measures a layout`);
});

test('the share texts hold the chosen questions alone, in the order given', () => {
    const pass = fixturePass();
    const all = pass.shareText(false, []);
    const some = pass.shareText(false, [3, 1]);
    assert.match(all, /Q100\./);
    assert.ok(some.indexOf('Q003.') < some.indexOf('Q001.'));
    assert.doesNotMatch(some, /Q002\./);
    assert.equal(pass.shareText(true, []), pass.shareText(true, Array.from({ length: 100 }, (_, i) => i + 1)));
    pass.delete();
});

// The site draws a pass's pictures from its written page read back (the
// pass itself lives in the smaller core): in either edition the page gives
// the very layout the pass gives.
test('a written page read back lays out as the pass that wrote it', () => {
    const answers = readFileSync(join(data, 'answers.txt'), 'utf8')
        .split('\n')
        .filter((line) => line !== '')
        .map((line) => line.slice(line.indexOf('\t') + 1).replaceAll('\\n', ' '));
    const design = JSON.parse(core.designs())[4].name;
    const pass = core.newPass();
    assert.equal(pass.loadSet(title, readFileSync(join(root, 'data/q_mat', `${title}.txt`))), '');
    answers.forEach((answer, i) => pass.setAnswer(i + 1, answer));
    assert.ok(pass.setDesign(design));
    const expected = JSON.parse(pass.pictures(chosen, mono));
    for (const edition of ['classic', 'modern']) {
        const page = core.newPass();
        const bytes = nativePageBytes(title, answers, ['--design', design, '--edition', edition]);
        assert.equal(page.openPage(bytes, 'page.html').message, '');
        assert.deepEqual(JSON.parse(page.pictures(chosen, mono)), expected, edition);
        page.delete();
    }
    pass.delete();
});
