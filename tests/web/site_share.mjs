#!/usr/bin/env node
// 共有… in the browser: a pass of hostile answers and one long answer at
// phone width, then the questions chosen as on the desktop (すべて外す and
// a few ticked). The pictures are drawn as the core planned them: each
// chosen question's lines once across the pictures, in order, an unchosen one
// not at all; they download as NAME-01.png and on, 1080×1350 (one picture
// alone may be shorter). The Markdown copied for the choice is mirevo-page's
// with the other questions left out. With MIREVO_SHOTS naming a folder, the
// share box and the pictures are kept there to look at.
//   node site_share.mjs SITE_FOLDER MIREVO_PAGE SCRATCH_FOLDER

import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';

import {
    catchDownloads,
    control,
    finish,
    here,
    keyboardAnswers,
    keyboardDesignAndName,
    keyboardToQuestions,
    launch,
    openSite,
    problems,
    runAxe,
    siteTestArguments,
} from './site_helpers.mjs';
import { serveFolder } from './static_server.mjs';

const { siteArg, pageProgram, scratch } = siteTestArguments('site_share');
rmSync(scratch, { recursive: true, force: true });
mkdirSync(scratch, { recursive: true });
const shots = process.env.MIREVO_SHOTS ? resolve(process.env.MIREVO_SHOTS) : null;
const kSet = { genre: '職業', title: '大学生に100の質問' };
const kLong = 7;
const answers = readFileSync(join(here, 'hostile_answers.txt'), 'utf8').split(/\r?\n/).slice(0, 100);
// The longest answer there is (499 characters), in sentences that wrap.
answers[kLong - 1] = '長い答えの一節、句読点「かぎかっこ」も入れて。'.repeat(40).slice(0, 499);
const answersFile = join(scratch, 'answers.txt');
writeFileSync(answersFile, answers.map((a) => `${a}\n`).join(''));
const kChosen = [1, 2, kLong, 12, 40];
const failures = [];
const fail = (text) => failures.push(text);

// The width and height a PNG's header gives.
function pngSize(bytes) {
    return { width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20) };
}

// Every chosen question's lines lie once on the pictures, in order, and no other question's.
function checkPlan(data, chosen) {
    const { items, sheets } = data.layout;
    const numbers = items.map((item) => item.number);
    if (JSON.stringify(numbers) !== JSON.stringify(chosen)) fail(`the pictures hold questions ${numbers}, not ${chosen}`);
    for (const item of items) {
        const next = { questionLines: 0, answerLines: 0 };
        for (const sheet of sheets) {
            for (const piece of sheet.pieces.filter((p) => p.question === item.number)) {
                for (const part of ['questionLines', 'answerLines']) {
                    const [first, count] = piece[part];
                    if (count > 0 && first !== next[part]) fail(`Q${item.number}'s ${part} run ${first} after ${next[part]}`);
                    next[part] += count;
                }
            }
        }
        if (next.questionLines !== item.question.lines.length) fail(`Q${item.number}'s question lines drawn: ${next.questionLines}`);
        if (next.answerLines !== item.answer.lines.length) fail(`Q${item.number}'s answer lines drawn: ${next.answerLines}`);
    }
    for (const [i, sheet] of sheets.entries()) {
        if (sheets.length > 1 && sheet.height !== 1350) fail(`picture ${i + 1} is ${sheet.height} tall`);
        for (const piece of sheet.pieces) {
            if (piece.top + piece.height > sheet.height - 32) fail(`picture ${i + 1}: Q${piece.question} runs past the foot`);
        }
    }
}

// The answers' words as the text share gives them, and as the pictures' lines hold them.
function answerWords(text) {
    const words = new Map();
    for (const section of text.split(/\n(?=Q\d{3}\. )/).slice(1)) {
        const at = section.indexOf('\nA.');
        words.set(Number(section.slice(1, 4)), section.slice(at + 3).replace(/\s+/g, ''));
    }
    return words;
}

// mirevo-page's Markdown with only `chosen` questions' sections.
function nativeMarkdown(chosen) {
    const all = execFileSync(pageProgram, ['--format', 'markdown', '--set', kSet.title, '--answers', answersFile,
        '--q-mat', resolve(here, '../../data/q_mat')], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
    const [head, ...sections] = all.split(/\n(?=### Q\d{3}\\\. )/);
    const kept = sections.filter((s) => chosen.includes(Number(s.slice(5, 8))));
    return head + kept.map((s) => `\n${s}`).join('');
}

const server = await serveFolder(siteArg);
const { browser, close } = await launch();
try {
    const downloads = await catchDownloads(browser, join(scratch, 'downloads'));
    await browser.defaultBrowserContext().overridePermissions(server.origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    const page = await openSite(browser, server.origin);
    await keyboardToQuestions(page, kSet);
    await keyboardAnswers(page, answers);
    const designs = await page.$$eval('fieldset.designs input', (inputs) => inputs.map((i) => i.value));
    await keyboardDesignAndName(page, { designs, design: designs[5], modern: true, noindex: false, name: 'shared' });
    await (await control(page, 'button', '共有…')).click();
    await page.waitForSelector('dialog[open]');

    // The choice, as on the desktop: all at first, then none, then a few ticked.
    const tally = () => page.$eval('dialog .tally', (p) => p.textContent);
    if ((await tally()) !== '100 / 100 問を入れます') fail(`at first: ${await tally()}`);
    await (await control(page, 'button', 'すべて外す')).click();
    if ((await tally()) !== '0 / 100 問を入れます') fail(`after すべて外す: ${await tally()}`);
    if (!(await page.$eval('dialog button.default', (b) => b.disabled))) fail('コピー answers with no question chosen');
    const ticks = await page.$$('.share-questions input[type="checkbox"]');
    for (const n of kChosen) await ticks[n - 1].click();
    if ((await tally()) !== `${kChosen.length} / 100 問を入れます`) fail(`after ticking: ${await tally()}`);
    const text = await page.$eval('textarea.share-preview', (t) => t.value);

    // The pictures.
    await (await control(page, 'radio', '画像')).click();
    await page.waitForFunction(() => /^画像 \d+ 枚$/.test(document.querySelector('dialog .status')?.textContent ?? ''));
    const data = await page.$eval('.share-pictures', (div) => div.mirevoPictures);
    checkPlan(data, kChosen);
    const words = answerWords(text);
    for (const item of data.layout.items) {
        if (item.answer.lines.join('').replace(/\s+/g, '') !== words.get(item.number)) fail(`Q${item.number}'s answer on the pictures differs from its text`);
    }
    const shown = await page.$$eval('.share-pictures canvas', (canvases) => canvases.map((c) => c.getAttribute('aria-label')));
    const count = data.layout.sheets.length;
    if (shown.length !== count || shown[0] !== `画像 1 / ${count}`) fail(`the preview shows ${JSON.stringify(shown)}`);
    for (const v of await runAxe(page)) fail(`共有… with pictures: axe ${v}`);
    if (shots) await page.screenshot({ path: join(shots, 'phone-share-pictures.png') });
    await (await control(page, 'button', '保存…')).click();
    const digits = Math.max(2, String(count).length);
    for (let i = 1; i <= count; i++) {
        const name = `shared-${String(i).padStart(digits, '0')}.png`;
        const png = await downloads.bytes(name);
        const { width, height } = pngSize(png);
        const tall = data.layout.sheets[i - 1].height;
        if (width !== 1080 || height !== tall || (count > 1 && height !== 1350)) fail(`${name} is ${width}×${height}`);
        if (shots) writeFileSync(join(shots, name), png);
    }

    // The Markdown of the choice.
    await (await control(page, 'radio', 'Markdown')).click();
    await (await control(page, 'button', 'コピー')).click();
    await page.waitForFunction(() => document.querySelector('dialog .status')?.textContent === 'クリップボードにコピーしました');
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    if (copied !== nativeMarkdown(kChosen)) fail('the Markdown copied differs from mirevo-page\'s for the questions chosen');

    // 答えた質問だけ leaves out the questions the hostile answers leave empty.
    await (await control(page, 'button', '答えた質問だけ')).click();
    const answered = answers.filter((a) => a !== '').length;
    if ((await tally()) !== `${answered} / 100 問を入れます`) fail(`答えた質問だけ: ${await tally()}`);
    if (shots) await page.screenshot({ path: join(shots, 'phone-share.png') });
    await page.keyboard.press('Escape');
    await page.waitForSelector('dialog[open]', { hidden: true });
    failures.push(...(await problems(page)));
} finally {
    await close();
    await server.close();
}
finish(failures, 'site_share: the pictures hold every chosen answer once, 1080×1350, and the Markdown is mirevo-page\'s');
