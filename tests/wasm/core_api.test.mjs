// The browser edition's core, through the interface the site calls
// (web/src/core-api.d.ts): the catalogue, a set from bytes, the answers'
// 999-byte count and cut, and pages equal to the native mirevo-page's.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { answerLines, loadCore, nativePage, nativePageBytes, passWith, root, setBytes } from './core.mjs';

const title = '大学生に100の質問';
let core;
before(async () => {
    core = await loadCore();
});

describe('catalogue and designs', () => {
    test('five genres hold the twenty-three sets, each file in the site\'s q_mat', () => {
        const genres = JSON.parse(core.catalogue());
        assert.equal(genres.length, 5);
        const titles = genres.flatMap((genre) => genre.titles);
        assert.equal(titles.length, 23);
        for (const { title: name, file } of titles) {
            assert.equal(file, `q_mat/${name}.txt`);
            assert.ok(existsSync(join(root, 'data', file)), file);
        }
    });

    test('the twelve designs in the order mirevo-page lists them', () => {
        const listed = execFileSync(nativePage, ['--list'], { encoding: 'utf8' })
            .split('\n').slice(0).join('\n').split(/^Designs.*$/m)[1]
            .split('\n').map((line) => line.trim()).filter(Boolean);
        assert.deepEqual(JSON.parse(core.designs()).map((d) => d.name), listed);
    });
});

describe('a set from bytes', () => {
    test('reads the provider, its safe link and the hundred questions', () => {
        const pass = core.newPass();
        assert.equal(pass.loadSet(title, setBytes(title)), '');
        const lines = new TextDecoder('shift_jis').decode(setBytes(title)).split(/\r?\n/);
        assert.equal(pass.questionCount(), 100);
        assert.equal(pass.providerName(), lines[0]);
        assert.equal(pass.providerLink(), lines[1].trim());
        assert.equal(pass.question(1), lines[2].replaceAll('\\r\\n', '\n'));
        assert.equal(pass.question(100), lines[101].replaceAll('\\r\\n', '\n'));
        assert.equal(pass.question(0), '');
        assert.equal(pass.question(101), '');
        pass.delete();
    });

    test('refuses what is no set with the desktop\'s message, keeping the set read', () => {
        const pass = core.newPass();
        assert.equal(pass.loadSet(title, setBytes(title)), '');
        pass.setAnswer(1, '残る');
        assert.equal(pass.loadSet('無い質問', setBytes(title)), core.cannotOpenMessage());
        assert.match(pass.loadSet(title, new Uint8Array(17 << 20).fill(0x41)), /大きすぎます/);
        assert.equal(pass.answer(1), '残る');
        assert.equal(pass.questionCount(), 100);
        pass.delete();
    });

    test('a provider link that is not http(s) is not offered', () => {
        const pass = core.newPass();
        const bytes = new TextEncoder().encode('Provider\r\njavascript:alert(1)\r\nQ1?\r\n');
        assert.equal(pass.loadSet(title, bytes), '');
        assert.equal(pass.providerName(), 'Provider');
        assert.equal(pass.providerLink(), '');
        assert.equal(pass.questionCount(), 1);
        pass.delete();
    });
});

describe('the 999-byte answer', () => {
    const cases = [
        // [typed, Shift-JIS bytes]
        ['', 0],
        ['abc', 3],
        ['あ', 2],
        ['ｶ', 1],
        ['a\nb', 4],
        ['😀', '&#128512;'.length],
        ['〜', 2],
    ];
    test('answerBytes counts what the record stores', () => {
        const pass = core.newPass();
        for (const [typed, bytes] of cases) assert.equal(pass.answerBytes(typed), bytes, typed);
        pass.delete();
    });

    test('fitAnswer keeps the longest beginning within 999 bytes, between characters', () => {
        const pass = core.newPass();
        assert.equal(pass.fitAnswer('あ'.repeat(600)), 'あ'.repeat(499));
        assert.equal(pass.fitAnswer(`a${'あ'.repeat(499)}`), `a${'あ'.repeat(499)}`);
        assert.equal(pass.fitAnswer(`ab${'あ'.repeat(499)}`), `ab${'あ'.repeat(498)}`);
        // A reference is kept whole, a flag's two letters and a line break's two bytes too.
        const flag = '🇯🇵';
        assert.equal(pass.fitAnswer(`${'a'.repeat(990)}${flag}`), 'a'.repeat(990));
        assert.equal(pass.fitAnswer(`${'a'.repeat(980)}${flag}`), `${'a'.repeat(980)}${flag}`);
        assert.equal(pass.fitAnswer(`${'a'.repeat(998)}\nb`), 'a'.repeat(998));
        assert.equal(pass.fitAnswer('か\u3099'.repeat(400)).length % 2, 0);
        pass.delete();
    });

    test('setAnswer stores at most 999 bytes and answer gives back what was typed', () => {
        const pass = core.newPass();
        const typed = '一行目\n絵文字😀と한글\n①髙';
        assert.equal(pass.setAnswer(5, typed), pass.answerBytes(typed));
        assert.equal(pass.answer(5), typed);
        // Characters Shift-JIS holds only as a twin come back as typed, as on the desktop.
        pass.setAnswer(5, '¥100 〜');
        assert.equal(pass.answer(5), '¥100 〜');
        assert.equal(pass.answerBytes('¥100 〜'), pass.answerBytes('\\100 ～'));
        assert.equal(pass.setAnswer(6, 'あ'.repeat(600)), 998);
        assert.equal(pass.answer(6), 'あ'.repeat(499));
        // A reference typed as such stays text: it is not the character it names.
        pass.setAnswer(7, '&#12354;');
        assert.equal(pass.answer(7), '&#12354;');
        pass.delete();
    });
});

describe('pages equal the native mirevo-page\'s byte for byte', () => {
    const answers = answerLines(readFileSync(join(root, 'tests/wasm/answers.txt'), 'utf8'));
    const hostile = answerLines(readFileSync(join(root, 'tests/web/hostile_answers.txt'), 'utf8'));
    const forms = [
        ['classic Shift-JIS', {}, ['--encoding', 'shift_jis']],
        ['classic UTF-8', { classicUtf8: true }, ['--encoding', 'utf-8']],
        ['modern', { modern: true }, ['--edition', 'modern']],
        ['modern, no index', { modern: true, noindex: true }, ['--edition', 'modern', '--noindex']],
    ];
    // Two sample sets of different genres and providers.
    const titles = [title, '詩人さんに１００の質問'];
    let designs;
    before(() => {
        designs = JSON.parse(core.designs()).map((d) => d.name);
    });

    for (const [name, set, options] of forms) {
        test(`${name}, every design`, () => {
            for (const title of titles) checkEveryDesign(title, set, name, options);
        });
    }

    function checkEveryDesign(title, set, name, options) {
        {
            const pass = passWith(core, title, answers);
            pass.setEdition(Boolean(set.modern));
            pass.setNoindex(Boolean(set.noindex));
            pass.setClassicUtf8(Boolean(set.classicUtf8));
            for (const design of designs) {
                assert.ok(pass.setDesign(design), design);
                const page = Buffer.from(pass.render());
                assert.ok(page.equals(nativePageBytes(title, answers, ['--design', design, ...options])),
                    `${title} ${name} ${design}`);
            }
            pass.delete();
        }
    }

    test('the hostile answers in the modern page', () => {
        const pass = passWith(core, title, hostile);
        pass.setEdition(true);
        assert.ok(pass.setDesign(designs[4]));
        const page = Buffer.from(pass.render());
        assert.ok(page.equals(nativePageBytes(title, hostile, ['--design', designs[4], '--edition', 'modern'])));
        pass.delete();
    });

    test('the owner\'s name, bio and address: checked by the core, kept, and in the page', () => {
        const profile = ['みお & <ゆき>', '文学部の二年生です', 'https://example.com/mio/'];
        const pass = passWith(core, title, answers);
        pass.setEdition(true);
        assert.ok(pass.setDesign(designs[6]));
        const refused = '公開先は http:// か https:// で始まるアドレスを入れてください。';
        for (const url of ['example.com/mio/', 'ftp://example.com/', 'https://', 'javascript:alert(1)']) {
            assert.equal(pass.setProfile('みお', '', url), refused, url);
            // Kept as typed all the same, as the desktop keeps it.
            assert.deepEqual(pass.profile(), { name: 'みお', bio: '', url });
        }
        assert.equal(pass.setProfile(...profile), '');
        assert.deepEqual(pass.profile(), { name: profile[0], bio: profile[1], url: profile[2] });
        const page = Buffer.from(pass.render());
        const options = ['--name', profile[0], '--bio', profile[1], '--url', profile[2]];
        assert.ok(page.equals(nativePageBytes(title, answers, ['--design', designs[6], '--edition', 'modern', ...options])));
        pass.delete();
    });

    test('preview shows the page in another design and edition, the pass unchanged', () => {
        const pass = passWith(core, title, answers);
        assert.ok(pass.setDesign(designs[0]));
        const before = Buffer.from(pass.render());
        const preview = Buffer.from(pass.preview(designs[7], true));
        assert.ok(preview.equals(nativePageBytes(title, answers, ['--design', designs[7], '--edition', 'modern'])));
        assert.ok(Buffer.from(pass.render()).equals(before));
        assert.equal(pass.setDesign('テンプレ9(無い版)'), false);
        assert.ok(Buffer.from(pass.render()).equals(before));
        pass.delete();
    });
});

after(() => {});

describe('drafts in the desktop\'s format', () => {
    test('a draft goes on in a new pass with its answers, question, design, edition and owner', () => {
        const pass = passWith(core, title, ['一つ目', '二行\n目', '']);
        pass.setDesign(JSON.parse(core.designs())[2].name);
        pass.setEdition(true);
        pass.setProfile('みお', '文学部の二年生です', 'https://example.com/mio/');
        const bytes = pass.draft(31);
        assert.match(new TextDecoder('latin1').decode(bytes), /^mirevo-draft 4\n/);
        assert.deepEqual(core.draftInfo(bytes), { problem: '', title, page: '', question: 31 });
        const again = core.newPass();
        again.loadSet(title, setBytes(title));
        assert.deepEqual(again.resumeDraft(bytes), {
            question: 31, setChanged: false, design: JSON.parse(core.designs())[2].name, modern: true, noindex: false,
        });
        assert.deepEqual(again.profile(), pass.profile());
        assert.equal(again.answer(2), pass.answer(2));
        assert.deepEqual(again.render(), pass.render());
        pass.delete();
        again.delete();
    });

    test('a torn, changed or foreign record is told apart by its checksum and head', () => {
        const pass = passWith(core, title, ['答え']);
        const bytes = pass.draft(2);
        const changed = bytes.slice();
        changed[changed.indexOf(0x0a) + 5] ^= 1;
        const cases = [
            [bytes.slice(0, bytes.length - 10), 'damaged'],
            [changed, 'damaged'],
            [new TextEncoder().encode('<!DOCTYPE html>\n'), 'not_a_draft'],
            [new Uint8Array(0), 'not_a_draft'],
            [new TextEncoder().encode('mirevo-draft 99\n'), 'newer_version'],
        ];
        for (const [record, problem] of cases) {
            assert.equal(core.draftInfo(record).problem, problem, new TextDecoder().decode(record.slice(0, 20)));
            const other = passWith(core, title, ['残る']);
            assert.equal(other.resumeDraft(record).question, 0);
            assert.equal(other.answer(1), '残る');
            other.delete();
        }
        pass.delete();
    });

    test('a draft whose set changed says so', () => {
        const pass = passWith(core, title, ['答え']);
        const bytes = pass.draft(1);
        const other = core.newPass();
        const set = setBytes(title).toString('latin1').replace('\r\n', 'X\r\n');
        assert.equal(other.loadSet(title, Buffer.from(set, 'latin1')), '');
        assert.equal(other.resumeDraft(bytes).setChanged, true);
        pass.delete();
        other.delete();
    });
});
