#!/usr/bin/env node
// Lighthouse (the version locked in tests/web) over every page of a folder,
// served from 127.0.0.1, in Debian's headless Chromium as a phone sees it
// (Lighthouse's default mobile form factor and throttling). Prints a table of
// the four category scores per page and, under it, every audit that kept a
// category below 100. Each page is measured LIGHTHOUSE_RUNS times (default 5):
// the table gives each category's median over the runs and the spread of the
// performance score (lowest-highest), and the audits listed are those of the
// run with the median performance score: on a shared machine one run's
// blocking time varies by hundreds of milliseconds. The files are served
// compressed, as a static host serves them.
//   node bench/lighthouse.mjs PAGES_FOLDER [LABELS.json]
// LABELS.json maps a page's file name to what the table calls it.

import { readFileSync, readdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { chromiumFlags, chromiumPath, freshProfile, requireChromium } from '../tests/web/chromium.mjs';
import { serveFolder } from '../tests/web/static_server.mjs';

const web = join(dirname(fileURLToPath(import.meta.url)), '../tests/web');
const kCategories = ['performance', 'accessibility', 'best-practices', 'seo'];
const kRuns = Math.max(1, Number(process.env.LIGHTHOUSE_RUNS) || 5);

// One Lighthouse run in a fresh browser, as Lighthouse's own command does, so
// that no run's cache or state helps the next.
async function measure(lighthouse, chromeLauncher, url) {
    const profile = freshProfile();
    const chrome = await chromeLauncher.launch({
        chromePath: chromiumPath,
        chromeFlags: chromiumFlags,
        userDataDir: profile.dir,
        logLevel: 'silent',
    });
    try {
        const result = await lighthouse(url, {
            port: chrome.port,
            output: 'json',
            logLevel: 'error',
            onlyCategories: kCategories,
        });
        return result.lhr;
    } finally {
        await chrome.kill();
        profile.remove();
    }
}

async function load(path) {
    try {
        return await import(pathToFileURL(join(web, 'node_modules', path)).href);
    } catch {
        throw new Error('tests/web/node_modules lacks lighthouse: run scripts/setup.sh');
    }
}

async function main() {
    const [folderArg, labelsArg] = process.argv.slice(2);
    if (!folderArg) {
        console.error('usage: node bench/lighthouse.mjs PAGES_FOLDER [LABELS.json]');
        return 2;
    }
    requireChromium();
    const { default: lighthouse } = await load('lighthouse/core/index.js');
    const chromeLauncher = await load('chrome-launcher/dist/index.js');
    const version = JSON.parse(readFileSync(join(web, 'node_modules/lighthouse/package.json'), 'utf8')).version;
    const folder = resolve(folderArg);
    const labels = labelsArg ? JSON.parse(readFileSync(labelsArg, 'utf8')) : {};
    const pages = readdirSync(folder).filter((f) => f.endsWith('.html')).sort();

    const server = await serveFolder(folder, { compress: true });
    const rows = [];
    const shortfalls = [];
    try {
        for (const page of pages) {
            const label = labels[page] ?? page;
            const runs = [];
            for (let run = 0; run < kRuns; ++run) {
                runs.push(await measure(lighthouse, chromeLauncher, `${server.origin}/${encodeURIComponent(page)}`));
            }
            runs.sort((a, b) => score(a, 'performance') - score(b, 'performance'));
            const lhr = runs[Math.floor(runs.length / 2)];
            for (const r of runs) {
                if (r.runtimeError) shortfalls.push(`${label}: ${r.runtimeError.code} ${r.runtimeError.message}`);
            }
            const medians = kCategories.map((c) => median(runs.map((r) => score(r, c))));
            const performances = runs.map((r) => score(r, 'performance'));
            const spread = `${performances[0]}-${performances.at(-1)}`;
            rows.push([label, ...medians.map(String), spread, performances.join(' ')]);
            for (const c of kCategories) {
                const category = lhr.categories[c];
                if (!category || category.score === 1) continue;
                for (const ref of category.auditRefs) {
                    const audit = lhr.audits[ref.id];
                    if (ref.weight > 0 && audit.score !== null && audit.score < 1) {
                        const value = audit.displayValue ? ` (${audit.displayValue})` : '';
                        shortfalls.push(`${label} ${c}: ${ref.id} ${Math.round(audit.score * 100)}${value} — ${audit.title}`);
                    }
                }
            }
        }
    } finally {
        await server.close();
    }

    const header = ['design', ...kCategories, 'spread', 'performance of each run'];
    const widths = header.map((h, i) => Math.max(columns(h), ...rows.map((r) => columns(r[i]))));
    const line = (cells) =>
        cells.map((cell, i) => (i === 0 ? cell + ' '.repeat(widths[0] - columns(cell)) : cell.padStart(widths[i]))).join('  ');
    console.log(`Lighthouse ${version}, mobile, ${chromiumPath}: median of ${kRuns} runs per category, performance's spread`);
    console.log(line(header));
    rows.forEach((r) => console.log(line(r)));
    if (shortfalls.length) {
        console.log('\nBelow 100:');
        shortfalls.forEach((s) => console.log(`  ${s}`));
    }
    return 0;
}

// A category's score out of 100 in one run; 0 when the run could not score it.
function score(lhr, category) {
    return Math.round((lhr.categories[category]?.score ?? 0) * 100);
}

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = Math.floor(sorted.length / 2);
    return sorted.length % 2 ? sorted[middle] : Math.round((sorted[middle - 1] + sorted[middle]) / 2);
}

// The columns a text takes in a terminal, where Japanese characters take two.
function columns(text) {
    return [...text].reduce((n, ch) => n + (/[\u3000-\u9fff\uff00-\uff60]/.test(ch) ? 2 : 1), 0);
}

main().then(
    (code) => process.exit(code),
    (error) => {
        console.error(error.stack || String(error));
        process.exit(1);
    },
);
