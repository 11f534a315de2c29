#!/usr/bin/env node
// The browser edition as readers meet it, beside the keyboard passes of
// site_pass.mjs:
//  - axe-core on every screen and box at 320 and 1280 px, light and dark, and
//    at 320 px: no sideways scrolling, 44 px targets, 16 px text, and with an
//    on-screen keyboard open the answer box and 次へ still in view;
//  - a pass at 375 px with touch emulation whose download equals mirevo-page's;
//  - the Content Security Policy, no request to another host, no cookies,
//    previews in a frame that runs no script, an opened page that runs none;
//  - bad input: an answer past 999 bytes, a refused download, a set that
//    fails to load (the site served without it), a page address that is no
//    web address: a clear message, nothing lost.
//   node site_checks.mjs SITE_FOLDER MIREVO_PAGE SCRATCH_FOLDER

import { execFileSync } from 'node:child_process';
import { cpSync, mkdirSync, readFileSync, rmSync } from 'node:fs';
import { join, resolve } from 'node:path';

import {
    catchDownloads,
    chord,
    control,
    declineDrafts,
    focusedName,
    here,
    keyboardAnswers,
    keyboardDesignAndName,
    keyboardToQuestions,
    kPolicy,
    launch,
    nativePageWriter,
    openSite,
    problems,
    runAxe,
    shownProfile,
    siteTestArguments,
    waitForScreen,
} from './site_helpers.mjs';
import { serveFolder } from './static_server.mjs';

const { siteArg, pageProgram, scratch } = siteTestArguments('site_checks');
const answersFile = join(here, 'hostile_answers.txt');
const answers = readFileSync(answersFile, 'utf8').split(/\r?\n/).slice(0, 100);
const kSet = { genre: 'その他', title: '何処かに繋がる１００の希望' };
const failures = [];
const fail = (text) => failures.push(text);

const nativePage = nativePageWriter(pageProgram, scratch, answersFile);

// ------------------------------------------------------------ every screen

// What a phone's reader runs into: sideways scrolling, small targets, small text.
function phoneLayout() {
    const found = [];
    const root = document.documentElement;
    if (root.scrollWidth > window.innerWidth) found.push(`scrolls sideways: ${root.scrollWidth} > ${window.innerWidth}`);
    const shown = (element) => {
        const rect = element.getBoundingClientRect();
        return rect.width > 0 && rect.height > 0 && getComputedStyle(element).visibility !== 'hidden';
    };
    const box = document.querySelector('dialog[open]');
    const scope = box ?? document;
    const name = (element) => `${element.tagName.toLowerCase()} "${(element.textContent || element.getAttribute('aria-label') || '').trim().slice(0, 20)}"`;
    for (const element of scope.querySelectorAll('button, select, input[type=text], textarea, label.choice, a')) {
        if (!shown(element)) continue;
        const rect = element.getBoundingClientRect();
        if (rect.height < 44 || (element.tagName !== 'A' && rect.width < 44)) {
            found.push(`target ${name(element)} is ${Math.round(rect.width)}x${Math.round(rect.height)}`);
        }
        if (rect.right > window.innerWidth + 0.5) found.push(`${name(element)} sticks out to ${Math.round(rect.right)}`);
    }
    const walker = document.createTreeWalker(scope === document ? document.body : scope, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        const parent = node.parentElement;
        if (!node.textContent.trim() || !parent || !shown(parent)) continue;
        const size = parseFloat(getComputedStyle(parent).fontSize);
        if (size < 16) found.push(`text "${node.textContent.trim().slice(0, 20)}" is ${size}px`);
    }
    return found;
}

async function checkScreen(page, view, what) {
    for (const v of await runAxe(page)) fail(`${view.name} ${what}: axe ${v}`);
    if (view.width <= 375) {
        for (const p of await page.evaluate(phoneLayout)) fail(`${view.name} ${what}: ${p}`);
    }
}

async function everyScreen(browser, origin, view) {
    const page = await openSite(browser, origin, view);
    try {
        await checkScreen(page, view, 'main screen');
        await page.keyboard.press('Enter');
        await declineDrafts(page);
        await page.keyboard.press('Enter'); // nothing chosen
        await page.waitForSelector('dialog[open]');
        await checkScreen(page, view, 'box "質問が選択されていません"');
        await page.keyboard.press('Enter');
        await page.waitForSelector('dialog[open]', { hidden: true });
        // A genre and a title chosen, then the notice.
        for (let i = 0; i < 5; i++) await page.keyboard.press('ArrowDown');
        await page.keyboard.press('Tab');
        await page.keyboard.press('ArrowDown');
        await checkScreen(page, view, 'set selection');
        await page.keyboard.press('Enter');
        await waitForScreen(page, 'war');
        await checkScreen(page, view, 'notice');
        await page.keyboard.press('Enter');
        await waitForScreen(page, 'answer');
        await page.keyboard.sendCharacter(answers[0]);
        await checkScreen(page, view, 'question screen');
        if (view.width <= 375) {
            // An on-screen keyboard takes the lower part of the screen.
            await page.setViewport({ width: view.width, height: 300 });
            const hidden = await page.evaluate(() =>
                ['textarea', 'button.default'].filter((selector) => {
                    const rect = document.querySelector(selector).getBoundingClientRect();
                    return rect.top < 0 || rect.bottom > window.innerHeight || rect.height < 40;
                }),
            );
            if (hidden.length) fail(`${view.name} with a keyboard open: ${hidden.join(', ')} out of view`);
            await page.setViewport({ width: view.width, height: view.height });
        }
        await chord(page, 'Control', 'g');
        await page.waitForSelector('dialog[open]');
        await checkScreen(page, view, 'question list');
        await page.keyboard.press('Escape');
        await page.waitForSelector('dialog[open]', { hidden: true });
        await page.keyboard.press('Escape');
        await page.waitForSelector('dialog[open]');
        await checkScreen(page, view, 'box "終了確認"');
        await page.keyboard.press('Escape'); // いいえ: the pass goes on
        await page.waitForSelector('dialog[open]', { hidden: true });
        await keyboardAnswers(page, []);
        await page.keyboard.press('Space');
        await page.waitForSelector('iframe.preview:not([hidden])');
        await checkScreen(page, view, 'design screen');
        // The modern page's owner, and the address refused beside its field.
        await (await control(page, 'radio', '今のWeb向け（UTF-8・スマホ対応）')).click();
        await (await control(page, 'textbox', '公開先')).type('example.com');
        await (await control(page, 'button', '決定')).click();
        await page.waitForSelector('.field-error:not([hidden])');
        await checkScreen(page, view, 'design screen with the owner and a refused address');
        await page.$eval('::-p-aria([name="公開先"][role="textbox"])', (input) => input.select());
        await page.keyboard.press('Backspace');
        await (await control(page, 'button', '決定')).click();
        await waitForScreen(page, 'filemirevo');
        await checkScreen(page, view, 'file name screen');
        await page.keyboard.sendCharacter('jikoshoukai');
        await page.keyboard.press('Enter');
        await waitForScreen(page, 'last');
        await checkScreen(page, view, 'last screen');
        for (const p of await problems(page)) fail(`${view.name}: ${p}`);
    } finally {
        await page.close();
    }
}

// ------------------------------------------------------------ touch

async function touchPass(browser, origin, downloads) {
    const page = await openSite(browser, origin, { width: 375, height: 740, touch: true });
    const pass = { ...kSet, design: 'テンプレ3(緑版)', modern: true, noindex: false, name: 'touch' };
    const typed = ['はじめまして', '', 'タッチで答えました'];
    try {
        await (await control(page, 'button', '作成')).tap();
        await declineDrafts(page);
        // A tap on a list opens the phone's own picker; the choice is what it sets.
        const genre = await control(page, 'combobox', 'ジャンル指定');
        await genre.tap();
        await genre.select(await genre.evaluate((s, g) => [...s.options].find((o) => o.text === g).value, pass.genre));
        const titles = await control(page, 'listbox', '質問セット');
        await titles.select(await titles.evaluate((s, t) => [...s.options].find((o) => o.text === t).value, pass.title));
        await (await control(page, 'button', '回答する')).tap();
        await waitForScreen(page, 'war');
        await (await control(page, 'button', '規約を読んだ')).tap();
        await waitForScreen(page, 'answer');
        const next = await control(page, 'button', '次へ');
        for (let n = 1; n <= 100; n++) {
            if (typed[n - 1]) {
                await page.tap('textarea');
                await page.keyboard.sendCharacter(typed[n - 1]);
            }
            await next.tap();
        }
        await waitForScreen(page, 'desin');
        await (await control(page, 'radio', pass.design)).tap();
        await (await control(page, 'radio', '今のWeb向け（UTF-8・スマホ対応）')).tap();
        await (await control(page, 'button', '決定')).tap();
        await waitForScreen(page, 'filemirevo');
        await (await control(page, 'textbox', 'ファイル名')).tap();
        await page.keyboard.sendCharacter(pass.name);
        await (await control(page, 'button', '確定')).tap();
        await waitForScreen(page, 'last');
        const answersPath = join(scratch, 'touch_answers.txt');
        mkdirSync(scratch, { recursive: true });
        execFileSync('sh', ['-c', `printf '%s\\n' "$@" > "${answersPath}"`, 'sh', ...typed]);
        const got = await downloads.bytes('touch.html');
        if (!got.equals(nativePage(pass, answersPath))) fail('touch pass: the download differs from mirevo-page\'s page');
        for (const p of await problems(page)) fail(`touch pass: ${p}`);
    } finally {
        await page.close();
    }
}

// ------------------------------------------------------------ safety

async function safety(browser, origin, downloads) {
    const page = await openSite(browser, origin, { width: 1280, height: 800 });
    try {
        const policy = await page.$eval('meta[http-equiv="Content-Security-Policy"]', (m) => m.content);
        if (policy !== kPolicy) fail(`the policy reads ${policy}`);
        // A script put into the site by any means does not run.
        const ran = await page.evaluate(async () => {
            const script = document.createElement('script');
            script.textContent = 'window.__injected = 1';
            document.head.append(script);
            await new Promise((resolve) => setTimeout(resolve, 100));
            return window.__injected === 1;
        });
        if (ran) fail('an inline script ran despite the policy');
        const violations = await page.evaluate(() => (window.__cspViolations || []).length);
        if (violations === 0) fail('the blocked script was not reported as a policy violation');
        await page.evaluate(() => (window.__cspViolations = []));

        // The hostile answers, classic: their scripts must run nowhere. Less
        // the one that sends the page elsewhere at once (a refresh, not a
        // script), which an opened page obeys as its downloaded file would.
        await keyboardToQuestions(page, kSet);
        await keyboardAnswers(page, answers.map((a) => (/http-equiv="refresh"/.test(a) ? '' : a)));
        await page.keyboard.press('Space');
        const frame = await page.waitForSelector('iframe.preview:not([hidden])');
        const attributes = await frame.evaluate((f) => ({ sandbox: f.getAttribute('sandbox'), src: f.src }));
        if (attributes.sandbox !== '' || !attributes.src.startsWith('blob:')) {
            fail(`the preview frame is ${JSON.stringify(attributes)}`);
        }
        // Once the preview has loaded, its document is out of the site's reach.
        let reachable = true;
        for (let i = 0; i < 100 && reachable; i++) {
            reachable = await frame.evaluate((f) => f.contentDocument !== null);
            if (reachable) await new Promise((resolve) => setTimeout(resolve, 100));
        }
        if (reachable) fail('the preview frame\'s document is reachable from the site');
        await page.keyboard.press('Enter');
        await waitForScreen(page, 'filemirevo');
        await page.keyboard.sendCharacter('hostile');
        await page.keyboard.press('Enter');
        await waitForScreen(page, 'last');
        await downloads.bytes('hostile.html');
        await (await control(page, 'link', '開く')).click();
        const target = await browser.waitForTarget((t) => t.type() === 'page' && t.url().startsWith('blob:'));
        const tab = await target.page();
        await tab.waitForFunction(() => document.readyState === 'complete');
        const state = await tab.evaluate(() => ({ pwned: window.__mirevo_pwned, charset: document.characterSet }));
        if (state.pwned !== undefined) fail(`the opened page ran its answers' script (${state.pwned})`);
        if (state.charset !== 'Shift_JIS') fail(`the opened classic page reads as ${state.charset}`);
        await tab.close();
        if (await page.evaluate(() => window.__mirevo_pwned) !== undefined) fail('an answer\'s script ran in the site');
        if ((await page.cookies()).length) fail('the site set cookies');
        for (const p of await problems(page)) fail(`safety pass: ${p}`);
    } finally {
        await page.close();
    }
}

// ------------------------------------------------------------ bad input

async function tooLong(browser, origin) {
    const page = await openSite(browser, origin, { width: 375, height: 740 });
    try {
        await keyboardToQuestions(page, kSet);
        const box = await page.$('textarea');
        const room = async () => page.$eval('[role="status"]', (s) => s.textContent);
        await page.keyboard.sendCharacter('あ'.repeat(600)); // 1200 bytes
        let value = await box.evaluate((t) => t.value);
        if (value !== 'あ'.repeat(499)) fail(`a 1200-byte paste kept ${value.length} characters, not the 499 that fit`);
        if (!(await room()).includes('上限の999バイトに達しました')) fail(`the limit is not shown: ${await room()}`);
        await page.keyboard.sendCharacter('a');
        value = await box.evaluate((t) => t.value);
        if (value !== 'あ'.repeat(499) + 'a') fail('the last byte could not be typed');
        await page.keyboard.sendCharacter('いう');
        if ((await box.evaluate((t) => t.value)) !== value) fail('typing past the limit was not refused');
        // Typing in the middle keeps what follows.
        await box.evaluate((t) => t.setSelectionRange(0, 0));
        await page.keyboard.sendCharacter('x');
        if ((await box.evaluate((t) => t.value)) !== value) fail('typing at the start past the limit changed the answer');
        await box.evaluate((t) => t.setSelectionRange(0, 2));
        await page.keyboard.sendCharacter('xyz'); // two characters (4 bytes) out, three bytes in
        if ((await box.evaluate((t) => t.value)) !== 'xyz' + value.slice(2)) fail('replacing within the limit failed');
        const kept = await box.evaluate((t) => t.value);
        await chord(page, 'Control', 'Enter');
        await (await control(page, 'button', '戻る')).click();
        if ((await box.evaluate((t) => t.value)) !== kept) fail('the answer at the limit was not kept whole');
        if ((await room()) !== '残り 1 バイト') fail(`the room reads ${await room()}`);

        // The question list: the answered one marked, a typed number chosen,
        // Enter goes there with the focus in its answer; the answer on screen is kept.
        await chord(page, 'Control', 'g');
        const list = await control(page, 'listbox', '質問の一覧');
        const first = await list.evaluate((s) => s.options[0].textContent);
        if (!first.startsWith('1　回答済み')) fail(`the list's first row reads ${first}`);
        await page.keyboard.type('50');
        await page.keyboard.press('Enter');
        await page.waitForSelector('dialog[open]', { hidden: true });
        const shown = await page.$eval('h1', (h) => h.textContent);
        if (!shown.startsWith('050')) fail(`Enter on 50 in the list shows ${shown}`);
        const focus = await page.evaluate(() => document.activeElement.tagName);
        if (focus !== 'TEXTAREA') fail(`after the list the focus is on ${focus}`);
        await page.keyboard.sendCharacter('五十');
        await chord(page, 'Control', 'g');
        await control(page, 'listbox', '質問の一覧');
        await page.keyboard.press('Escape');
        await page.waitForSelector('dialog[open]', { hidden: true });
        if ((await box.evaluate((t) => t.value)) !== '五十') fail('the list lost the answer on screen');
        for (const p of await problems(page)) fail(`limit pass: ${p}`);
    } finally {
        await page.close();
    }
}

async function refusedDownload(browser, origin, downloads) {
    const page = await openSite(browser, origin, { width: 375, height: 740 });
    const pass = { ...kSet, design: 'テンプレ2(青版)', modern: false, noindex: false, name: 'refused' };
    try {
        await downloads.deny();
        await keyboardToQuestions(page, pass);
        await keyboardAnswers(page, answers);
        await keyboardDesignAndName(page, { ...pass, designs: await page.$$eval('fieldset.designs input', (i) => i.map((x) => x.value)) });
        const note = await page.$eval('main', (m) => m.textContent);
        if (!note.includes('ダウンロードされていないときは「refused.html」を押すと、もう一度保存できます。')) {
            fail('the last screen does not say how to save the page again');
        }
        await new Promise((resolve) => setTimeout(resolve, 300));
        downloads.forget('refused.html');
        await downloads.allow();
        await (await control(page, 'link', 'refused.html')).click();
        const got = await downloads.bytes('refused.html');
        if (!got.equals(nativePage(pass))) fail('after a refused download, the page saved again differs from mirevo-page\'s');
        for (const p of await problems(page)) fail(`refused download: ${p}`);
    } finally {
        await downloads.allow();
        await page.close();
    }
}

// An address that is no web address: the desktop's message beside the
// field (no box), the focus on it, every field kept; put right, the page is
// mirevo-page's with the same owner.
async function badAddress(browser, origin, downloads) {
    const page = await openSite(browser, origin, { width: 375, height: 740 });
    const profile = { name: 'みお', bio: '文学部の二年生です', url: 'https://example.com/mio/' };
    const typed = { ...profile, url: 'example.com/mio/' };
    const pass = { ...kSet, design: 'テンプレ1(Ver1)', modern: true, noindex: false, profile, name: 'owner' };
    try {
        await keyboardToQuestions(page, pass);
        await keyboardAnswers(page, answers);
        await page.keyboard.press('Space');
        await (await control(page, 'radio', '今のWeb向け（UTF-8・スマホ対応）')).click();
        for (const [label, text] of [['名前', typed.name], ['ひとこと', typed.bio], ['公開先', typed.url]]) {
            await (await control(page, 'textbox', label)).type(text);
        }
        await (await control(page, 'button', '決定')).click();
        const message = await page.waitForSelector('.field-error:not([hidden])');
        const said = await message.evaluate((p) => p.textContent);
        if (said !== '公開先は http:// か https:// で始まるアドレスを入れてください。') fail(`a bad address says ${said}`);
        if (await page.$('dialog[open]')) fail('a bad address opened a box');
        const focused = await focusedName(page);
        if (focused?.name !== '公開先') fail(`after a bad address the focus is on ${JSON.stringify(focused)}`);
        const described = await page.$eval('::-p-aria([name="公開先"][role="textbox"])', (input) =>
            input.getAttribute('aria-invalid') === 'true' && document.getElementById(input.getAttribute('aria-describedby'))?.textContent);
        if (described !== said) fail('the refused address is not marked invalid and described by the message');
        if (JSON.stringify(await shownProfile(page)) !== JSON.stringify(typed)) fail('a bad address lost what was typed');
        if (!(await page.$('main[data-screen="desin"]'))) fail('a bad address left the design screen');
        // The address put right: the message goes, the page carries the owner.
        await page.keyboard.press('Home');
        await page.keyboard.sendCharacter('https://');
        if (await page.$('.field-error:not([hidden])')) fail('the message stays while the address is put right');
        await (await control(page, 'button', '決定')).click();
        await waitForScreen(page, 'filemirevo');
        await page.keyboard.sendCharacter(pass.name);
        await page.keyboard.press('Enter');
        await waitForScreen(page, 'last');
        const got = await downloads.bytes('owner.html');
        if (!got.equals(nativePage(pass))) fail('the page with an owner differs from mirevo-page --name --bio --url');
        for (const p of await problems(page)) fail(`bad address: ${p}`);
    } finally {
        await page.close();
    }
}

async function missingSet(browser) {
    const site = join(scratch, 'site-without-a-set');
    rmSync(site, { recursive: true, force: true });
    cpSync(siteArg, site, { recursive: true });
    rmSync(join(site, 'q_mat', `${kSet.title}.txt`));
    const server = await serveFolder(site);
    const page = await openSite(browser, server.origin, { width: 375, height: 740 });
    try {
        await page.keyboard.press('Enter');
        await declineDrafts(page);
        await page.keyboard.press('Escape');
        await waitForScreen(page, 'start');
        const chosen = keyboardToQuestions(page, kSet).catch(() => undefined);
        const box = await page.waitForSelector('dialog[open]');
        const text = await box.evaluate((d) => d.textContent);
        if (!text.includes('読み込みファイルをオープンできません')) fail(`a missing set says ${text}`);
        await page.keyboard.press('Enter');
        await waitForScreen(page, 'select');
        const fresh = await page.$eval('select', (s) => s.value);
        if (fresh !== '') fail('after a missing set the selection does not start afresh');
        await chosen;
        // Another set still works.
        await page.keyboard.press('Escape');
        await waitForScreen(page, 'start');
        await keyboardToQuestions(page, { genre: 'その他', title: 'Ａ型に100の質問' });
        for (const p of (await problems(page)).filter((p) => !p.includes('404'))) fail(`missing set: ${p}`);
    } finally {
        await page.close();
        await server.close();
    }
}

// ------------------------------------------------------------ main

rmSync(scratch, { recursive: true, force: true });
mkdirSync(join(scratch, 'native'), { recursive: true });
const server = await serveFolder(siteArg);
const { browser, close } = await launch();
try {
    const downloads = await catchDownloads(browser, join(scratch, 'downloads'));
    const steps = [
        ['bad input: past 999 bytes', () => tooLong(browser, server.origin)],
        ['bad input: a set that fails to load', () => missingSet(browser)],
        ['bad input: a refused download', () => refusedDownload(browser, server.origin, downloads)],
        ['safety', () => safety(browser, server.origin, downloads)],
        ['touch pass at 375 px', () => touchPass(browser, server.origin, downloads)],
        // After the passes that expect the classic edition remembered.
        ['bad input: an address that is no web address', () => badAddress(browser, server.origin, downloads)],
    ];
    for (const view of [
        { name: '320 light', width: 320, height: 568 },
        { name: '320 dark', width: 320, height: 568, dark: true },
        { name: '1280 light', width: 1280, height: 800 },
        { name: '1280 dark', width: 1280, height: 800, dark: true },
    ]) {
        steps.push([`every screen at ${view.name}`, () => everyScreen(browser, server.origin, view)]);
    }
    // SITE_CHECKS_ONLY=text runs only the checks whose names hold it.
    const only = process.env.SITE_CHECKS_ONLY;
    for (const [name, step] of steps.filter(([name]) => !only || name.includes(only))) {
        const before = failures.length;
        try {
            await step();
        } catch (error) {
            fail(`${name}: ${error.stack || error}`);
        }
        console.log(`${failures.length === before ? 'ok' : 'FAILED'} ${name}`);
    }
} finally {
    await close();
    await server.close();
}
if (failures.length) {
    console.error([...new Set(failures)].join('\n'));
    process.exit(1);
}
console.log('site_checks: all good');
