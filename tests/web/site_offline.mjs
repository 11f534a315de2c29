#!/usr/bin/env node
// The browser edition offline and installed: after one visit, with the
// network off, the site reloads and a whole pass writes mirevo-page's page;
// Chromium finds no installability error in the manifest; a new version of
// the site announces itself once, on the main screen only, and takes over
// when 再読み込み is pressed.
//   node site_offline.mjs SITE_FOLDER MIREVO_PAGE SCRATCH_FOLDER

import { appendFileSync, cpSync, mkdirSync, readFileSync, rmSync } from 'node:fs';
import { join } from 'node:path';

import {
    catchDownloads,
    chord,
    finish,
    here,
    keyboardAnswers,
    keyboardDesignAndName,
    keyboardToQuestions,
    launch,
    nativePageWriter,
    openSite,
    problems,
    siteTestArguments,
    waitForScreen,
} from './site_helpers.mjs';
import { serveFolder } from './static_server.mjs';

const { siteArg, pageProgram, scratch } = siteTestArguments('site_offline');
const answersFile = join(here, 'hostile_answers.txt');
const answers = readFileSync(answersFile, 'utf8').split(/\r?\n/).slice(0, 100);
const kSet = { genre: '職業', title: '中学生に１００の質問' };
const failures = [];
const fail = (text) => failures.push(text);

const nativePage = nativePageWriter(pageProgram, scratch, answersFile);

const controlled = (page) =>
    page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 120_000 });

rmSync(scratch, { recursive: true, force: true });
mkdirSync(join(scratch, 'native'), { recursive: true });
// A copy of the site, so that a new version can be put in its place.
const site = join(scratch, 'site');
cpSync(siteArg, site, { recursive: true });
const server = await serveFolder(site);
const { browser, close } = await launch();
try {
    const downloads = await catchDownloads(browser, join(scratch, 'downloads'));
    const page = await openSite(browser, server.origin);
    await controlled(page);

    const session = await page.createCDPSession();
    const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
    if (installabilityErrors.length) fail(`not installable: ${JSON.stringify(installabilityErrors)}`);
    const { errors } = await session.send('Page.getAppManifest');
    if (errors.length) fail(`the manifest: ${JSON.stringify(errors)}`);

    // No network: the site, the core and a set come from the worker's cache.
    await page.setOfflineMode(true);
    await page.reload({ waitUntil: 'load' });
    await waitForScreen(page, 'start');
    await page.waitForSelector('body[data-core="ready"]');
    await keyboardToQuestions(page, kSet);
    await keyboardAnswers(page, answers);
    const designs = await page.$$eval('fieldset.designs input', (inputs) => inputs.map((i) => i.value));
    const pass = { ...kSet, designs, design: designs[5], modern: false, noindex: false, name: 'offline' };
    await keyboardDesignAndName(page, pass);
    const got = await downloads.bytes('offline.html');
    if (!got.equals(nativePage(pass))) fail('the page written offline differs from mirevo-page\'s');
    await page.keyboard.press('Enter');
    await waitForScreen(page, 'start');
    await page.setOfflineMode(false);

    // A new version, found while a pass runs: said on the main screen only, once.
    appendFileSync(join(site, 'sw.js'), '\n// a new version\n');
    await keyboardToQuestions(page, kSet);
    await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    await page.waitForFunction(async () => (await navigator.serviceWorker.getRegistration()).waiting !== null);
    const inPass = await page.$eval('#notices p', (p) => p.textContent);
    if (inPass !== '') fail(`a new version was announced under a pass: ${inPass}`);
    await chord(page, 'Control', 'Enter');
    await page.keyboard.press('Escape');
    await page.waitForSelector('dialog[open]');
    await page.keyboard.press('Enter'); // はい: the pass ends
    await waitForScreen(page, 'start');
    const said = await (await page.waitForFunction(() => document.querySelector('#notices p').textContent || null)).jsonValue();
    if (said !== '新しい版があります。') fail(`the new version says ${said}`);
    const reloaded = page.waitForNavigation({ waitUntil: 'load' });
    await page.click('::-p-aria([name="再読み込み"][role="button"])');
    await reloaded;
    await waitForScreen(page, 'start');
    const after = await page.$eval('#notices p', (p) => p.textContent);
    if (after !== '') fail(`after the reload the notice says ${after}`);
    failures.push(...(await problems(page)));
} finally {
    await close();
    await server.close();
}
finish(failures, 'site_offline: offline after one visit, installable, a new version announced once');
