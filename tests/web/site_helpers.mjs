// The browser edition's site as its checks drive it: Debian's Chromium,
// controls found by role and name as assistive technology finds them, keys
// pressed as a keyboard user presses them, and downloads caught on disk.

import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { freshProfile, launchOptions, requireChromium } from './chromium.mjs';

export const here = dirname(fileURLToPath(import.meta.url));
const setsFolder = resolve(here, '../../data/q_mat');

// A site test's arguments: the built site, mirevo-page and a scratch folder.
export function siteTestArguments(test) {
    const [siteArg, pageProgram, scratchArg] = process.argv.slice(2);
    if (!siteArg || !pageProgram || !scratchArg) {
        console.error(`usage: node ${test}.mjs SITE_FOLDER MIREVO_PAGE SCRATCH_FOLDER`);
        process.exit(2);
    }
    return { siteArg, pageProgram, scratch: resolve(scratchArg) };
}

// What mirevo-page writes for a pass, as SCRATCH/native/NAME.html: the
// site's download must equal it byte for byte.
export function nativePageWriter(pageProgram, scratch, answersFile) {
    return ({ title, design, modern, edition, utf8 = false, noindex = false, profile, name }, answersPath = answersFile) => {
        const args = ['--set', title, '--design', design, '--answers', answersPath, '--q-mat', setsFolder];
        args.push(...profileArgs(profile));
        args.push('--edition', edition ?? (modern ? 'modern' : 'classic'), '--output', join(scratch, 'native', name));
        if (utf8) args.push('--encoding', 'utf-8');
        if (noindex) args.push('--noindex');
        execFileSync(pageProgram, args, { stdio: ['ignore', 'ignore', 'pipe'] });
        return readFileSync(join(scratch, 'native', `${name}.html`));
    };
}

// Ends a test: its failures on stderr and exit status 1, else what held.
export function finish(failures, held) {
    if (failures.length) {
        console.error(failures.join('\n'));
        process.exit(1);
    }
    console.log(held);
}
export const kPolicy =
    "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self' 'unsafe-inline'; object-src 'none'; base-uri 'none'; frame-src blob:; worker-src 'self'; manifest-src 'self'";

// What the site itself fetches; a request for anything else came from an
// answer's markup.
const kSiteFiles = /^\/(index\.html|main\.js|styles\.css|core(-full)?\.(js|wasm)|icon(-192|-512|-maskable-512)?\.png|sw\.js|manifest\.webmanifest|chunks\/[^/]+\.js|q_mat\/[^/]+\.txt)?$/;

export async function loadModule(name, entry) {
    const path = join(here, 'node_modules', name, entry);
    if (!existsSync(path)) throw new Error(`tests/web/node_modules lacks ${name}: run scripts/setup.sh`);
    return import(pathToFileURL(path).href);
}

export async function launch() {
    requireChromium();
    const puppeteer = (await loadModule('puppeteer-core', 'lib/esm/puppeteer/puppeteer-core.js')).default;
    const profile = freshProfile();
    const browser = await puppeteer.launch(launchOptions(profile.dir));
    return {
        browser,
        close: async () => {
            await browser.close().catch(() => undefined);
            profile.remove();
        },
    };
}

// A page of the site at a width, light or dark, with or without touch. Every
// request to another origin, every failed script and every blocked resource
// is kept in `page.problems`.
export async function openSite(browser, origin, { width = 375, height = 740, dark = false, touch = false } = {}) {
    const page = await browser.newPage();
    page.problems = [];
    page.setDefaultTimeout(60_000);
    await page.setViewport({ width, height, isMobile: touch, hasTouch: touch, deviceScaleFactor: 1 });
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: dark ? 'dark' : 'light' }]);
    // A request to another host that the policy stopped never left; any
    // other (answered, or failed on its way out) did.
    const network = await page.createCDPSession();
    await network.send('Network.enable');
    const outside = new Map();
    network.on('Network.requestWillBeSent', ({ requestId, request }) => {
        if (/^(blob|data):/.test(request.url)) return;
        if (!request.url.startsWith(`${origin}/`)) {
            outside.set(requestId, request.url);
        } else if (!kSiteFiles.test(new URL(request.url).pathname)) {
            page.problems.push(`a request for something not of the site: ${request.url}`);
        }
    });
    network.on('Network.loadingFinished', ({ requestId }) => {
        if (outside.has(requestId)) page.problems.push(`request to another host: ${outside.get(requestId)}`);
    });
    network.on('Network.loadingFailed', ({ requestId, blockedReason, errorText }) => {
        if (!outside.has(requestId) || blockedReason === 'csp') return;
        page.problems.push(`request to another host: ${outside.get(requestId)} (${errorText})`);
    });
    page.on('pageerror', (error) => page.problems.push(`script error: ${error.message}`));
    // What the policy and the sandbox stop in a preview is them at work; the
    // site's own violations are caught as events below.
    page.on('console', (message) => {
        if (message.type() !== 'error' || message.location()?.url?.startsWith('blob:')) return;
        if (/Content Security Policy|sandboxed/.test(message.text())) return;
        page.problems.push(`console: ${message.text()}`);
    });
    await page.evaluateOnNewDocument(() => {
        document.addEventListener('securitypolicyviolation', (event) => {
            (window.__cspViolations ||= []).push(`${event.violatedDirective} ${event.blockedURI} in ${event.documentURI} ${event.sourceFile}:${event.lineNumber} ${event.sample}`);
        });
    });
    await page.goto(`${origin}/`, { waitUntil: 'load' });
    await waitForScreen(page, 'start');
    return page;
}

export async function waitForScreen(page, name) {
    await page.waitForSelector(`main[data-screen="${name}"]`);
    // The screen's first focus is set as it shows.
    await page.waitForFunction(() => document.activeElement && document.activeElement !== document.body);
}

// A control by its role and accessible name.
export async function control(page, role, name) {
    return page.waitForSelector(`::-p-aria([name="${name}"][role="${role}"])`);
}

export async function focusedName(page) {
    const snapshot = await page.accessibility.snapshot({ interestingOnly: false });
    const find = (node) => {
        if (node.focused) return node;
        for (const child of node.children ?? []) {
            const hit = find(child);
            if (hit) return hit;
        }
        return null;
    };
    const node = find(snapshot);
    return node ? { role: node.role, name: node.name } : null;
}

export async function press(page, key, times = 1) {
    for (let i = 0; i < times; i++) await page.keyboard.press(key);
}

export async function chord(page, modifier, key) {
    await page.keyboard.down(modifier);
    await page.keyboard.press(key);
    await page.keyboard.up(modifier);
}

// Downloads of this browser go to `folder`; resolves names as they complete.
export async function catchDownloads(browser, folder) {
    mkdirSync(folder, { recursive: true });
    const session = await browser.target().createCDPSession();
    const done = new Map();
    const waiting = new Map();
    const names = new Map();
    session.on('Browser.downloadWillBegin', (event) => names.set(event.guid, event.suggestedFilename));
    session.on('Browser.downloadProgress', (event) => {
        if (event.state !== 'completed' && event.state !== 'canceled') return;
        const name = names.get(event.guid);
        done.set(name, event.state);
        waiting.get(name)?.(event.state);
    });
    const behave = (behavior) =>
        session.send('Browser.setDownloadBehavior', { behavior, downloadPath: folder, eventsEnabled: true });
    await behave('allow');
    return {
        allow: () => behave('allow'),
        deny: () => behave('deny'),
        // The bytes of the download NAME once it is complete.
        async bytes(name) {
            const state =
                done.get(name) ??
                (await new Promise((resolve, reject) => {
                    waiting.set(name, resolve);
                    setTimeout(() => reject(new Error(`no download of ${name}`)), 60_000);
                }));
            if (state !== 'completed') throw new Error(`the download of ${name} was ${state}`);
            done.delete(name);
            return readFileSync(join(folder, name));
        },
        forget(name) {
            done.delete(name);
        },
    };
}

// The genres and titles as the site's lists show them.
export async function listed(page, label) {
    const list = await control(page, label === 'ジャンル指定' ? 'combobox' : 'listbox', label);
    return list.evaluate((select) => [...select.options].map((option) => option.textContent));
}

// Tabs on until the control named `name` has the focus.
export async function tabTo(page, name, limit = 30) {
    const names = [name].flat();
    for (let i = 0; i < limit; i++) {
        const focused = await focusedName(page);
        if (names.includes(focused?.name)) return focused.name;
        await page.keyboard.press('Tab');
    }
    throw new Error(`Tab never reached ${names.join(' or ')}`);
}

// After 作成: a draft a tab of this browser left (the box for one, the list
// for several) is declined, which keeps it, and the set selection shows.
export async function declineDrafts(page) {
    await page.waitForFunction(
        () => document.querySelector('dialog[open]') || document.querySelector('main:not([data-screen="start"])'),
    );
    if (await page.$('dialog[open]')) {
        await page.keyboard.press('Escape'); // いいえ
    } else if (await page.$('main[data-screen="resume"]')) {
        await (await control(page, 'button', '新しく作成')).click();
    }
    await waitForScreen(page, 'select');
}

// From the main screen to the first question, by the keyboard alone.
export async function keyboardToQuestions(page, { genre, title }) {
    await page.keyboard.press('Enter'); // 作成 has the focus
    await declineDrafts(page);
    const genres = await listed(page, 'ジャンル指定');
    await press(page, 'ArrowDown', genres.indexOf(genre));
    await page.keyboard.press('Tab');
    const titles = await listed(page, '質問セット');
    if (!titles.includes(title)) throw new Error(`${title} is not listed under ${genre}`);
    await press(page, 'ArrowDown', titles.indexOf(title) + 1);
    await page.keyboard.press('Enter');
    await waitForScreen(page, 'war');
    await page.keyboard.press('Enter'); // 規約を読んだ has the focus
    await waitForScreen(page, 'answer');
}

// Every answer typed as an input method commits its text, then Ctrl+Enter.
// An answers file's line typed in the answer box: its <br> is the line
// break a user types with Enter.
export async function typeAnswer(page, answer) {
    for (const [i, line] of (answer ?? '').split('<br>').entries()) {
        if (i > 0) await page.keyboard.press('Enter');
        if (line) await page.keyboard.sendCharacter(line);
    }
}

export async function keyboardAnswers(page, answers) {
    for (let n = 1; n <= 100; n++) {
        await typeAnswer(page, answers[n - 1]);
        await chord(page, 'Control', 'Enter');
    }
    await waitForScreen(page, 'desin');
}

// The modern page's owner as mirevo-page takes it.
export function profileArgs(profile) {
    if (!profile) return [];
    return ['--name', profile.name, '--bio', profile.bio, '--url', profile.url];
}

// The owner's fields on the design screen, as they read now.
export async function shownProfile(page) {
    const value = async (label) => (await control(page, 'textbox', label)).evaluate((input) => input.value);
    return { name: await value('名前'), bio: await value('ひとこと'), url: await value('公開先') };
}

// The design screen to the written page, by the keyboard alone; a modern
// page's `profile` typed into its fields, each reached by Tab.
export async function keyboardDesignAndName(page, { designs, design, modern, noindex, profile, name }) {
    // The focus starts on the first design, none chosen.
    await page.keyboard.press('Space');
    await press(page, 'ArrowDown', designs.indexOf(design));
    // Tab enters the editions at the one chosen; an arrow key takes the other.
    const editions = ['今のWeb向け（UTF-8・スマホ対応）', '当時のまま（Shift_JIS）'];
    const wanted = editions[modern ? 0 : 1];
    if ((await tabTo(page, editions)) !== wanted) await page.keyboard.press('ArrowDown');
    if ((await focusedName(page))?.name !== wanted) throw new Error(`the arrow key did not reach ${wanted}`);
    if (modern && noindex) {
        await tabTo(page, '検索エンジンに載せない');
        await page.keyboard.press('Space');
    }
    if (modern && profile) {
        for (const [label, text] of [['名前', profile.name], ['ひとこと', profile.bio], ['公開先', profile.url]]) {
            await tabTo(page, label);
            await page.keyboard.sendCharacter(text);
        }
    }
    await tabTo(page, '決定');
    await page.keyboard.press('Enter');
    await waitForScreen(page, 'filemirevo');
    await page.keyboard.sendCharacter(name);
    await page.keyboard.press('Enter');
    await waitForScreen(page, 'last');
}

// What went wrong in the site itself so far: requests elsewhere, script
// errors, and what its own policy had to stop.
export async function problems(page) {
    // The core reads an answer's HTML with the browser's parser in an inert
    // document, where the policy refuses to compile its event attributes:
    // the policy at work, nothing of the site's own.
    const violations = (await page.evaluate(() => window.__cspViolations || []).catch(() => [])).filter(
        (v) => !/^script-src-attr inline .*\/core(-full)?\.js:/.test(v),
    );
    return [...page.problems, ...violations.map((v) => `the site's policy stopped ${v}`)];
}

const axeSource = readFileSync(join(here, 'node_modules/axe-core/axe.min.js'), 'utf8');
const kAxeOptions = {
    runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'] },
    resultTypes: ['violations'],
    // The previews are the pages' own, checked by the page checks.
    iframes: false,
};

// axe-core's violations on the page as it is now, one line each.
export async function runAxe(page) {
    await page.evaluate(axeSource);
    return page.evaluate(async (options) => {
        // eslint-disable-next-line no-undef
        const result = await axe.run(document, options);
        return result.violations.map(
            (v) => `${v.id}: ${v.help} at ${v.nodes.map((n) => n.target.join(' ')).slice(0, 3).join(', ')}`,
        );
    }, kAxeOptions);
}
