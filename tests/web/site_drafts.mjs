#!/usr/bin/env node
// The browser edition's drafts, as a phone loses a tab: 30 answers and a
// 31st typed (saved after the pause in typing), then the browser killed (no polite close) and started again on the same profile:
// the draft is offered, 再開 goes on at question 31 and the page written
// equals mirevo-page's. A second tab keeps a draft of its own and is never
// offered the first one's. A save the storage refuses (its quota forced)
// keeps the earlier draft and says so once, in the page. The resumed pass's
// 共有… copies mirevo-page's Markdown. A draft saved after the design screen
// keeps the modern page's owner through a killed browser.
//   node site_drafts.mjs SITE_FOLDER MIREVO_PAGE SCRATCH_FOLDER

import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, rmSync } from 'node:fs';
import { join, resolve } from 'node:path';

import { freshProfile, launchOptions, requireChromium } from './chromium.mjs';
import {
    catchDownloads,
    chord,
    control,
    finish,
    here,
    keyboardDesignAndName,
    keyboardToQuestions,
    loadModule,
    nativePageWriter,
    openSite,
    problems,
    runAxe,
    shownProfile,
    siteTestArguments,
    typeAnswer,
    waitForScreen,
} from './site_helpers.mjs';
import { serveFolder } from './static_server.mjs';

const { siteArg, pageProgram, scratch } = siteTestArguments('site_drafts');
const answersFile = join(here, 'hostile_answers.txt');
const answers = readFileSync(answersFile, 'utf8').split(/\r?\n/).slice(0, 100);
const kFirst = { genre: 'その他', title: '何処かに繋がる１００の希望' };
const kSecond = { genre: '職業', title: '大学生に100の質問' };
const failures = [];
const fail = (text) => failures.push(text);

const nativePage = nativePageWriter(pageProgram, scratch, answersFile);

// The drafts in the page's storage: {title line, question} of each, as the
// draft format writes them.
function storedDrafts(page) {
    return page.evaluate(
        () =>
            new Promise((resolve, reject) => {
                const open = indexedDB.open('mirevo');
                open.onerror = () => reject(open.error);
                open.onsuccess = () => {
                    const all = open.result.transaction('drafts').objectStore('drafts').getAll();
                    all.onerror = () => reject(all.error);
                    all.onsuccess = () =>
                        resolve(
                            all.result.map((record) => {
                                const text = new TextDecoder('latin1').decode(record.bytes);
                                return { id: record.id, question: Number(/^question (\d+)$/m.exec(text)?.[1] ?? 0), text };
                            }),
                        );
                    open.result.close();
                };
            }),
    );
}

async function waitForDraft(page, wanted, what = 'the draft wanted') {
    for (const started = Date.now(); Date.now() - started < 60_000; ) {
        const drafts = await storedDrafts(page);
        if (drafts.some(wanted)) return drafts;
        await page.waitForNetworkIdle({ idleTime: 100 }).catch(() => undefined);
    }
    throw new Error(`${what} was never saved`);
}

const waitForDraftAt = (page, question) =>
    waitForDraft(page, (d) => d.question === question, `a draft at question ${question}`);

async function answerSome(page, from, to) {
    for (let n = from; n <= to; n++) {
        await typeAnswer(page, answers[n - 1]);
        await chord(page, 'Control', 'Enter');
    }
    if (to < 100) {
        await page.waitForFunction((n) => document.querySelector('button.jump')?.textContent === `Q ${n} / 100`, {}, to + 1);
    } else {
        await waitForScreen(page, 'desin');
    }
}

// What 作成 leads to: a box, the list of drafts, or the set selection.
async function afterCreate(page) {
    await page.keyboard.press('Enter');
    await page.waitForFunction(
        () => document.querySelector('dialog[open]') || document.querySelector('main:not([data-screen="start"])'),
    );
    return page.evaluate(() => document.querySelector('dialog[open] .box-text')?.textContent ?? document.querySelector('main').dataset.screen);
}

async function start(profileDir) {
    const puppeteer = (await loadModule('puppeteer-core', 'lib/esm/puppeteer/puppeteer-core.js')).default;
    return puppeteer.launch(launchOptions(profileDir));
}

// The owner typed on the design screen, the browser killed on the file name
// screen: 再開 shows the owner in the fields again, and the page carries it.
async function ownerKept(server) {
    const own = freshProfile();
    let owner = await start(own.dir);
    try {
        const page = await openSite(owner, server.origin);
        await keyboardToQuestions(page, kFirst);
        await answerSome(page, 1, 100);
        const designs = await page.$$eval('fieldset.designs input', (inputs) => inputs.map((i) => i.value));
        const profile = { name: 'みお', bio: '文学部の二年生です', url: 'https://example.com/mio/' };
        const pass = { ...kFirst, designs, design: designs[8], modern: true, noindex: false, profile, name: 'owner' };
        await page.$eval(`input[value="${pass.design}"]`, (input) => input.click());
        await (await control(page, 'radio', '今のWeb向け（UTF-8・スマホ対応）')).click();
        for (const [label, text] of [['名前', profile.name], ['ひとこと', profile.bio], ['公開先', profile.url]]) {
            await (await control(page, 'textbox', label)).type(text);
        }
        await (await control(page, 'button', '決定')).click();
        await waitForScreen(page, 'filemirevo');
        await waitForDraft(page, (d) => d.text.includes(`\nurl ${profile.url.length}\n${profile.url}\n`), 'the draft with the owner');
        owner.process().kill('SIGKILL');
        await new Promise((done) => owner.process().once('exit', done));

        owner = await start(own.dir);
        const downloads = await catchDownloads(owner, join(scratch, 'owner-downloads'));
        const again = await openSite(owner, server.origin);
        const box = await afterCreate(again);
        if (!box.startsWith(`前回の続きがあります（${kFirst.title}、`)) fail(`the owner's draft offered as ${box}`);
        await again.keyboard.press('Enter'); // はい
        await waitForScreen(again, 'answer');
        await chord(again, 'Control', 'Enter');
        await waitForScreen(again, 'desin');
        const shown = await shownProfile(again);
        if (JSON.stringify(shown) !== JSON.stringify(profile)) fail(`the resumed draft's owner reads ${JSON.stringify(shown)}`);
        const chosen = await again.$eval('fieldset.edition input:checked', (input) => input.value);
        if (chosen !== 'modern') fail(`the resumed draft's edition is ${chosen}`);
        await (await control(again, 'button', '決定')).click();
        await waitForScreen(again, 'filemirevo');
        await again.keyboard.sendCharacter(pass.name);
        await again.keyboard.press('Enter');
        await waitForScreen(again, 'last');
        const got = await downloads.bytes('owner.html');
        if (!got.equals(nativePage(pass))) fail('the page of the resumed draft with an owner differs from mirevo-page\'s');
        failures.push(...(await problems(again)));
    } finally {
        await owner.close().catch(() => undefined);
        own.remove();
    }
}

requireChromium();
rmSync(scratch, { recursive: true, force: true });
mkdirSync(join(scratch, 'native'), { recursive: true });
const profile = freshProfile();
const server = await serveFolder(siteArg);
let browser = null;
try {
    // A first tab answers 30 questions; a second starts its own pass.
    browser = await start(profile.dir);
    const first = await openSite(browser, server.origin);
    await keyboardToQuestions(first, kFirst);
    await answerSome(first, 1, 30);
    await waitForDraftAt(first, 31);
    // Typed, then a pause: saved with no 次へ.
    await first.keyboard.sendCharacter('途中まで');
    await waitForDraft(first, (d) => d.text.includes('\nanswer 31 '));

    const second = await openSite(browser, server.origin);
    const offered = await afterCreate(second);
    if (offered !== 'select') fail(`a second tab was offered the first one's draft: ${offered}`);
    else await second.keyboard.press('Escape');
    await waitForScreen(second, 'start');
    await keyboardToQuestions(second, kSecond);
    await answerSome(second, 1, 3);
    const both = await waitForDraftAt(second, 4);
    if (both.length !== 2) fail(`two tabs keep two drafts, not ${both.length}`);
    // Typed, then the tab hidden: saved at once, the pause's timer never firing.
    await second.evaluate(() => {
        window.setTimeout = () => 0;
        document.querySelector('textarea').value = '隠す前に';
        document.querySelector('textarea').dispatchEvent(new Event('input'));
        Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
    });
    await waitForDraft(second, (d) => d.question === 4 && d.text.includes('\nanswer 4 '), 'the answer typed before the tab was hidden');
    failures.push(...(await problems(first)), ...(await problems(second)));

    // As a phone throws the tab away.
    browser.process().kill('SIGKILL');
    await new Promise((done) => browser.process().once('exit', done));
    browser = await start(profile.dir);
    const downloads = await catchDownloads(browser, join(scratch, 'downloads'));
    const page = await openSite(browser, server.origin);
    if ((await afterCreate(page)) !== 'resume') throw new Error('the two drafts are not listed');
    const rows = await page.$$eval('main fieldset label', (labels) => labels.map((l) => l.textContent));
    const at = rows.findIndex((row) => row.startsWith(`${kFirst.title}　質問31まで　`));
    if (at < 0 || !rows.some((row) => row.startsWith(`${kSecond.title}　質問4まで　`))) {
        throw new Error(`the drafts listed: ${JSON.stringify(rows)}`);
    }
    for (const v of await runAxe(page)) fail(`the drafts listed: axe ${v}`);
    for (let i = 0; i < at; i++) await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter'); // 再開
    await waitForScreen(page, 'answer');
    const shown = await page.$eval('button.jump', (b) => b.textContent);
    if (shown !== 'Q 31 / 100') fail(`再開 went on at ${shown}, not question 31`);
    const kept = await page.$eval('textarea', (box) => box.value);
    if (kept !== '途中まで') fail(`question 31 holds ${JSON.stringify(kept)}, not what was typed before the kill`);
    await page.$eval('textarea', (box) => box.select());
    await page.keyboard.press('Backspace');
    await answerSome(page, 31, 100);
    const designs = await page.$$eval('fieldset.designs input', (inputs) => inputs.map((i) => i.value));
    const pass = { ...kFirst, designs, design: designs[3], modern: true, noindex: false, name: 'resumed' };
    await keyboardDesignAndName(page, pass);
    const got = await downloads.bytes('resumed.html');
    if (!got.equals(nativePage(pass))) fail('the page of the resumed pass differs from mirevo-page\'s');

    // 共有…: the Markdown copied is mirevo-page's.
    await browser.defaultBrowserContext().overridePermissions(server.origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    await (await control(page, 'button', '共有…')).click();
    await (await control(page, 'radio', 'Markdown')).click();
    for (const v of await runAxe(page)) fail(`共有…: axe ${v}`);
    await (await control(page, 'button', 'コピー')).click();
    await page.waitForFunction(() => document.querySelector('dialog .status')?.textContent);
    const copyStatus = await page.$eval('dialog .status', (p) => p.textContent);
    if (copyStatus !== 'クリップボードにコピーしました') fail(`コピー says ${copyStatus}`);
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    const markdown = execFileSync(pageProgram, ['--format', 'markdown', '--set', kFirst.title, '--answers', answersFile,
        '--q-mat', resolve(here, '../../data/q_mat')], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
    if (copied !== markdown) fail('the Markdown copied differs from mirevo-page --format markdown');
    await page.keyboard.press('Escape');
    await page.waitForSelector('dialog[open]', { hidden: true });
    await (await control(page, 'button', 'OK')).click();
    await waitForScreen(page, 'start');
    const left = await storedDrafts(page);
    if (left.length !== 1 || left[0].question !== 4) fail(`after the page, the drafts left: ${JSON.stringify(left.map((d) => d.question))}`);
    failures.push(...(await problems(page)));

    // Storage full: the second tab's draft, gone on with, and every save refused.
    const full = await browser.newPage();
    await full.evaluateOnNewDocument(() => {
        const put = IDBObjectStore.prototype.put;
        IDBObjectStore.prototype.put = function (...args) {
            if (window.__storageFull) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
            return put.apply(this, args);
        };
    });
    await full.goto(`${server.origin}/`);
    await waitForScreen(full, 'start');
    const box = await afterCreate(full);
    if (!box.startsWith(`前回の続きがあります（${kSecond.title}、質問4まで）`)) fail(`one draft offered as ${box}`);
    await full.keyboard.press('Enter'); // はい
    await waitForScreen(full, 'answer');
    const before = (await storedDrafts(full))[0].text;
    await full.evaluate(() => (window.__storageFull = true));
    await answerSome(full, 4, 5);
    const notice = await full.waitForFunction(() => document.querySelector('#notices p[role="status"]')?.textContent || null);
    if (!(await notice.jsonValue()).startsWith('途中経過を保存できませんでした。')) fail('the notice says something else');
    if (await full.$('dialog[open]')) fail('the failed save opened a box');
    await full.click('#notices button');
    await answerSome(full, 6, 8);
    await full.waitForFunction(() => document.querySelector('button.jump')?.textContent === 'Q 9 / 100');
    const again = await full.$eval('#notices p', (p) => p.textContent);
    if (again !== '') fail(`the notice came again: ${again}`);
    const after = await storedDrafts(full);
    if (after.length !== 1 || after[0].text !== before) fail('a refused save did not keep the earlier draft whole');
    await browser.close();
    browser = null;

    await ownerKept(server);
} finally {
    await browser?.close().catch(() => undefined);
    await server.close();
    profile.remove();
}
finish(failures, 'site_drafts: a killed browser loses no draft; tabs keep their own; a full storage keeps the earlier draft');
