#!/usr/bin/env node
// Importing a question list in the browser edition: a UTF-8 and a Shift-JIS
// list become sets listed under their own genre, whose questions the answer
// screen shows and which stay after a reload; a list with a bad line is
// refused naming the line as mirevo-page --import names it; a set imported
// can be removed again.
//   node site_import.mjs SITE_FOLDER MIREVO_PAGE SCRATCH_FOLDER

import { spawnSync } from 'node:child_process';
import { mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';

import {
    control,
    declineDrafts,
    finish,
    here,
    launch,
    listed,
    openSite,
    problems,
    siteTestArguments,
    waitForScreen,
} from './site_helpers.mjs';
import { serveFolder } from './static_server.mjs';

const { siteArg, pageProgram, scratch } = siteTestArguments('site_import');
const kGenre = '読み込んだ質問セット';
const failures = [];
const fail = (text) => failures.push(text);

// A sample set's lines as a list a user would copy: provider, address, 100 questions.
const sample = readFileSync(resolve(here, '../../data/q_mat/大学生に100の質問.txt'));
const lines = new TextDecoder('shift_jis').decode(sample).split(/\r?\n/).slice(0, 102);
const lists = {
    'うちの質問.txt': Buffer.from(lines.join('\n') + '\n', 'utf8'),
    'むかしの質問.txt': sample,
};
const bad = [...lines];
bad[4] = `005.${lines[4].replace(/^\d{3}\./, '')}`; // line 5 holds question 3
lists['まちがい.txt'] = Buffer.from(bad.join('\n') + '\n', 'utf8');

// What mirevo-page --import says of the list, after its "cannot import FILE: ".
function cliError(file) {
    const home = join(scratch, 'home');
    const run = spawnSync(pageProgram, ['--import', file, '--set', '大学生に100の質問'], {
        encoding: 'utf8',
        env: { ...process.env, HOME: home, XDG_DATA_HOME: join(home, 'data') },
    });
    const said = /cannot import [^:]*: (.*)/.exec(run.stderr);
    if (run.status === 0 || !said) throw new Error(`mirevo-page --import took the bad list: ${run.stderr}`);
    return said[1].trim();
}

async function importList(page, name) {
    const [chooser] = await Promise.all([
        page.waitForFileChooser(),
        (await control(page, 'button', '質問リストを読み込む…')).click(),
    ]);
    await chooser.accept([join(scratch, name)]);
}

async function toSelect(page) {
    await (await control(page, 'button', '作成')).click();
    await declineDrafts(page);
}

rmSync(scratch, { recursive: true, force: true });
mkdirSync(scratch, { recursive: true });
for (const [name, bytes] of Object.entries(lists)) writeFileSync(join(scratch, name), bytes);
const server = await serveFolder(siteArg);
const { browser, close } = await launch();
try {
    const page = await openSite(browser, server.origin);
    await toSelect(page);
    for (const name of ['うちの質問.txt', 'むかしの質問.txt']) {
        await importList(page, name);
        await page.waitForFunction(
            (title) => document.querySelector('select.titles option:checked')?.textContent === title,
            {},
            name.replace('.txt', ''),
        );
    }
    if (!(await listed(page, 'ジャンル指定')).includes(kGenre)) fail(`no genre ${kGenre}`);
    const titles = await listed(page, '質問セット');
    if (JSON.stringify(titles) !== JSON.stringify(['うちの質問', 'むかしの質問'])) fail(`imported sets listed as ${titles}`);

    // The bad list: the box names the line as the command line does.
    await importList(page, 'まちがい.txt');
    const box = await (await page.waitForSelector('dialog[open] .box-text')).evaluate((p) => p.textContent);
    const want = cliError(join(scratch, 'まちがい.txt'));
    if (!want.startsWith('line 5') || box !== `質問リストを読み込めませんでした。\nまちがい.txt\n${want}`) {
        fail(`the bad list says ${JSON.stringify(box)}, mirevo-page ${JSON.stringify(want)}`);
    }
    await page.keyboard.press('Enter');
    await page.waitForSelector('dialog[open]', { hidden: true });

    // The UTF-8 one, after a reload: its questions on the answer screen.
    await page.reload({ waitUntil: 'load' });
    await waitForScreen(page, 'start');
    await toSelect(page);
    const genres = await listed(page, 'ジャンル指定');
    await page.select('select:not(.titles)', String(genres.indexOf(kGenre) - 1));
    await page.select('select.titles', '0');
    await (await control(page, 'button', '回答する')).click();
    await waitForScreen(page, 'war');
    await (await control(page, 'button', '規約を読んだ')).click();
    await waitForScreen(page, 'answer');
    const question = await page.$eval('main h1', (h) => h.textContent);
    if (question !== lines[2].replaceAll('\\r\\n', '\n')) fail(`the imported set's first question shows as ${question}`);
    await page.keyboard.press('Escape');
    await page.waitForSelector('dialog[open]');
    await page.keyboard.press('Enter'); // はい
    await waitForScreen(page, 'start');

    // Removed: only the other stays.
    await toSelect(page);
    await page.select('select:not(.titles)', String((await listed(page, 'ジャンル指定')).indexOf(kGenre) - 1));
    await page.select('select.titles', '1');
    await (await control(page, 'button', '質問セットを削除')).click();
    await page.waitForSelector('dialog[open]');
    await (await control(page, 'button', 'はい')).click();
    await page.waitForFunction(() => document.querySelectorAll('select.titles option').length === 1);
    const left = await listed(page, '質問セット');
    if (JSON.stringify(left) !== JSON.stringify(['うちの質問'])) fail(`after removing, ${left}`);
    failures.push(...(await problems(page)));
} finally {
    await close();
    await server.close();
}
finish(failures, 'site_import: lists in UTF-8 and Shift-JIS import, a bad line is named, a set can be removed');
