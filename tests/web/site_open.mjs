#!/usr/bin/env node
// A written page opened again in the browser edition (開く…, or dropped on
// the site): pages written by the native mirevo-page in every design,
// edition and encoding open and, unchanged, download byte for byte the same
// under the same name (a modern page's owner shown in its fields on the way);
// with one answer changed, they equal mirevo-page's page with that answer. A page changed by hand is taken only when the user
// agrees (いいえ, the default, keeps it out); a file that is no page is
// refused with the desktop's message; an edit pass left behind is offered
// by its page's name and goes on to the same page. One browser for all.
//   node site_open.mjs SITE_FOLDER MIREVO_PAGE SCRATCH_FOLDER

import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';

import {
    catchDownloads,
    finish,
    here,
    launch,
    nativePageWriter,
    openSite,
    problems,
    shownProfile,
    siteTestArguments,
    waitForScreen,
} from './site_helpers.mjs';
import { serveFolder } from './static_server.mjs';

const { siteArg, pageProgram, scratch } = siteTestArguments('site_open');
const answersFile = join(here, 'hostile_answers.txt');
const answers = readFileSync(answersFile, 'utf8').split(/\r?\n/).slice(0, 100);
const kTitle = '大学生に100の質問';
const kChanged = '開いて直した答え <b>太字</b>';
const failures = [];
const fail = (text) => failures.push(text);

const kProfile = { name: 'みお', bio: '文学部の二年生です', url: 'https://example.com/mio/' };

const writeNative = nativePageWriter(pageProgram, scratch, answersFile);
const nativePage = (name, options, answersPath) => writeNative({ ...options, title: kTitle, name }, answersPath);

// Hands `bytes` to the main screen as the file `name`: by 開く…'s file
// chooser, or dropped on the page.
async function openFile(page, name, bytes, dropped = false) {
    const path = join(scratch, 'files', name);
    writeFileSync(path, bytes);
    if (dropped) {
        await page.evaluate(
            (name, data) => {
                const transfer = new DataTransfer();
                transfer.items.add(new File([Uint8Array.from(atob(data), (c) => c.charCodeAt(0))], name));
                for (const type of ['dragover', 'drop']) {
                    document.body.dispatchEvent(new DragEvent(type, { dataTransfer: transfer, bubbles: true, cancelable: true }));
                }
            },
            name,
            Buffer.from(bytes).toString('base64'),
        );
        return;
    }
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('::-p-aria([name="開く…"][role="button"])')]);
    await chooser.accept([path]);
}

// From the opened page's first question to its download, changing answer 1
// to `first` when given; the design screen must show `profile` when given.
async function passOver(page, downloads, fileName, first, from = 1, profile = null) {
    await waitForScreen(page, 'answer');
    const shown = await page.$eval('button.jump', (b) => b.textContent);
    if (shown !== `Q ${from} / 100`) fail(`${fileName} opened at ${shown}`);
    if (first !== undefined) {
        await page.$eval('textarea', (box) => box.select());
        await page.keyboard.press('Backspace');
        await page.keyboard.sendCharacter(first);
    }
    // 次へ a hundred times, as fast as the page takes them.
    await page.evaluate(() => {
        for (let n = 0; n < 100; n++) document.querySelector('main button.default').click();
    });
    await waitForScreen(page, 'desin');
    if (profile) {
        const shown = await shownProfile(page);
        if (JSON.stringify(shown) !== JSON.stringify(profile)) fail(`${fileName}: the owner shows as ${JSON.stringify(shown)}`);
    }
    await page.click('main button[type="submit"]');
    await waitForScreen(page, 'filemirevo');
    await page.click('main button[type="submit"]');
    await waitForScreen(page, 'last');
    const bytes = await downloads.bytes(fileName);
    await page.click('main button.default');
    await waitForScreen(page, 'start');
    return bytes;
}

rmSync(scratch, { recursive: true, force: true });
mkdirSync(join(scratch, 'native'), { recursive: true });
mkdirSync(join(scratch, 'files'), { recursive: true });
const designs = execFileSync(pageProgram, ['--list'], { encoding: 'utf8' })
    .split(/^Designs.*$/m)[1]
    .split('\n')
    .map((line) => line.trim())
    .filter(Boolean);
const kinds = [
    { edition: 'classic', label: 'classic Shift_JIS' },
    { edition: 'classic', utf8: true, label: 'classic UTF-8' },
    { edition: 'modern', label: 'modern' },
];
const server = await serveFolder(siteArg);
const { browser, close } = await launch();
try {
    const downloads = await catchDownloads(browser, join(scratch, 'downloads'));
    const page = await openSite(browser, server.origin, { width: 1280, height: 800 });

    // Every design in every edition and encoding, unchanged.
    let count = 0;
    for (const design of designs) {
        for (const kind of kinds) {
            count += 1;
            const name = `page-${count}`;
            const modern = kind.edition === 'modern';
            const profile = modern && design.includes('灰') ? kProfile : undefined;
            const options = { design, noindex: modern && count % 2 === 0, profile, ...kind };
            const written = nativePage(name, options);
            await openFile(page, `${name}.html`, written, count === 1);
            const got = await passOver(page, downloads, `${name}.html`, undefined, 1, profile);
            if (!got.equals(written)) fail(`${design} ${kind.label}: the unchanged page did not download the same`);
        }
    }

    // One answer changed: mirevo-page's page with that answer.
    const changedAnswers = join(scratch, 'changed.txt');
    writeFileSync(changedAnswers, [kChanged, ...answers.slice(1)].join('\n') + '\n');
    for (const [i, kind] of kinds.entries()) {
        const options = { design: designs[(i * 5) % designs.length], ...kind };
        const name = `changed-${i}`;
        await openFile(page, `${name}.html`, nativePage(name, options));
        const got = await passOver(page, downloads, `${name}.html`, kChanged);
        const want = nativePage(`want-${i}`, options, changedAnswers);
        if (!got.equals(want)) fail(`${options.design} ${kind.label}: one answer changed differs from mirevo-page's page`);
    }

    // An edit pass left behind (the tab reloaded) is offered as the page's
    // edit, and goes on with the page's questions to the same page.
    const options = { design: designs[7], edition: 'modern' };
    await openFile(page, 'again.html', nativePage('again', options));
    await waitForScreen(page, 'answer');
    await page.$eval('textarea', (box) => box.select());
    await page.keyboard.press('Backspace');
    await page.keyboard.sendCharacter(kChanged);
    await page.evaluate(() => document.querySelector('main button.default').click());
    await page.evaluate(() => document.querySelector('main button.default').click());
    await page.waitForFunction(() => document.querySelector('button.jump')?.textContent === 'Q 3 / 100');
    await page.waitForFunction(
        () =>
            new Promise((resolve) => {
                const open = indexedDB.open('mirevo');
                open.onsuccess = () => {
                    const all = open.result.transaction('drafts').objectStore('drafts').getAll();
                    all.onsuccess = () => resolve(all.result.some((d) => /\nquestion 3\n/.test(new TextDecoder('latin1').decode(d.bytes))));
                };
            }),
    );
    await page.reload({ waitUntil: 'load' });
    await waitForScreen(page, 'start');
    await page.keyboard.press('Enter'); // 作成
    const offered = await (await page.waitForSelector('dialog[open] .box-text')).evaluate((p) => p.textContent);
    if (!offered.startsWith('前回の続きがあります（again.html の編集、質問3まで）')) fail(`an edit pass's draft offered as ${offered}`);
    await page.keyboard.press('Enter'); // はい
    await waitForScreen(page, 'answer');
    const again = await passOver(page, downloads, 'again.html', undefined, 3);
    if (!again.equals(nativePage('again-want', options, changedAnswers))) fail('the edit pass gone on with differs from mirevo-page\'s page');

    // Changed by hand: the box asks, and いいえ (the default, Enter) keeps it out.
    const written = nativePage('hand', { design: designs[0], edition: 'classic' });
    const at = written.indexOf(Buffer.from('</BODY>', 'latin1'));
    const hand = Buffer.concat([written.subarray(0, at), Buffer.from('<P>by hand</P>\n'), written.subarray(at)]);
    await openFile(page, 'hand.html', hand);
    const asked = await page.waitForSelector('dialog[open]');
    const text = await asked.$eval('.box-text', (p) => p.textContent);
    if (!text.startsWith('このページは書き出した後に手で変更されています。')) fail(`a page changed by hand: ${text}`);
    await page.keyboard.press('Enter');
    await waitForScreen(page, 'start');

    // No page at all.
    await openFile(page, 'notes.html', Buffer.from('<p>hello</p>\n'));
    const refused = await (await page.waitForSelector('dialog[open] .box-text')).evaluate((p) => p.textContent);
    if (!refused.startsWith('ページを開けませんでした。\nnotes.html\nこのプログラムで書き出したページではない')) {
        fail(`a file that is no page: ${refused}`);
    }
    await page.keyboard.press('Enter');
    await waitForScreen(page, 'start');
    failures.push(...(await problems(page)));
    console.log(`opened ${count} pages unchanged and ${kinds.length} with an answer changed`);
} finally {
    await close();
    await server.close();
}
finish(failures, 'site_open: every page opens and writes back as mirevo-page writes it');
