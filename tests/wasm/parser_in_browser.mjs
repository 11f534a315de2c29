// The sanitizer over the browser's own HTML parser (the WebAssembly core in
// Debian's Chromium) against the sanitizer over gumbo (the native
// mirevo-page): every hostile answer, parser case and page fuzzer seed, one
// modern page each, compared byte for byte. A case the two parsers read
// differently must be one listed here, and its page from the browser must
// still be safe:
// only the kept tags in the answer, links and images with allowed addresses,
// no event handler, no script but the record. The core runs under the
// site's Content Security Policy.
// Usage: node parser_in_browser.mjs   (MIREVO_WASM, MIREVO_PAGE as core.mjs)

import { readFileSync, readdirSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';

import { answerLines, nativePageBytes, root, setBytes } from './core.mjs';
import { freshProfile, launchOptions, requireChromium } from '../web/chromium.mjs';

const wasmDir = process.env.MIREVO_WASM || join(root, 'build-wasm/web');
const title = '大学生に100の質問';
const design = 'テンプレ3(緑版)';

// Cases gumbo (the HTML standard of 2015) and today's Chromium parse
// differently, with what each keeps.
const knownDifferences = new Map([
    // Chromium keeps the markup inside <select> as written (customizable select).
    ['<select><option>選択肢<b>太</b></option><img src=a.png></select>後',
        'Chromium keeps <b> and <img> inside <select>; gumbo keeps their text only'],
    ['<select><b>中の太字</b><svg><script>alert(3)</script></svg></select>',
        'Chromium keeps <b> inside <select>; gumbo keeps its text only'],
    // Today's standard lets </p> leave SVG; gumbo keeps the rest inside <svg>, dropped whole.
    ['<svg></p><style><a id="</style><img src=1 onerror=alert(5)>">',
        'Chromium leaves <svg> at </p> and keeps <img src="1"> (without onerror) and the text after; gumbo drops it all with the <svg>'],
    // <isindex> was dropped from the standard: gumbo still writes its prompt.
    ['<isindex prompt="検索">古いタグ',
        'gumbo writes the prompt of <isindex> as text; Chromium knows no <isindex>'],
]);

// The page fuzzer's seeds are answers too, each line one.
const fuzzSeeds = join(root, 'fuzz/corpus/page');
const fixtures = [
    ...answerLines(readFileSync(join(root, 'tests/web/hostile_answers.txt'), 'utf8')),
    ...answerLines(readFileSync(join(root, 'tests/wasm/parser_cases.txt'), 'utf8')),
    ...readdirSync(fuzzSeeds).sort().flatMap((seed) => answerLines(readFileSync(join(fuzzSeeds, seed), 'utf8'))),
];

const kSitePolicy = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; object-src 'none'; base-uri 'none'; frame-src blob:";

const kept = new Set(['BR', 'B', 'STRONG', 'I', 'EM', 'U', 'S', 'SMALL', 'A', 'IMG']);

// What is unsafe in answer 1 of `html` (a modern page), as the browser reads it.
async function unsafeParts(page, html) {
    return page.evaluate((source, keptNames) => {
        const doc = new DOMParser().parseFromString(source, 'text/html');
        const faults = [];
        const answer = doc.querySelector('#q1 .answer');
        if (!answer) return ['no answer 1'];
        for (const element of answer.querySelectorAll('*')) {
            if (!keptNames.includes(element.tagName)) faults.push(`<${element.localName}>`);
            for (const { name, value } of element.attributes) {
                const allowed = { A: ['href', 'rel'], IMG: ['src', 'alt'] }[element.tagName] || [];
                if (!allowed.includes(name)) faults.push(`${element.localName}[${name}]`);
                if ((name === 'href' && !/^https?:\/\//i.test(value)) ||
                    (name === 'src' && /^(?:[a-z][a-z0-9+.-]*:|\/\/|\\\\)/i.test(value) && !/^https?:/i.test(value)))
                    faults.push(`${element.localName}[${name}=${value}]`);
            }
        }
        const scripts = [...doc.scripts].filter((s) => s.type !== 'application/json');
        if (scripts.length) faults.push('script');
        return faults;
    }, html, [...kept]);
}

async function main() {
    requireChromium();
    const require = createRequire(join(root, 'tests/web/package.json'));
    const puppeteer = require('puppeteer-core');
    const profile = freshProfile();
    const browser = await puppeteer.launch(launchOptions(profile.dir));
    const failures = [];
    let same = 0;
    const differing = [];
    try {
        const page = await browser.newPage();
        // The core's two files from the build, under an address of their own.
        const files = { '/core.js': ['text/javascript', 'core.js'], '/core.wasm': ['application/wasm', 'core.wasm'] };
        await page.setRequestInterception(true);
        page.on('request', (request) => {
            const path = new URL(request.url()).pathname;
            if (path === '/') {
                // The site's policy: the core must run without eval.
                request.respond({
                    contentType: 'text/html',
                    headers: { 'Content-Security-Policy': kSitePolicy },
                    body: '<!DOCTYPE html><title>core</title>',
                });
            } else if (files[path]) {
                request.respond({ contentType: files[path][0], body: readFileSync(join(wasmDir, files[path][1])) });
            } else {
                request.respond({ status: 404, body: '' });
            }
        });
        await page.goto('http://127.0.0.1:9/', { waitUntil: 'load' });
        const pages = await page.evaluate(async (setTitle, setFile, designName, answers) => {
            const { default: createMirevoCore } = await import('/core.js');
            const core = await createMirevoCore();
            const written = [];
            for (const answer of answers) {
                const pass = core.newPass();
                const message = pass.loadSet(setTitle, new Uint8Array(setFile));
                if (message) throw new Error(message);
                // As mirevo-page reads an answers file: <br> is a line break.
                pass.setAnswer(1, answer.replaceAll('<br>', '\n'));
                pass.setEdition(true);
                pass.setDesign(designName);
                // The page's own byte order mark kept, as a download keeps it.
                written.push(new TextDecoder('utf-8', { ignoreBOM: true }).decode(pass.render()));
                pass.delete();
            }
            return written;
        }, title, [...setBytes(title)], design, fixtures);

        for (const [i, answer] of fixtures.entries()) {
            const native = nativePageBytes(title, [answer], ['--design', design, '--edition', 'modern']);
            const browserPage = Buffer.from(pages[i], 'utf8');
            if (browserPage.equals(native)) {
                same += 1;
                continue;
            }
            differing.push(answer);
            if (process.env.MIREVO_SHOW_DIFFERENCES) {
                const answerOf = (html) => html.match(/id="q1">[^]*?<div class="answer">([^]*?)<\/div>\n/)?.[1];
                console.log(`  gumbo:    ${answerOf(native.toString('utf8'))}\n  browser:  ${answerOf(pages[i])}`);
            }
            if (!knownDifferences.has(answer)) failures.push(`pages differ for ${JSON.stringify(answer)}`);
            const faults = await unsafeParts(page, pages[i]);
            if (faults.length) failures.push(`unsafe in the browser's page for ${JSON.stringify(answer)}: ${faults.join(', ')}`);
        }
    } finally {
        await browser.close();
        profile.remove();
    }
    for (const answer of differing) {
        console.log(`differs (${knownDifferences.get(answer) || 'not known'}): ${answer}`);
    }
    console.log(`parser_in_browser: ${same} of ${fixtures.length} pages equal byte for byte`);
    if (failures.length) {
        console.error(failures.join('\n'));
        process.exit(1);
    }
}

main().catch((error) => {
    console.error(error);
    process.exit(1);
});
