// What each page of the site costs to load (not a test: it prints figures).
//   node transfer.mjs SITE_DIR
// Each page once in a fresh browser context, served by serve.py, up to its first frame and
// the fonts it asked for: the bytes that came over the wire (bodies and headers, as the server
// sent them), and beside them what each file would be brotli'd (quality 11) and gzip'd (-9)
// by a server that compresses every file but the fonts and pictures, which are compressed
// already. Limit: 150 KiB for a program page.
import { readFileSync, existsSync } from 'node:fs';
import { brotliCompressSync, gzipSync, constants } from 'node:zlib';
import path from 'node:path';
import * as h from '../tests/harness.mjs';

const site = path.resolve(process.argv[2] || h.siteDir);
const programs = readFileSync(path.join(h.root, 'programs.list'), 'utf8').split('\n')
    .filter((l) => l.trim() && !l.startsWith('#')).map((l) => l.split(/\s+/)[0]);
const kib = (n) => (n / 1024).toFixed(1);
const compressed = /\.(woff2|png)$/;

const server = await h.startServer(site);
const browser = await h.launch();
console.log('Transfer of each page up to its first frame, KiB (limit 150 KiB for a program):');
console.log('  page          on the wire   brotli\'d    gzip\'d   of which fonts');
let worst = 0;
for (const name of ['index', ...programs]) {
    const context = await h.newContext(browser);
    const page = await context.newPage();
    const requests = [];
    page.on('requestfinished', (r) => requests.push(r));
    await page.goto(`${server.url}${name}.html`);
    if (name !== 'index')
        await page.waitForFunction(() => document.querySelector('#form [data-control]') &&
            document.getElementById('form').style.opacity === '');
    await page.evaluate(() => document.fonts.ready);
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    let wire = 0, br = 0, gz = 0, fonts = 0;
    for (const r of requests) {
        const sizes = await r.sizes();
        wire += sizes.responseBodySize + sizes.responseHeadersSize;
        const file = path.join(site, decodeURIComponent(new URL(r.url()).pathname));
        if (!existsSync(file)) continue;
        const body = readFileSync(file);
        const headers = sizes.responseHeadersSize;
        if (compressed.test(file)) {
            br += body.length + headers;
            gz += body.length + headers;
        } else {
            br += brotliCompressSync(body, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length + headers;
            gz += gzipSync(body, { level: 9 }).length + headers;
        }
        if (/\/fonts\//.test(r.url())) fonts += body.length;
    }
    if (name !== 'index') worst = Math.max(worst, Math.min(wire, br));
    console.log(`  ${name.padEnd(12)} ${kib(wire).padStart(10)} ${kib(br).padStart(10)} ${kib(gz).padStart(9)} ${kib(fonts).padStart(12)}` +
        `   (${requests.length} requests)`);
    await context.close();
}
console.log(`  largest program page, compressed: ${kib(worst)} KiB: ${worst <= 150 * 1024 ? 'within' : 'OVER'} the limit`);
await browser.close();
server.close();
