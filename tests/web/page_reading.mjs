#!/usr/bin/env node
// The modern page read as its readers read it, in every design, with a
// hundred ordinary answers: on a phone a link to an answer shows that answer
// at the top, marked, also the last one; a question's accessible name is its
// text alone; Japanese headings break between phrases; and on paper (Chromium's
// PDF, A4) the page is black on white, without the list of numbers, with link
// addresses written out, on at most kMaxSheets sheets.
//   node page_reading.mjs MIREVO_PAGE SCRATCH_FOLDER [--sheets]
// --sheets only prints the sheet count of each design.

import { spawnSync } from 'node:child_process';
import { mkdirSync, readdirSync, rmSync, writeFileSync, readFileSync } from 'node:fs';
import { basename, dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { freshProfile, launchOptions, requireChromium } from './chromium.mjs';
import { serveFolder } from './static_server.mjs';

const here = dirname(fileURLToPath(import.meta.url));
// Ten sheets before the print style sheet; a question may no longer be split
// from its answer, which costs some room back.
const kMaxSheets = 8;
const kLink = 'https://example.com/mirevo';

function designsOf(program) {
    const run = spawnSync(program, ['--list'], { encoding: 'utf8' });
    const lines = run.stdout.split('\n');
    const at = lines.findIndex((l) => l.startsWith('Designs'));
    return lines.slice(at + 1).map((l) => l.trim()).filter(Boolean);
}

function writePages(program, folder) {
    const sets = resolve(here, '../../data/q_mat');
    const title = basename(readdirSync(sets).filter((f) => f.endsWith('.txt')).sort()[0], '.txt');
    const answers = readFileSync(resolve(here, '../../bench/lighthouse_answers.txt'), 'utf8').split('\n').slice(0, 100);
    answers[2] = `${answers[2]} <a href="${kLink}">リンク</a>`;
    const file = join(folder, 'answers.txt');
    writeFileSync(file, answers.join('\n') + '\n');
    return designsOf(program).map((design, i) => {
        const name = `page-${String(i + 1).padStart(2, '0')}`;
        const run = spawnSync(program, ['--set', title, '--design', design, '--answers', file, '--q-mat', sets,
            '--edition', 'modern', '--output', join(folder, name)], { encoding: 'utf8' });
        if (run.status !== 0) throw new Error(`mirevo-page ${design} failed: ${run.stderr}`);
        return { name: `${name}.html`, design };
    });
}

// Where the item an address names stands after the browser went there.
async function landing(page, url, id) {
    await page.goto(`${url}#${id}`, { waitUntil: 'load' });
    await page.waitForFunction((i) => document.getElementById(i)?.matches(':target'), {}, id);
    // Laid-out items move what is below them while they appear: wait until still.
    let last = null;
    for (let tries = 0; tries < 50; ++tries) {
        const now = await page.evaluate((i) => {
            const item = document.getElementById(i);
            const style = getComputedStyle(item);
            return { top: Math.round(item.getBoundingClientRect().top), outline: style.outlineStyle };
        }, id);
        if (last && last.top === now.top) return now;
        last = now;
        await new Promise((done) => setTimeout(done, 100));
    }
    return last;
}

async function checkScreen(browser, url, design, problems) {
    const page = await browser.newPage();
    try {
        await page.setViewport({ width: 375, height: 812, isMobile: true, hasTouch: true, deviceScaleFactor: 1 });
        await page.goto(url, { waitUntil: 'load' });
        // A question's accessible name is its text, without marks.
        const heading = await page.$('#q1 h2');
        const node = await page.accessibility.snapshot({ root: heading, interestingOnly: false });
        const text = await page.evaluate((h) => h.textContent.trim(), heading);
        if (node?.name !== text) problems.push(`${design}: the first question is named ${JSON.stringify(node?.name)}, expected ${JSON.stringify(text)}`);
        for (const id of ['q50', 'q100']) {
            const at = await landing(page, url, id);
            if (at.top < 0 || at.top > 40) problems.push(`${design}: #${id} stands at ${at.top}px, not at the top`);
            if (at.outline === 'none') problems.push(`${design}: #${id} is not marked when linked`);
        }
        const state = await page.evaluate(() => ({
            numbers: document.querySelectorAll('#numbers a[href^="#q"]').length,
            done: document.querySelectorAll('#numbers a.done').length,
            backs: document.querySelectorAll('a[href="#numbers"]').length,
            wordBreak: getComputedStyle(document.querySelector('.question')).wordBreak,
        }));
        if (state.numbers !== 100) problems.push(`${design}: ${state.numbers} numbers in the list, expected 100`);
        if (state.done !== 100) problems.push(`${design}: ${state.done} numbers marked answered, expected 100`);
        if (state.backs !== 10) problems.push(`${design}: ${state.backs} links back to the list, expected 10`);
        if (state.wordBreak !== 'auto-phrase') problems.push(`${design}: questions break by ${state.wordBreak}`);
    } finally {
        await page.close().catch(() => {});
    }
}

// The media type and colour scheme in one step: puppeteer's own calls each
// reset the other.
export async function emulateMedia(page, type, dark) {
    const session = await page.createCDPSession();
    await session.send('Emulation.setEmulatedMedia', {
        media: type ?? '',
        features: [{ name: 'prefers-color-scheme', value: dark ? 'dark' : 'light' }],
    });
}

async function checkPaper(browser, url, design, problems) {
    const page = await browser.newPage();
    try {
        // Printed from a phone in dark mode: the sheet is black on white all the same.
        await emulateMedia(page, 'print', true);
        await page.goto(url, { waitUntil: 'load' });
        const state = await page.evaluate((link) => {
            const answer = document.querySelector('#q1 .answer');
            const style = getComputedStyle(answer);
            const question = getComputedStyle(document.querySelector('#q1 .question'));
            const anchor = document.querySelector(`a[href="${link}"]`);
            return {
                numbers: document.getElementById('numbers') ? getComputedStyle(document.getElementById('numbers')).display : 'absent',
                text: style.color,
                back: getComputedStyle(document.body).backgroundColor,
                answerBack: style.backgroundColor,
                questionText: question.color,
                questionBack: question.backgroundColor,
                kept: getComputedStyle(document.getElementById('q1')).breakInside,
                address: anchor ? getComputedStyle(anchor, '::after').content : null,
            };
        }, kLink);
        const black = 'rgb(0, 0, 0)';
        const white = 'rgb(255, 255, 255)';
        if (!['none', 'absent'].includes(state.numbers)) problems.push(`${design}: the list of numbers is printed`);
        if (state.text !== black || state.questionText !== black) problems.push(`${design}: printed text is ${state.text} and ${state.questionText}, not black`);
        if (state.back !== white || ![white, 'rgba(0, 0, 0, 0)'].includes(state.answerBack) || ![white, 'rgba(0, 0, 0, 0)'].includes(state.questionBack)) {
            problems.push(`${design}: printed backgrounds ${state.back}, ${state.questionBack}, ${state.answerBack}, not white`);
        }
        if (state.kept !== 'avoid') problems.push(`${design}: an item may break across sheets (${state.kept})`);
        if (!state.address?.includes(kLink)) problems.push(`${design}: a link prints without its address (${state.address})`);
        const pdf = await page.pdf({ format: 'A4', printBackground: true });
        return (Buffer.from(pdf).toString('latin1').match(/\/Type\s*\/Page[^s]/g) ?? []).length;
    } finally {
        await page.close().catch(() => {});
    }
}

async function main() {
    const args = process.argv.slice(2);
    const sheetsOnly = args.includes('--sheets');
    const [program, scratchArg] = args.filter((a) => a !== '--sheets');
    if (!program || !scratchArg) {
        console.error('usage: node page_reading.mjs MIREVO_PAGE SCRATCH_FOLDER [--sheets]');
        return 2;
    }
    requireChromium();
    const puppeteer = (await import('puppeteer-core')).default;
    const scratch = resolve(scratchArg);
    rmSync(scratch, { recursive: true, force: true });
    mkdirSync(scratch, { recursive: true });
    const pages = writePages(program, scratch);

    const problems = [];
    const server = await serveFolder(scratch);
    const profile = freshProfile();
    const browser = await puppeteer.launch(launchOptions(profile.dir));
    try {
        for (const { name, design } of pages) {
            const url = `${server.origin}/${name}`;
            if (!sheetsOnly) await checkScreen(browser, url, design, problems);
            const sheets = await checkPaper(browser, url, design, sheetsOnly ? [] : problems);
            console.log(`${design}: ${sheets} A4 sheets`);
            if (!sheetsOnly && sheets > kMaxSheets) problems.push(`${design}: ${sheets} sheets, expected at most ${kMaxSheets}`);
        }
    } finally {
        await browser.close().catch(() => {});
        await server.close();
        profile.remove();
    }
    for (const p of problems) console.log(`FAIL ${p}`);
    return problems.length ? 1 : 0;
}

main().then(
    (code) => process.exit(code),
    (error) => {
        console.error(error.stack || String(error));
        process.exit(1);
    },
);
