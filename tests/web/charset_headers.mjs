#!/usr/bin/env node
// A UTF-8 page shows its Japanese whatever charset the host announces: the
// modern page and the classic page in UTF-8, served as Shift_JIS, as
// ISO-8859-1 and with no charset at all, each read by Chromium as UTF-8 with
// its title and an answer intact. The same page without its byte order mark,
// served as Shift_JIS, must read as mojibake: the check sees the fault.
//   node charset_headers.mjs MIREVO_PAGE SCRATCH_FOLDER

import { spawnSync } from 'node:child_process';
import { mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { basename, dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { freshProfile, launchOptions, requireChromium } from './chromium.mjs';
import { serveFolder } from './static_server.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const kAnswer = '海の見える坂の町、港の灯り';
const kHeaders = ['text/html; charset=shift_jis', 'text/html; charset=iso-8859-1', 'text/html'];
const kBom = Buffer.from([0xef, 0xbb, 0xbf]);

function writePages(program, folder) {
    const sets = resolve(here, '../../data/q_mat');
    const title = basename(readdirSync(sets).filter((f) => f.endsWith('.txt')).sort()[0], '.txt');
    const answers = join(folder, 'answers.txt');
    writeFileSync(answers, `${kAnswer}\n`);
    const common = ['--set', title, '--design', 'テンプレ2(緑版)', '--answers', answers, '--q-mat', sets];
    const variants = {
        modern: ['--edition', 'modern'],
        'classic-utf8': ['--encoding', 'utf-8'],
    };
    for (const [name, extra] of Object.entries(variants)) {
        const run = spawnSync(program, [...common, ...extra, '--output', join(folder, name)], { encoding: 'utf8' });
        if (run.status !== 0) throw new Error(`mirevo-page ${name} failed: ${run.stderr}`);
        const page = readFileSync(join(folder, `${name}.html`));
        if (!page.subarray(0, 3).equals(kBom)) throw new Error(`${name}.html does not open with a byte order mark`);
        // The page as written before the mark was added.
        writeFileSync(join(folder, `${name}-unmarked.html`), page.subarray(3));
    }
    return { title, names: Object.keys(variants) };
}

async function shown(browser, url) {
    const page = await browser.newPage();
    try {
        await page.goto(url, { waitUntil: 'load', timeout: 120_000 });
        return await page.evaluate(() => ({
            charset: document.characterSet,
            title: document.title.trim(),
            body: document.body ? document.body.innerText : '',
        }));
    } finally {
        await page.close().catch(() => {});
    }
}

async function main() {
    const [program, scratchArg] = process.argv.slice(2);
    if (!program || !scratchArg) {
        console.error('usage: node charset_headers.mjs MIREVO_PAGE SCRATCH_FOLDER');
        return 2;
    }
    requireChromium();
    const puppeteer = (await import('puppeteer-core')).default;
    const scratch = resolve(scratchArg);
    rmSync(scratch, { recursive: true, force: true });
    mkdirSync(scratch, { recursive: true });
    const { title, names } = writePages(program, scratch);

    const problems = [];
    const profile = freshProfile();
    const browser = await puppeteer.launch(launchOptions(profile.dir));
    try {
        for (const htmlType of kHeaders) {
            const server = await serveFolder(scratch, { htmlType });
            try {
                for (const name of names) {
                    const got = await shown(browser, `${server.origin}/${name}.html`);
                    const where = `${name}.html served as "${htmlType}"`;
                    if (got.charset !== 'UTF-8') problems.push(`${where}: read as ${got.charset}`);
                    if (got.title !== title) problems.push(`${where}: title ${JSON.stringify(got.title)}, expected ${JSON.stringify(title)}`);
                    if (!got.body.includes(kAnswer)) problems.push(`${where}: the answer ${kAnswer} is not on the page`);
                    console.log(`${where}: ${got.charset}`);
                }
                if (htmlType.includes('shift_jis')) {
                    for (const name of names) {
                        const got = await shown(browser, `${server.origin}/${name}-unmarked.html`);
                        if (got.body.includes(kAnswer)) problems.push(`${name}-unmarked.html served as Shift_JIS still shows the answer: the check would not see a missing mark`);
                    }
                }
            } finally {
                await server.close();
            }
        }
    } finally {
        await browser.close().catch(() => {});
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
