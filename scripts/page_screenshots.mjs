#!/usr/bin/env node
// Pictures of the modern page for the documentation, taken in Debian's
// headless Chromium:
//   docs/modern/contact-sheet.png  the twelve designs at a phone's width, the
//                                  top of each page, in a grid
//   docs/modern/phone-light.png    one design on a phone, light and dark
//   docs/modern/phone-dark.png
//   docs/modern/phone-linked.png   a link to an answer followed: the list of
//                                  numbers above, the answer marked
//   docs/modern/printed-sheet.png  the first A4 sheet of the printed page
//                                  (Chromium's PDF, drawn by pdftoppm)
// The pages are written by mirevo-page with ordinary answers.
//   node scripts/page_screenshots.mjs [BUILD_FOLDER]   (default: build)

import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readdirSync, rmSync, writeFileSync, copyFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { basename, dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { freshProfile, launchOptions, requireChromium } from '../tests/web/chromium.mjs';
import { serveFolder } from '../tests/web/static_server.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const web = join(root, 'tests/web');
const out = join(root, 'docs/modern');
const kPhone = { width: 375, height: 812 };
const kSheetShot = { width: 375, height: 640 };
const kPhoneDesign = 4;  // テンプレ2(青版)

function writePages(pageProgram, folder) {
    const env = { ...process.env, XDG_DATA_HOME: join(folder, '.home'), XDG_DATA_DIRS: join(folder, '.dirs') };
    const listed = execFileSync(pageProgram, ['--list'], { encoding: 'utf8', env });
    const designs = listed.split('Designs')[1].split('\n').slice(1).map((l) => l.trim()).filter(Boolean);
    const sets = readdirSync(join(root, 'data/q_mat')).filter((f) => f.endsWith('.txt')).sort();
    copyFileSync(join(web, 'photo.png'), join(folder, 'photo.png'));
    return designs.map((design, i) => {
        const name = `design-${String(i + 1).padStart(2, '0')}`;
        execFileSync(pageProgram, [
            '--set', basename(sets[i % sets.length], '.txt'), '--design', design,
            '--answers', join(root, 'bench/lighthouse_answers.txt'), '--q-mat', join(root, 'data/q_mat'),
            '--output', join(folder, name), '--edition', 'modern', '--name', 'みお', '--bio', '文学部の二年生です。',
        ], { env, stdio: ['ignore', 'ignore', 'inherit'] });
        return { design, file: `${name}.html` };
    });
}

async function shoot(browser, url, viewport, dark, hash = '') {
    const page = await browser.newPage();
    try {
        await page.setViewport({ ...viewport, isMobile: true, hasTouch: true, deviceScaleFactor: viewport.scale ?? 1 });
        await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: dark ? 'dark' : 'light' }]);
        await page.goto(url + hash, { waitUntil: ['load', 'networkidle0'], timeout: 120_000 });
        await page.evaluate(() => document.fonts.ready.then(() => undefined));
        // The linked answer stays marked with the list of numbers above it in view.
        if (hash) await page.evaluate(() => window.scrollTo(0, 0));
        return await page.screenshot({ type: 'png' });
    } finally {
        await page.close();
    }
}

async function main() {
    const build = resolve(process.argv[2] ?? join(root, 'build'));
    requireChromium();
    const require = createRequire(join(web, 'package.json'));
    let puppeteer;
    try {
        puppeteer = require('puppeteer-core');
    } catch {
        throw new Error('tests/web/node_modules lacks puppeteer-core: run scripts/setup.sh');
    }
    const folder = mkdtempSync(join(tmpdir(), 'mirevo-shots-'));
    const profile = freshProfile();
    const server = await serveFolder(folder);
    let browser;
    try {
        const pages = writePages(join(build, 'mirevo-page'), folder);
        browser = await puppeteer.launch(launchOptions(profile.dir));
        mkdirSync(out, { recursive: true });

        const shots = [];
        for (const { design, file } of pages) {
            const png = await shoot(browser, `${server.origin}/${file}`, kSheetShot, false);
            shots.push({ design, src: `data:image/png;base64,${png.toString('base64')}` });
        }
        // The sheet is a page of its own, laid out by the browser.
        const sheet = `<!DOCTYPE html><html lang="ja"><meta charset="utf-8"><style>
body{margin:0;padding:16px;background:#e8e8e8;font:14px/1.4 "Noto Sans CJK JP",sans-serif}
.grid{display:grid;grid-template-columns:repeat(4,${kSheetShot.width}px);gap:16px}
figure{margin:0}img{display:block;width:${kSheetShot.width}px;box-shadow:0 1px 4px #0004}
figcaption{padding:4px 0 0;text-align:center}</style>
<div class="grid">${shots.map((s) => `<figure><img src="${s.src}" alt=""><figcaption>${s.design}</figcaption></figure>`).join('')}</div>`;
        writeFileSync(join(folder, 'sheet.html'), sheet);
        const page = await browser.newPage();
        await page.setViewport({ width: 4 * kSheetShot.width + 5 * 16, height: 600 });
        await page.goto(`${server.origin}/sheet.html`, { waitUntil: 'load' });
        await page.screenshot({ path: join(out, 'contact-sheet.png'), fullPage: true });
        await page.close();

        const phone = `${server.origin}/${pages[kPhoneDesign - 1].file}`;
        writeFileSync(join(out, 'phone-light.png'), await shoot(browser, phone, { ...kPhone, scale: 2 }, false));
        writeFileSync(join(out, 'phone-dark.png'), await shoot(browser, phone, { ...kPhone, scale: 2 }, true));
        // Tall enough that the linked answer is in view below the list.
        writeFileSync(join(out, 'phone-linked.png'), await shoot(browser, phone, { width: 375, height: 1150, scale: 1 }, false, '#q3'));
        const paper = await browser.newPage();
        await paper.goto(phone, { waitUntil: 'load' });
        await paper.pdf({ path: join(folder, 'printed.pdf'), format: 'A4', printBackground: true });
        await paper.close();
        execFileSync('pdftoppm', ['-png', '-r', '60', '-f', '1', '-l', '1', '-singlefile', join(folder, 'printed.pdf'), join(out, 'printed-sheet')]);
        console.log(`wrote ${['contact-sheet.png', 'phone-light.png', 'phone-dark.png', 'phone-linked.png', 'printed-sheet.png'].map((f) => join(out, f)).join(', ')}`);
    } finally {
        await browser?.close();
        await server.close();
        profile.remove();
        rmSync(folder, { recursive: true, force: true });
    }
}

main().catch((error) => {
    console.error(error.stack || String(error));
    process.exit(1);
});
