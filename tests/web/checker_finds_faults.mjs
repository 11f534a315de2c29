#!/usr/bin/env node
// check_pages.mjs must see what it is there to see: run over a small page
// that has one fault of each kind, it fails and names every one of them, each
// in the views where it shows (a fault only the dark scheme has, one only the
// phone has). A checker that silently stopped looking would pass real pages.

import { spawnSync } from 'node:child_process';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const run = spawnSync(process.execPath, [join(here, 'check_pages.mjs'), join(here, 'faulty'), join(here, 'faulty/expected.json')], {
    encoding: 'utf8',
    maxBuffer: 64 << 20,
});
const output = `${run.stdout}${run.stderr}`;

const all = '[phone light, phone dark, desktop light, desktop dark, small phone light, small phone dark, print]';
const phones = '[phone light, phone dark, small phone light, small phone dark]';
const expected = [
    ['a validator error', /Nu checker: line \d+:\d+ Element “div” not allowed as child of element “span”/],
    ['script that ran', `${all} an answer ran as script: window.__mirevo_pwned = 1`],
    ['a dialog', `${all} a dialog opened: alert "faulty"`],
    ['a request to another host', `${all} request to another host: https://example.com/a.png`],
    ['a missing file', /request answered 404: http:\/\/127\.0\.0\.1:\d+\/x\.png/],
    ['a second script element', `${all} script elements: ["script type=null id=","script type=application/json id=mirevo-record"]`],
    ['an event handler attribute', `${all} event handler attribute: #q2 img onerror="window.__mirevo_pwned=1"`],
    ['sideways scrolling on the phone only', /\n {2}\[phone light, phone dark\] scrolls sideways: scrollWidth \d+ > 375; too wide: #q2 div\.wide/],
    ['and on the small phone', /\n {2}\[small phone light, small phone dark\] scrolls sideways: scrollWidth \d+ > 320; too wide: #q2 div\.wide/],
    ['small answer text on phones only', `${phones} answer 1 is 12px, under 16px`],
    ['missing items', 'no element with id q3, q4, q5, q6, q7 and 93 more'],
    ['an icon that is no 16-pixel picture', `${all} the icon decodes as `],
    ['a missing robots meta', 'robots meta [], expected "noindex, nofollow, noarchive"'],
    ['a differing answer in the record', 'record item 2 answer: "暗い背景に暗い文字の回答", expected "暗い背景に暗い文字の回答です"'],
    ['low contrast in the dark scheme only', /\n {2}\[phone dark, desktop dark, small phone dark, print\] axe color-contrast \(serious\) at \.dim: /],
    ['the closing count', /\n0 passed, 1 failed\n/],
];

let missing = 0;
for (const [what, pattern] of expected) {
    const found = typeof pattern === 'string' ? output.includes(pattern) : pattern.test(output);
    if (!found) {
        ++missing;
        console.log(`not reported: ${what} (${pattern})`);
    }
}
if (run.status !== 1) {
    ++missing;
    console.log(`check_pages.mjs exited with ${run.status ?? run.signal}, expected 1`);
}
if (missing) {
    console.log(`\ncheck_pages.mjs said:\n${output}`);
    process.exit(1);
}
console.log(`check_pages.mjs reported all ${expected.length} faults of the faulty page`);
