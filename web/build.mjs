#!/usr/bin/env node
// Builds the browser edition's static site into one folder that any static
// host serves as it is: index.html (with the styles inside, so that nothing
// holds up its first paint), main.js (the screens, bundled
// by esbuild), core.js + core.wasm (the core, from `make web-core`; core-full.*
// reads pages too, fetched only to open one) and the
// sample sets under q_mat/, fetched only when chosen.
//   node web/build.mjs CORE_FOLDER SITE_FOLDER
// Types are checked first (tsc --noEmit); a type error fails the build.

import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { copyFileSync, cpSync, existsSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const web = dirname(fileURLToPath(import.meta.url));
const root = resolve(web, '..');

function fail(message) {
  console.error(`make web: ${message}`);
  process.exit(1);
}

const [coreArg, siteArg] = process.argv.slice(2);
if (!coreArg || !siteArg) fail('usage: node web/build.mjs CORE_FOLDER SITE_FOLDER');
const core = resolve(coreArg);
const site = resolve(siteArg);
const coreFiles = ['core.js', 'core.wasm', 'core-full.js', 'core-full.wasm'];
for (const file of coreFiles) {
  if (!existsSync(join(core, file))) fail(`${join(core, file)} is missing: run make web-core`);
}
const modules = join(web, 'node_modules');
if (!existsSync(join(modules, 'esbuild')) || !existsSync(join(modules, 'typescript'))) {
  fail('web/node_modules lacks esbuild or typescript: run scripts/setup.sh (it runs npm ci in web/)');
}

try {
  execFileSync(process.execPath, [join(modules, 'typescript/bin/tsc'), '-p', join(web, 'tsconfig.json')], {
    stdio: 'inherit',
  });
} catch {
  fail('the TypeScript sources do not check (above)');
}

const esbuild = await import(pathToFileURL(join(modules, 'esbuild/lib/main.js')).href);
rmSync(site, { recursive: true, force: true });
mkdirSync(site, { recursive: true });
await esbuild.build({
  entryPoints: [join(web, 'src/main.ts')],
  bundle: true,
  format: 'esm',
  target: ['es2020', 'chrome90', 'firefox90', 'safari15'],
  minify: true,
  legalComments: 'none',
  // What only some passes use (the pictures of 共有…) in chunks of its own,
  // fetched when first used.
  splitting: true,
  outdir: site,
  entryNames: '[name]',
  chunkNames: 'chunks/[name]-[hash]',
  logLevel: 'warning',
});
const styles = await esbuild.build({
  entryPoints: [join(web, 'styles.css')],
  bundle: true,
  minify: true,
  target: ['chrome90', 'firefox90', 'safari15'],
  write: false,
  logLevel: 'warning',
});
const css = styles.outputFiles[0].text.trim();
const page = readFileSync(join(web, 'index.html'), 'utf8');
const link = '<link rel="stylesheet" href="styles.css">';
if (!page.includes(link) || css.includes('</')) fail('web/index.html must link styles.css, and the styles hold no "</"');
writeFileSync(join(site, 'index.html'), page.replace(link, `<style>${css}</style>`));
copyFileSync(join(root, 'data/icons/mirevo-32.png'), join(site, 'icon.png'));
for (const file of coreFiles) copyFileSync(join(core, file), join(site, file));
cpSync(join(root, 'data/q_mat'), join(site, 'q_mat'), { recursive: true });
copyFileSync(join(web, 'manifest.webmanifest'), join(site, 'manifest.webmanifest'));
const { iconPng } = await import(pathToFileURL(join(web, 'icons.mjs')).href);
writeFileSync(join(site, 'icon-192.png'), iconPng(192));
writeFileSync(join(site, 'icon-512.png'), iconPng(512));
writeFileSync(join(site, 'icon-maskable-512.png'), iconPng(512, true));

// The service worker keeps every file of the site; its version is a hash of
// them all, so that any change makes a new worker.
const siteFiles = readdirSync(site, { recursive: true, withFileTypes: true })
  .filter((entry) => entry.isFile())
  .map((entry) => join(entry.parentPath ?? entry.path, entry.name).slice(site.length + 1).split('\\').join('/'))
  .sort();
const hash = createHash('sha256');
for (const file of siteFiles) hash.update(file).update('\0').update(readFileSync(join(site, file)));
const cached = ['./', ...siteFiles.filter((file) => file !== 'index.html')];
writeFileSync(
  join(site, 'sw.js'),
  readFileSync(join(web, 'sw.js'), 'utf8')
    .replace('__VERSION__', hash.digest('hex').slice(0, 16))
    .replace('__FILES__', JSON.stringify(cached)),
);
console.log(`make web: the site is in ${site}`);
