// A static file server on 127.0.0.1 for the page checks and the Lighthouse
// measurement and the browser edition's site: the files of one folder, pages
// as UTF-8 HTML, a folder's address as its index.html, nothing else.
// Optionally compressed as static hosts serve them (gzip, for a browser that
// asks), so that a measurement sees the bytes a phone would fetch.

import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, resolve, sep } from 'node:path';
import { gzipSync } from 'node:zlib';

const kTypes = {
    '.html': 'text/html; charset=utf-8',
    '.png': 'image/png',
    '.jpg': 'image/jpeg',
    '.svg': 'image/svg+xml',
    '.css': 'text/css; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.txt': 'text/plain',
    '.webmanifest': 'application/manifest+json',
};
// Images are compressed already.
const kCompressed = new Set(['.html', '.svg', '.css', '.js', '.wasm', '.txt', '.webmanifest']);

// Serves `folder` on a free port; resolves to { origin, close() }.
// `htmlType` replaces the type pages are announced with, as a host's own
// setting would (a charset of its choice, or none). `compress` sends text
// and wasm gzipped to a browser that accepts it.
export async function serveFolder(folder, { htmlType = kTypes['.html'], compress = false } = {}) {
    const root = resolve(folder);
    const server = createServer(async (request, response) => {
        let file = null;
        try {
            let path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
            if (path.endsWith('/')) path += 'index.html';
            const candidate = resolve(root, '.' + path);
            if (candidate.startsWith(root + sep)) file = candidate;
        } catch {
            // a malformed address is simply not found
        }
        const extension = file ? extname(file).toLowerCase() : '';
        const type = file && (extension === '.html' ? htmlType : kTypes[extension]);
        let body = null;
        if (type && (request.method === 'GET' || request.method === 'HEAD')) {
            body = await readFile(file).catch(() => null);
        }
        if (!body) {
            response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' });
            response.end('not found\n');
            return;
        }
        const headers = { 'Content-Type': type, 'Cache-Control': 'no-store' };
        if (compress && kCompressed.has(extension)) {
            headers.Vary = 'Accept-Encoding';
            if (/\bgzip\b/.test(request.headers['accept-encoding'] ?? '')) {
                body = gzipSync(body, { level: 9 });
                headers['Content-Encoding'] = 'gzip';
            }
        }
        headers['Content-Length'] = body.length;
        response.writeHead(200, headers);
        response.end(request.method === 'HEAD' ? undefined : body);
    });
    // Chromium keeps connections open; they must not hold the close up.
    server.keepAliveTimeout = 1000;
    await new Promise((done, fail) => {
        server.once('error', fail);
        server.listen(0, '127.0.0.1', done);
    });
    const { port } = server.address();
    return {
        origin: `http://127.0.0.1:${port}`,
        close: () =>
            new Promise((done) => {
                server.closeAllConnections?.();
                server.close(() => done());
            }),
    };
}
