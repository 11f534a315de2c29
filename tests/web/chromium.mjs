// Debian's Chromium as the checks, the measurement and the screenshots start
// it. Nothing here may download a browser: puppeteer-core only drives the one
// installed.

import { accessSync, constants, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export const chromiumPath = process.env.MIREVO_CHROMIUM || '/usr/bin/chromium';

// On a machine without a network Chromium's own background connections are
// refused and slow everything down, so they are switched off; the host
// resolver answers only for 127.0.0.1, so that no page can reach out, even by
// a DNS look-up.
export const chromiumFlags = [
    '--headless=new',
    '--no-sandbox',
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--no-default-browser-check',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--disable-domain-reliability',
    '--disable-client-side-phishing-detection',
    '--host-resolver-rules=MAP * ~NOTFOUND , EXCLUDE 127.0.0.1',
];

// Throws a readable error when the browser is not installed.
export function requireChromium() {
    try {
        accessSync(chromiumPath, constants.X_OK);
    } catch {
        throw new Error(`${chromiumPath} not found: run scripts/setup.sh (it installs Debian's chromium)`);
    }
}

// A fresh profile folder; remove() deletes it.
export function freshProfile() {
    const dir = mkdtempSync(join(tmpdir(), 'mirevo-chromium-'));
    return { dir, remove: () => rmSync(dir, { recursive: true, force: true }) };
}

// puppeteer-core's launch options for the installed Chromium.
export function launchOptions(profileDir) {
    return {
        executablePath: chromiumPath,
        headless: true,
        args: [...chromiumFlags, `--user-data-dir=${profileDir}`],
        // A loaded machine starts Chromium slowly.
        timeout: 120_000,
        protocolTimeout: 300_000,
    };
}
