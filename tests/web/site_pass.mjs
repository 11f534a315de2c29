#!/usr/bin/env node
// The browser edition's whole pass, by the keyboard alone, for each of the
// twelve designs in both editions: each downloaded page must equal, byte for
// byte, the page the native mirevo-page writes for the same set and answers
// (the hostile answers), and for half the modern pages the same owner's
// name, bio and address (mirevo-page --name --bio --url). The catalogue and the designs on screen must be the
// native program's.
//   node site_pass.mjs SITE_FOLDER MIREVO_PAGE SCRATCH_FOLDER

import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, rmSync } from 'node:fs';
import { join } from 'node:path';

import {
    catchDownloads,
    finish,
    here,
    keyboardAnswers,
    keyboardDesignAndName,
    keyboardToQuestions,
    launch,
    listed,
    nativePageWriter,
    openSite,
    problems,
    siteTestArguments,
    waitForScreen,
} from './site_helpers.mjs';
import { serveFolder } from './static_server.mjs';

const { siteArg, pageProgram, scratch } = siteTestArguments('site_pass');
const answersFile = join(here, 'hostile_answers.txt');
const answers = readFileSync(answersFile, 'utf8').split(/\r?\n/).slice(0, 100);

// The native catalogue and designs, as `mirevo-page --list` prints them.
function nativeList() {
    const out = execFileSync(pageProgram, ['--list'], { encoding: 'utf8' });
    const genres = [];
    const designs = [];
    let inDesigns = false;
    for (const line of out.split('\n')) {
        if (line.startsWith('Designs')) inDesigns = true;
        else if (inDesigns && line.startsWith('  ')) designs.push(line.trim());
        else if (line.startsWith('    ')) genres.at(-1).titles.push(line.trim().replace(/ {2}\(.*\)$/, ''));
        else if (line.startsWith('  ')) genres.push({ genre: line.trim(), titles: [] });
    }
    return { genres, designs };
}

// An owner whose texts need escaping in the head, the header and the record.
const kProfile = { name: 'みお & <ゆき>', bio: '文学部の二年生です "よろしく"', url: 'https://example.com/mio/?a=1&b=2' };

const nativePage = nativePageWriter(pageProgram, scratch, answersFile);

function firstDifference(a, b) {
    const length = Math.min(a.length, b.length);
    for (let i = 0; i < length; i++) if (a[i] !== b[i]) return i;
    return length;
}

rmSync(scratch, { recursive: true, force: true });
mkdirSync(join(scratch, 'native'), { recursive: true });
const { genres, designs } = nativeList();
const sets = genres.flatMap(({ genre, titles }) => titles.map((title) => ({ genre, title })));
const failures = [];
const server = await serveFolder(siteArg);
const { browser, close } = await launch();
try {
    const downloads = await catchDownloads(browser, join(scratch, 'downloads'));
    const page = await openSite(browser, server.origin, { width: 1280, height: 800 });

    // The lists on screen are the core's: the native catalogue, in the list's sorted order.
    await page.keyboard.press('Enter');
    await waitForScreen(page, 'select');
    const shownGenres = (await listed(page, 'ジャンル指定')).slice(1);
    if (JSON.stringify(shownGenres) !== JSON.stringify(genres.map((g) => g.genre))) {
        failures.push(`genres shown ${JSON.stringify(shownGenres)}`);
    }
    await page.keyboard.press('Escape');
    await waitForScreen(page, 'start');

    for (let i = 0; i < 2 * designs.length; i++) {
        const modern = i >= designs.length;
        const pass = {
            ...sets[i % sets.length],
            designs,
            design: designs[i % designs.length],
            modern,
            noindex: modern && i % 3 === 0,
            profile: modern && i % 2 === 1 ? kProfile : null,
            name: `page-${String(i + 1).padStart(2, '0')}`,
        };
        await keyboardToQuestions(page, pass);
        await keyboardAnswers(page, answers);
        if (i === 0) {
            const shown = await page.$$eval('fieldset.designs input', (inputs) =>
                inputs.map((input) => input.labels[0].textContent),
            );
            if (JSON.stringify(shown) !== JSON.stringify(designs)) failures.push(`designs shown ${shown}`);
        }
        await keyboardDesignAndName(page, pass);
        const got = await downloads.bytes(`${pass.name}.html`);
        const want = nativePage(pass);
        const label =
            `${pass.design} ${modern ? 'modern' : 'classic'}${pass.noindex ? ' noindex' : ''}` +
            `${pass.profile ? ' with a name' : ''} (${pass.title})`;
        if (!got.equals(want)) {
            const at = firstDifference(got, want);
            failures.push(
                `${label}: the download differs from mirevo-page's page at byte ${at} ` +
                    `(${got.length} and ${want.length} bytes): ${JSON.stringify(got.subarray(at, at + 60).toString('latin1'))}`,
            );
        } else {
            console.log(`ok ${label}`);
        }
        await page.keyboard.press('Enter'); // OK on the last screen
        await waitForScreen(page, 'start');
    }
    failures.push(...(await problems(page)));
} finally {
    await close();
    await server.close();
}
finish(failures, 'site_pass: every download equals the native page');
