#!/usr/bin/env node
// Screenshots of every screen of the browser edition, as a reader's browser
// shows them: for the README (docs/web) and for looking at a change.
//   node tests/web/site_screens.mjs SITE_FOLDER OUT_FOLDER [WIDTHxHEIGHT] [PREFIX] [dark]
// writes OUT_FOLDER/PREFIXscreen.png for each screen (PREFIX: for example phone-).

import { mkdirSync } from 'node:fs';
import { join } from 'node:path';

import { chord, control, declineDrafts, launch, openSite, waitForScreen } from './site_helpers.mjs';
import { serveFolder } from './static_server.mjs';

const [siteArg, outArg, sizeArg = '375x740', prefix = '', scheme] = process.argv.slice(2);
if (!siteArg || !outArg) {
    console.error('usage: node tests/web/site_screens.mjs SITE_FOLDER OUT_FOLDER [WIDTHxHEIGHT] [PREFIX] [dark]');
    process.exit(2);
}
const [width, height] = sizeArg.split('x').map(Number);
mkdirSync(outArg, { recursive: true });
const server = await serveFolder(siteArg);
const { browser, close } = await launch();
try {
    const page = await openSite(browser, server.origin, { width, height: height || 740, dark: scheme === 'dark' });
    const shot = (name, fullPage = false) => page.screenshot({ path: join(outArg, `${prefix}${name}.png`), fullPage });
    await shot('start');
    await (await control(page, 'button', '作成')).click();
    await waitForScreen(page, 'select');
    await page.select('select:first-of-type', '4');
    await page.focus('select.titles');
    await page.keyboard.press('ArrowDown');
    await shot('select');
    await page.goto(`${server.origin}/`);
    await waitForScreen(page, 'start');
    await page.keyboard.press('Enter');
    await waitForScreen(page, 'select');
    for (let i = 0; i < 5; i++) await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Tab');
    for (let i = 0; i < 2; i++) await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    await waitForScreen(page, 'war');
    await shot('war');
    await page.keyboard.press('Enter');
    await waitForScreen(page, 'answer');
    await page.keyboard.press('Escape');
    await page.waitForSelector('dialog[open]');
    await shot('quit_question');
    await page.keyboard.press('Escape');
    await page.keyboard.sendCharacter('はじめまして。');
    await chord(page, 'Control', 'Enter');
    await page.keyboard.sendCharacter('よろしくお願いします。');
    await shot('answer');
    await chord(page, 'Control', 'g');
    await page.waitForSelector('dialog[open]');
    await shot('jump_list');
    await page.keyboard.press('Escape');
    for (let n = 2; n <= 100; n++) await chord(page, 'Control', 'Enter');
    await waitForScreen(page, 'desin');
    await page.keyboard.press('Space');
    await page.keyboard.press('ArrowDown');
    // The modern edition with its owner, the fields in view.
    await (await control(page, 'radio', '今のWeb向け（UTF-8・スマホ対応）')).click();
    await (await control(page, 'textbox', '名前')).type('みお');
    await (await control(page, 'textbox', 'ひとこと')).type('文学部の二年生です');
    await page.keyboard.press('Tab'); // the preview follows a field once left
    await page.$eval('fieldset.edition', (fieldset) => fieldset.scrollIntoView());
    await page.waitForSelector('iframe.preview:not([hidden])');
    await new Promise((resolve) => setTimeout(resolve, 500)); // the frame's own paint
    await shot('desin');
    await shot('desin_full', true);
    await (await control(page, 'button', '決定')).click();
    await waitForScreen(page, 'filemirevo');
    await page.keyboard.sendCharacter('jikoshoukai');
    await shot('filemirevo');
    await page.keyboard.press('Enter');
    await waitForScreen(page, 'last');
    await shot('last');
    await (await control(page, 'button', '共有…')).click();
    await page.waitForSelector('dialog[open]');
    await shot('share');
    await (await control(page, 'radio', '画像')).click();
    await page.waitForFunction(() => /^画像 \d+ 枚$/.test(document.querySelector('dialog .status')?.textContent ?? ''));
    await page.$eval('.share-pictures', (pictures) => pictures.scrollIntoView());
    await shot('share_pictures');
    await page.keyboard.press('Escape');
    await (await control(page, 'button', 'OK')).click();
    await waitForScreen(page, 'start');
    // Two passes left behind, as a phone drops a tab: their drafts are offered.
    for (const title of [2, 3]) {
        await page.keyboard.press('Enter');
        await declineDrafts(page);
        for (let i = 0; i < 5; i++) await page.keyboard.press('ArrowDown');
        await page.keyboard.press('Tab');
        for (let i = 0; i < title; i++) await page.keyboard.press('ArrowDown');
        await page.keyboard.press('Enter');
        await waitForScreen(page, 'war');
        await page.keyboard.press('Enter');
        await waitForScreen(page, 'answer');
        for (let n = 1; n <= 5 * title; n++) await chord(page, 'Control', 'Enter');
        await new Promise((resolve) => setTimeout(resolve, 500)); // the draft saved
        await page.goto(`${server.origin}/`);
        await waitForScreen(page, 'start');
        if (title === 2) {
            await page.keyboard.press('Enter');
            await page.waitForSelector('dialog[open]');
            await shot('resume_question');
            await page.keyboard.press('Escape');
            await waitForScreen(page, 'select');
            await page.goto(`${server.origin}/`);
            await waitForScreen(page, 'start');
        }
    }
    await page.keyboard.press('Enter');
    await waitForScreen(page, 'resume');
    await shot('resume');
    if (page.problems.length) console.error(page.problems.join('\n'));
} finally {
    await close();
    await server.close();
}
