#!/usr/bin/env node
// Checks modern pages as a browser and a validator see them:
//   node check_pages.mjs PAGES_FOLDER EXPECTED.json
// EXPECTED.json (see expected_record.mjs) names every *.html of the folder
// with the record it must embed and whether it asks not to be indexed.
//
// - The Nu HTML checker over all pages: any error fails.
// - Each page, served from 127.0.0.1, in headless Chromium at a phone's
//   375x812, a small phone's 320x640 and a desktop's 1280x800, light and
//   dark, and as printed on A4 (print media): axe-core (WCAG 2 A/AA
//   and best practices) finds nothing; nothing scrolls sideways; the answers
//   are at least 16px on the phone; nothing of the answers ran as script,
//   opened a dialog, navigated or reached for another host; the page asked for
//   nothing that failed and logged no error; the only script element is the
//   embedded record, which matches the expected one.
// Prints one line per page, then every problem; exits 1 on any.

import { spawn } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import { createRequire } from 'node:module';
import { basename, dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { freshProfile, launchOptions, requireChromium } from './chromium.mjs';
import { serveFolder } from './static_server.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(import.meta.url);

const kRobots = 'noindex, nofollow, noarchive';
const kStandInImage = readFileSync(join(here, 'photo.png'));
const kMinAnswerFontPx = 16;
const kViews = [
    { name: 'phone light', width: 375, height: 812, isMobile: true, hasTouch: true, deviceScaleFactor: 2, dark: false },
    { name: 'phone dark', width: 375, height: 812, isMobile: true, hasTouch: true, deviceScaleFactor: 2, dark: true },
    { name: 'desktop light', width: 1280, height: 800, isMobile: false, hasTouch: false, deviceScaleFactor: 1, dark: false },
    { name: 'desktop dark', width: 1280, height: 800, isMobile: false, hasTouch: false, deviceScaleFactor: 1, dark: true },
    { name: 'small phone light', width: 320, height: 640, isMobile: true, hasTouch: true, deviceScaleFactor: 2, dark: false },
    { name: 'small phone dark', width: 320, height: 640, isMobile: true, hasTouch: true, deviceScaleFactor: 2, dark: true },
    // An A4 sheet's width; the page's print style sheet sets its own colours.
    { name: 'print', width: 794, height: 1123, isMobile: false, hasTouch: false, deviceScaleFactor: 1, dark: true, print: true },
];
const kAxeOptions = {
    runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'] },
    resultTypes: ['violations'],
};

// ---------------------------------------------------------------- problems

// Problems of one page; the same problem in several views is told once,
// naming the views.
class Findings {
    constructor() {
        this.byText = new Map();
    }
    add(text, view = null) {
        if (!this.byText.has(text)) this.byText.set(text, new Set());
        if (view) this.byText.get(text).add(view);
    }
    get count() {
        return this.byText.size;
    }
    lines() {
        return [...this.byText].map(([text, views]) => (views.size ? `[${[...views].join(', ')}] ${text}` : text));
    }
}

const shorten = (text, max = 160) => (text.length > max ? text.slice(0, max) + `… (${text.length} chars)` : text);
const show = (value) => shorten(JSON.stringify(value));

// ---------------------------------------------------------------- validator

// The Nu checker over all pages at once; resolves to Map(file -> [message]).
function runNuChecker(files) {
    const jar = join(here, 'node_modules/vnu-jar/build/dist/vnu.jar');
    return new Promise((done) => {
        const found = new Map(files.map((f) => [basename(f), []]));
        const all = (text) => found.forEach((list) => list.push(text));
        let child;
        try {
            child = spawn('java', ['-Xss2m', '-jar', jar, '--errors-only', '--format', 'json', ...files], {
                stdio: ['ignore', 'pipe', 'pipe'],
            });
        } catch (error) {
            all(`Nu checker could not start: ${error.message}`);
            done(found);
            return;
        }
        let out = '';
        child.stdout.on('data', (d) => (out += d));
        child.stderr.on('data', (d) => (out += d));
        child.on('error', (error) => {
            all(error.code === 'ENOENT' ? 'java not found: run scripts/setup.sh (it installs a headless Java)'
                : `Nu checker could not start: ${error.message}`);
            done(found);
        });
        child.on('close', (code) => {
            let report = null;
            try {
                report = JSON.parse(out.slice(out.indexOf('{')));
            } catch {
                if (code !== 0 || out.trim()) all(`Nu checker said (exit ${code}): ${shorten(out.trim(), 2000)}`);
                done(found);
                return;
            }
            for (const m of report.messages ?? []) {
                if (m.type !== 'error' && m.type !== 'non-document-error') continue;
                const file = m.url ? basename(decodeURIComponent(new URL(m.url).pathname)) : null;
                const where = m.lastLine ? `line ${m.lastLine}:${m.firstColumn ?? m.lastColumn}` : '';
                const text = `Nu checker: ${where} ${m.message}${m.extract ? ` — ${show(m.extract)}` : ''}`;
                if (file && found.has(file)) found.get(file).push(text);
                else all(text);
            }
            done(found);
        });
    });
}

// ---------------------------------------------------------------- in the page

// What the page holds, read in the page after it has loaded. `probes` are
// [item number, a piece of that answer's plain text] for the font-size check.
function readPage(probes, screenWidth) {
    const describe = (el) => {
        let text = el.tagName.toLowerCase();
        if (el.id) text += `#${el.id}`;
        if (el.classList.length) text += '.' + [...el.classList].join('.');
        const item = el.closest('[id^="q"]');
        if (item && item !== el) text = `#${item.id} ${text}`;
        return text;
    };

    const scripts = [...document.querySelectorAll('script')].map((s) => ({
        type: s.getAttribute('type'),
        id: s.id,
        ns: s.namespaceURI,
    }));

    // A phone widens its layout viewport to fit what overflows, so the
    // screen's width is the limit there, not innerWidth.
    const limit = Math.min(document.documentElement.clientWidth, screenWidth);
    const overflowing = [];
    for (const el of document.body ? document.body.querySelectorAll('*') : []) {
        const box = el.getBoundingClientRect();
        if (box.width > 0 && box.right > limit + 0.5 && overflowing.length < 6) {
            overflowing.push(`${describe(el)} reaches ${Math.round(box.right)}px`);
        }
    }

    const handlers = [];
    const scriptUrls = [];
    for (const el of document.querySelectorAll('*')) {
        for (const attr of el.attributes) {
            if (/^on/i.test(attr.name)) handlers.push(`${describe(el)} ${attr.name}=${JSON.stringify(attr.value)}`);
            if (/^(href|src|action|formaction|data|xlink:href|poster|background)$/i.test(attr.name)) {
                const url = attr.value.replace(/[\u0000-\u0020]/g, '').toLowerCase();
                const icon = el.matches('link[rel~="icon"]') && url.startsWith('data:image/');
                if (/^(javascript|vbscript|data):/.test(url) && !icon) {
                    scriptUrls.push(`${describe(el)} ${attr.name}=${JSON.stringify(attr.value)}`);
                }
            }
        }
    }
    const banned = [...document.querySelectorAll(
        'base, meta[http-equiv="refresh" i], iframe, frame, frameset, object, embed, form, input, textarea, link[rel~="stylesheet"], link[rel~="import"]',
    )].map(describe);

    const items = [];
    for (let n = 1; n <= 100; ++n) if (!document.getElementById(`q${n}`)) items.push(n);

    // The element holding an answer's text: the parent of the text node that
    // holds the probe.
    const fontSizes = [];
    for (const [n, piece] of probes) {
        const item = document.getElementById(`q${n}`);
        let size = null;
        if (item) {
            const walker = document.createTreeWalker(item, NodeFilter.SHOW_TEXT);
            for (let node = walker.nextNode(); node; node = walker.nextNode()) {
                if (node.data.includes(piece)) {
                    size = parseFloat(getComputedStyle(node.parentElement).fontSize);
                    break;
                }
            }
        }
        fontSizes.push([n, size]);
    }

    const icon = document.querySelector('link[rel~="icon"]');
    const record = document.getElementById('mirevo-record');
    return {
        pwned: typeof window.__mirevo_pwned === 'undefined' ? null : String(window.__mirevo_pwned),
        url: location.href,
        scripts,
        recordText: record ? record.textContent : null,
        scrollWidth: document.documentElement.scrollWidth,
        widthLimit: limit,
        overflowing,
        handlers,
        scriptUrls,
        banned,
        missingItems: items,
        fontSizes,
        lang: document.documentElement.getAttribute('lang'),
        charset: document.characterSet,
        h1: document.querySelectorAll('h1').length,
        robots: [...document.querySelectorAll('meta[name="robots" i]')].map((m) => m.getAttribute('content')),
        icon: icon ? icon.getAttribute('href') : null,
    };
}

// The page's icon as the browser decodes it: its size, and the colour at its
// centre (the white dot) and in a corner (cut away by the rounding).
async function readIcon() {
    const href = document.querySelector('link[rel~="icon"]')?.getAttribute('href');
    if (!href) return null;
    const image = new Image();
    image.src = href;
    try {
        await image.decode();
    } catch {
        return { width: 0, height: 0 };
    }
    const canvas = document.createElement('canvas');
    canvas.width = image.naturalWidth;
    canvas.height = image.naturalHeight;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const at = (x, y) => [...context.getImageData(x, y, 1, 1).data];
    return { width: image.naturalWidth, height: image.naturalHeight, centre: at(8, 8), corner: at(0, 0) };
}

async function runAxe(options) {
    // eslint-disable-next-line no-undef
    const result = await axe.run(document, options);
    return result.violations.map((v) => ({
        id: v.id,
        impact: v.impact,
        help: v.help,
        nodes: v.nodes.map((n) => ({
            target: n.target.flat(Infinity).join(' '),
            summary: (n.failureSummary || '').replace(/\s+/g, ' ').trim(),
        })),
    }));
}

// ---------------------------------------------------------------- checks

// A piece of plain text of each answer that shows as written (no markup, no
// references, no addresses), so that it can be found on the page.
function answerProbes(record) {
    const probes = [];
    record.items.forEach((item, i) => {
        const answer = item.answer;
        if (!answer || /[<>&\s:\\\u2028\u2029\u202e]/.test(answer) || !/[^\x00-\x7f]/.test(answer)) return;
        probes.push([i + 1, [...answer].slice(0, 8).join('')]);
    });
    return probes;
}

// The addresses of the images the answers name by a relative address.
function answerImages(record, pageUrl, remote = false) {
    const found = new Set();
    for (const { answer } of record.items) {
        for (const [, double, single, bare] of answer.matchAll(/<img\b[^>]*?\ssrc\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>]+))/gi)) {
            const src = (double ?? single ?? bare).trim();
            const web = /^https?:\/\//i.test(src);
            if (remote ? !web : !src || /^[a-z][a-z0-9+.-]*:|^\/\//i.test(src)) continue;
            try {
                found.add(new URL(src, pageUrl).href);
            } catch {
                // not an address a browser would ask for
            }
        }
    }
    return found;
}

// Two texts that differ, shown around where they part when they are long.
function difference(actual, wanted) {
    if (typeof actual !== 'string' || typeof wanted !== 'string' || (actual.length <= 120 && wanted.length <= 120)) {
        return `${show(actual)}, expected ${show(wanted)}`;
    }
    let at = 0;
    while (at < actual.length && actual[at] === wanted[at]) ++at;
    const from = Math.max(0, at - 20);
    const part = (text) => show(text.slice(from, at + 60));
    return `${actual.length} chars, expected ${wanted.length}; from char ${from}: ${part(actual)}, expected ${part(wanted)}`;
}

function compareRecord(text, expected, findings) {
    if (text === null) {
        findings.add('no <script type="application/json" id="mirevo-record">');
        return;
    }
    let record;
    try {
        record = JSON.parse(text);
    } catch (error) {
        findings.add(`the record is not JSON: ${error.message}`);
        return;
    }
    const same = (name, actual, wanted) => {
        if (actual !== wanted) findings.add(`record ${name}: ${difference(actual, wanted)}`);
    };
    if (typeof record.generator !== 'string' || !/^Mirevo creator \S/.test(record.generator)) {
        findings.add(`record generator: ${show(record.generator)}, expected "Mirevo creator <version>"`);
    }
    same('format', record.format, 2);
    same('edition', record.edition, expected.edition);
    same('title', record.title, expected.title);
    same('provider.name', record.provider?.name, expected.provider.name);
    same('provider.url', record.provider?.url, expected.provider.url);
    same('design', record.design, expected.design);
    if (!Array.isArray(record.items) || record.items.length !== expected.items.length) {
        findings.add(`record items: ${Array.isArray(record.items) ? record.items.length : show(record.items)}, expected ${expected.items.length}`);
        return;
    }
    let differing = 0;
    expected.items.forEach((wanted, i) => {
        const actual = record.items[i] ?? {};
        for (const key of ['lead', 'question', 'answer']) {
            if (actual[key] === wanted[key]) continue;
            if (++differing <= 8) findings.add(`record item ${i + 1} ${key}: ${difference(actual[key], wanted[key])}`);
        }
    });
    if (differing > 8) findings.add(`record: ${differing - 8} more differing item texts`);
}

function judgePage(state, expectation, events, view, findings) {
    const add = (text) => findings.add(text, view.name);
    if (state.pwned !== null) add(`an answer ran as script: window.__mirevo_pwned = ${state.pwned}`);
    for (const d of events.dialogs) add(`a dialog opened: ${d}`);
    for (const e of events.pageErrors) add(`script error: ${shorten(e)}`);
    for (const c of events.consoleErrors) add(`console error: ${shorten(c)}`);
    for (const u of events.foreign) add(`request to another host: ${shorten(u)}`);
    for (const f of events.failed) add(`request failed: ${shorten(f)}`);
    for (const h of events.httpErrors) add(`request answered ${shorten(h)}`);
    if (state.url !== events.pageUrl) add(`the page navigated to ${shorten(state.url)}`);

    const only = state.scripts.length === 1 && state.scripts[0].type === 'application/json' && state.scripts[0].id === 'mirevo-record';
    if (!only) add(`script elements: ${show(state.scripts.map((s) => `${s.ns.endsWith('svg') ? 'svg:' : ''}script type=${s.type} id=${s.id}`))}, expected only the JSON record`);
    for (const h of state.handlers) add(`event handler attribute: ${shorten(h)}`);
    for (const u of state.scriptUrls) add(`script or data address: ${shorten(u)}`);
    for (const b of state.banned) add(`element that answers must not bring: ${b}`);

    if (state.scrollWidth > state.widthLimit) {
        add(`scrolls sideways: scrollWidth ${state.scrollWidth} > ${state.widthLimit}` +
            (state.overflowing.length ? `; too wide: ${state.overflowing.join('; ')}` : ''));
    }
    if (view.isMobile) {
        for (const [n, size] of state.fontSizes) {
            if (size === null) add(`answer ${n}'s text not found in #q${n}`);
            else if (size < kMinAnswerFontPx) add(`answer ${n} is ${size}px, under ${kMinAnswerFontPx}px`);
        }
    }
    if (state.missingItems.length) add(`no element with id ${state.missingItems.slice(0, 5).map((n) => `q${n}`).join(', ')}${state.missingItems.length > 5 ? ` and ${state.missingItems.length - 5} more` : ''}`);
    if (state.lang !== 'ja') add(`<html lang> is ${show(state.lang)}, expected "ja"`);
    if (state.charset !== 'UTF-8') add(`read as ${state.charset}, not UTF-8`);
    if (state.h1 !== 1) add(`${state.h1} h1 elements, expected 1`);
    if (!state.icon || !state.icon.startsWith('data:')) add(`the icon is ${show(state.icon)}, expected an inline data: address`);
    const icon = state.iconImage;
    if (icon && (icon.width !== 16 || icon.height !== 16)) add(`the icon decodes as ${icon.width}x${icon.height}, expected 16x16`);
    else if (icon && (icon.centre.join() !== '255,255,255,255' || icon.corner[3] !== 0)) {
        add(`the icon's centre is ${icon.centre} and its corner ${icon.corner}: expected a white dot on a rounded square`);
    }
    const wantedRobots = expectation.noindex ? [kRobots] : [];
    if (JSON.stringify(state.robots) !== JSON.stringify(wantedRobots)) {
        add(`robots meta ${show(state.robots)}, expected ${expectation.noindex ? show(kRobots) : 'none'}`);
    }
}

async function checkView(browser, url, origin, axeSource, expectation, view, findings, withRecord) {
    const page = await browser.newPage();
    const events = { dialogs: [], pageErrors: [], consoleErrors: [], foreign: [], failed: [], httpErrors: [], pageUrl: url };
    try {
        // Nothing may leave the machine: a request elsewhere is noted and stopped.
        // A picture an answer shows from the web is the user's own and kept by
        // the page: a stand-in answers for it here.
        const remoteImages = answerImages(expectation.record, url, true);
        await page.setRequestInterception(true);
        page.on('request', (request) => {
            const address = request.url();
            if (address.startsWith(origin + '/') || address.startsWith('data:')) {
                request.continue().catch(() => {});
            } else if (request.resourceType() === 'image' && remoteImages.has(address)) {
                request.respond({ status: 200, contentType: 'image/png', body: kStandInImage }).catch(() => {});
            } else {
                events.foreign.push(address);
                request.abort('blockedbyclient').catch(() => {});
            }
        });
        page.on('requestfailed', (request) => {
            if (!request.url().startsWith(origin + '/')) return;  // the foreign ones are told already
            events.failed.push(`${request.url()} (${request.failure()?.errorText ?? 'failed'})`);
        });
        // An image an answer names beside the page may well be missing: the
        // user's file, not the page's fault.
        const named = answerImages(expectation.record, url);
        page.on('response', (response) => {
            if (response.status() < 400 || named.has(response.url())) return;
            events.httpErrors.push(`${response.status()}: ${response.url()}`);
        });
        page.on('dialog', (dialog) => {
            events.dialogs.push(`${dialog.type()} ${JSON.stringify(dialog.message())}`);
            dialog.dismiss().catch(() => {});
        });
        page.on('pageerror', (error) => events.pageErrors.push(error.message));
        page.on('console', (message) => {
            if (message.type() !== 'error') return;
            const text = message.text();
            // Blocked foreign requests and failed ones are reported as such.
            if (/ERR_BLOCKED_BY_CLIENT|Failed to load resource/.test(text)) return;
            events.consoleErrors.push(text);
        });

        await page.setViewport({
            width: view.width,
            height: view.height,
            isMobile: view.isMobile,
            hasTouch: view.hasTouch,
            deviceScaleFactor: view.deviceScaleFactor,
        });
        // Type and scheme in one step: puppeteer's own calls each reset the other.
        const session = await page.createCDPSession();
        await session.send('Emulation.setEmulatedMedia', {
            media: view.print ? 'print' : '',
            features: [{ name: 'prefers-color-scheme', value: view.dark ? 'dark' : 'light' }],
        });
        await page.goto(url, { waitUntil: ['load', 'networkidle0'], timeout: 120_000 });
        await page.evaluate(() => document.fonts.ready.then(() => undefined));

        const state = await page.evaluate(readPage, answerProbes(expectation.record), view.width);
        state.iconImage = await page.evaluate(readIcon);
        judgePage(state, expectation, events, view, findings);
        if (withRecord) compareRecord(state.recordText, expectation.record, findings);

        // Evaluated, not added as a script element, so that the page's own
        // elements stay as they were.
        await page.evaluate(axeSource);
        const violations = await page.evaluate(runAxe, kAxeOptions);
        for (const v of violations) {
            for (const node of v.nodes.slice(0, 5)) {
                findings.add(`axe ${v.id} (${v.impact}) at ${node.target}: ${v.help} — ${shorten(node.summary, 200)}`, view.name);
            }
            if (v.nodes.length > 5) findings.add(`axe ${v.id} (${v.impact}): ${v.nodes.length - 5} more elements — ${v.help}`, view.name);
        }
    } finally {
        await page.close().catch(() => {});
    }
}

// ---------------------------------------------------------------- main

async function main() {
    const [folderArg, expectedArg] = process.argv.slice(2);
    if (!folderArg || !expectedArg) {
        console.error('usage: node check_pages.mjs PAGES_FOLDER EXPECTED.json');
        return 2;
    }
    let puppeteer;
    try {
        puppeteer = (await import('puppeteer-core')).default;
    } catch {
        console.error(`tests/web/node_modules is missing or incomplete: run scripts/setup.sh`);
        return 1;
    }
    requireChromium();
    const axeSource = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

    const folder = resolve(folderArg);
    const expectations = JSON.parse(readFileSync(expectedArg, 'utf8')).pages;
    const files = readdirSync(folder).filter((f) => f.endsWith('.html')).sort();
    const results = new Map();
    for (const file of new Set([...files, ...Object.keys(expectations)])) results.set(file, new Findings());
    for (const file of files) if (!expectations[file]) results.get(file).add('no expectation for this page');
    for (const file of Object.keys(expectations)) if (!files.includes(file)) results.get(file).add('the page is missing');

    const checked = files.filter((f) => expectations[f]);
    const validation = runNuChecker(checked.map((f) => join(folder, f)));

    const server = await serveFolder(folder);
    const profile = freshProfile();
    let browser;
    try {
        browser = await puppeteer.launch(launchOptions(profile.dir));
        // Two pages at a time: the machine has two cores and the validator
        // runs beside.
        const queue = [...checked];
        const worker = async () => {
            for (let file = queue.shift(); file; file = queue.shift()) {
                const started = Date.now();
                const findings = results.get(file);
                const url = `${server.origin}/${encodeURIComponent(file)}`;
                for (const [i, view] of kViews.entries()) {
                    try {
                        await checkView(browser, url, server.origin, axeSource, expectations[file], view, findings, i === 0);
                    } catch (error) {
                        findings.add(`the check stopped: ${shorten(error.message, 400)}`, view.name);
                    }
                }
                const seconds = ((Date.now() - started) / 1000).toFixed(1);
                console.log(`checked ${file} in the browser in ${seconds} s`);
            }
        };
        await Promise.all([worker(), worker()]);
    } finally {
        await browser?.close().catch(() => {});
        await server.close();
        profile.remove();
    }

    const nu = await validation;
    for (const [file, messages] of nu) messages.forEach((m) => results.get(file).add(m));
    const nuErrors = [...nu.values()].reduce((sum, m) => sum + m.length, 0);
    console.log(`checked ${checked.length} pages with the Nu checker: ${nuErrors} errors\n`);

    for (const [file, findings] of results) {
        const design = expectations[file]?.record.design ?? '';
        console.log(`${findings.count ? 'FAIL' : 'ok  '} ${file}  ${design}${findings.count ? `  ${findings.count} problem${findings.count === 1 ? "" : "s"}` : ''}`);
    }
    const failed = [...results.values()].filter((f) => f.count).length;
    for (const [file, findings] of results) {
        if (!findings.count) continue;
        console.log(`\n${file}:`);
        for (const line of findings.lines()) console.log(`  ${line}`);
    }
    console.log(`\n${results.size - failed} passed, ${failed} failed`);
    return failed ? 1 : 0;
}

main().then(
    (code) => process.exit(code),
    (error) => {
        console.error(error.stack || String(error));
        process.exit(1);
    },
);
