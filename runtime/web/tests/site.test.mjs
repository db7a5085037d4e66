// The site as a static host serves it: the index of programs.list, every page's face and its
// Content-Security-Policy, relative paths, the MIME types a browser needs, the web font.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, readdirSync, mkdtempSync, mkdirSync, writeFileSync, copyFileSync, existsSync, rmSync } from 'node:fs';
import { spawnSync } from 'node:child_process';
import os from 'node:os';
import http from 'node:http';
import zlib from 'node:zlib';
import path from 'node:path';
import * as h from './harness.mjs';

const programs = readFileSync(path.join(h.root, 'programs.list'), 'utf8')
    .split('\n').filter((l) => l.trim() && !l.startsWith('#')).map((l) => l.split(/\s+/)[0]);

const csp = "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; connect-src 'self'; style-src 'self'; " +
    "font-src 'self'; img-src 'self'; base-uri 'none'; form-action 'none'";

const site = h.useSite();

// The Czech names the desktop entries give (each program's <dir>/<name>.desktop, Name[cs]),
// as the index must show them.
const czech = Object.fromEntries(readFileSync(path.join(h.root, 'programs.list'), 'utf8').split('\n')
    .filter((l) => l.trim() && !l.startsWith('#')).map((l) => l.split(/\s+/))
    .map(([name, dir]) => [name, readFileSync(path.join(h.root, dir, `${name}.desktop`), 'utf8')
        .match(/^Name\[cs\]=(.*)$/m)?.[1]]));

test('the index lists every program of programs.list with its icon, its Czech name, a line and a relative link', async () => {
    assert.ok(programs.length > 0, 'programs.list lists the programs');
    for (const p of programs) assert.ok(czech[p], `${p}: a Czech name in its desktop entry`);
    const page = await site.context.newPage();
    await page.goto(site.server.url);
    await page.waitForLoadState('load');
    const items = await page.$$eval('#programs li', (lis) => lis.map((li) => ({
        href: li.querySelector('a').getAttribute('href'),
        icon: li.querySelector('img').getAttribute('src'),
        iconSize: [li.querySelector('img').naturalWidth, li.querySelector('img').naturalHeight],
        name: li.querySelector('.name')?.textContent,
        line: li.querySelector('.line').textContent.trim(),
    })));
    assert.deepEqual(items.map((i) => i.name), programs.map((p) => `(${czech[p]})`));
    assert.deepEqual(items.map((i) => i.href), programs.map((p) => `${p}.html`));
    for (const [i, item] of items.entries()) {
        assert.equal(item.icon, `icons/${programs[i]}.png`);
        assert.deepEqual(item.iconSize, [48, 48], `${item.icon} loaded`);
        assert.ok(item.line.length > 20, `a line for ${programs[i]}`);
    }
    // A link opens the program's page.
    await page.click(`a[href="${programs[0]}.html"]`);
    await page.waitForSelector('#form canvas');
    assert.equal(new URL(page.url()).pathname, `/${programs[0]}.html`);
    await page.close();
});

test('every page has the face, the policy and nothing inline; paths are relative', async () => {
    for (const name of programs) {
        const res = await fetch(`${site.server.url}${name}.html`);
        const html = await res.text();
        assert.match(res.headers.get('content-type'), /^text\/html/);
        const metaCsp = html.match(/<meta http-equiv="Content-Security-Policy" content="([^"]*)">/);
        assert.equal(metaCsp?.[1], csp, `${name}: the policy`);
        assert.doesNotMatch(html, /<script(?![^>]*\bsrc=)[^>]*>/, `${name}: an inline script`);
        assert.doesNotMatch(html, /<style|\sstyle=|\son[a-z]+=/i, `${name}: inline style or handler`);
        for (const [, url] of html.matchAll(/(?:src|href)="([^"]*)"/g))
            assert.doesNotMatch(url, /^(?:[a-z]+:|\/)/i, `${name}: ${url} is not relative`);
        // The page runtime blocks rendering until it has run: it fits the window to a narrow
        // viewport, and a frame before that would shift.
        assert.match(html, /<script defer src="forms-runtime.js" blocking="render"><\/script>\s*<script defer src="[^"]*"><\/script>\s*<\/head>/);
        assert.ok(html.includes(`<script defer src="${name}.js"></script>`));
    }
    const page = await h.openProgram(site.context, site.server.url, programs[0], { testclock: null });
    const face = await page.evaluate(() => ({
        window: document.querySelector('main#window') !== null,
        order: [...document.querySelector('#window').children].map((e) => e.id),
        titlebar: [...document.querySelector('#titlebar').children].map((e) => e.id),
        close: document.querySelector('#close').getAttribute('aria-label'),
        role: document.querySelector('#form').getAttribute('role'),
    }));
    assert.deepEqual(face, { window: true, order: ['titlebar', 'form', 'resize'], titlebar: ['caption', 'close'],
        close: 'Zavřít', role: 'application' });
    // The policy is in force: a script put in by the page's own DOM does not run.
    const ran = await page.evaluate(() => {
        const s = document.createElement('script');
        s.textContent = 'window.injected = 1';
        document.head.appendChild(s);
        return window.injected === 1;
    });
    assert.equal(ran, false);
    await page.close();
});

test('every page has a heading, a Czech description, typed buttons and an icon the site serves', async () => {
    for (const name of ['index', ...programs]) {
        const html = await (await fetch(`${site.server.url}${name}.html`)).text();
        assert.equal(html.match(/<h1[ >]/g)?.length, 1, `${name}: one <h1>`);
        const description = html.match(/<meta name="description" content="([^"]*)">/)?.[1];
        if (name === 'index')
            assert.ok(Object.values(czech).every((n) => description.includes(n)), `index: ${description}`);
        else
            assert.ok(description.startsWith(`${czech[name]}: `) && description.length > 40, `${name}: ${description}`);
        for (const [button] of html.matchAll(/<button\b[^>]*>/g))
            assert.match(button, /\btype="button"/, `${name}: ${button}`);
        const icons = [...html.matchAll(/<link rel="icon" href="([^"]*)">/g)].map((m) => m[1]);
        assert.equal(icons.length, 1, `${name}: an icon`);
        const icon = await fetch(site.server.url + icons[0]);
        assert.equal(icon.status, 200, `${name}: ${icons[0]}`);
        assert.match(icon.headers.get('content-type'), /^image\//);
    }
    // A browser that asks for the icon by itself, and a crawler, find them too.
    for (const file of ['favicon.ico', 'robots.txt'])
        assert.equal((await fetch(site.server.url + file)).status, 200, file);
    assert.match(await (await fetch(`${site.server.url}robots.txt`)).text(), /^User-agent: \*$/m);
});

test('a program without its Czech name or line in its desktop entry fails the site build', () => {
    // A copy of the site's sources over a one-program tree, which stops before any file is needed.
    const tree = mkdtempSync(path.join(os.tmpdir(), 'site-names-'));
    try {
        const siteSrc = path.join(tree, 'runtime/web/site');
        mkdirSync(siteSrc, { recursive: true });
        for (const f of ['assemble.sh', 'page.html', 'index.html', 'forms.css'])
            copyFileSync(path.join(h.root, 'runtime/web/site', f), path.join(siteSrc, f));
        writeFileSync(path.join(tree, 'programs.list'), 'first  one  a line\nsecond  two  another\n');
        mkdirSync(path.join(tree, 'one'));
        mkdirSync(path.join(tree, 'two'));
        writeFileSync(path.join(tree, 'one/first.desktop'), '[Desktop Entry]\nName=First\nName[cs]=První\nComment[cs]=Řádek\n');
        const cases = [
            ['no entry in the program\'s directory', null],
            ['no Czech name', '[Desktop Entry]\nName=Second\nComment[cs]=Řádek\n'],
            ['an empty Czech line', '[Desktop Entry]\nName[cs]=Druhý\nComment[cs]=\n'],
        ];
        for (const [what, entry] of cases) {
            rmSync(path.join(tree, 'two/second.desktop'), { force: true });
            if (entry) writeFileSync(path.join(tree, 'two/second.desktop'), entry);
            const out = path.join(tree, 'out');
            const run = spawnSync('bash', [path.join(siteSrc, 'assemble.sh'), tree, tree, out],
                { encoding: 'utf8', env: { ...process.env, RT_WEB_FONT_DIR: tree, RT_WEB_FONT_LICENCE: tree } });
            assert.notEqual(run.status, 0, `${what}: the build fails`);
            assert.match(run.stderr, /two\/second\.desktop/, `${what}: ${run.stderr}`);
            assert.doesNotMatch(run.stderr, /first\.desktop/, what);
            assert.equal(existsSync(out), false, `${what}: no site written`);
        }
    } finally {
        rmSync(tree, { recursive: true, force: true });
    }
});

test('the files come with the types a browser needs; nothing is listed', async () => {
    const types = {
        'index.html': /^text\/html/, [`${programs[0]}.js`]: /^text\/javascript/,
        [`${programs[0]}.wasm`]: /^application\/wasm$/, 'forms.css': /^text\/css/,
        'fonts/FormySans-Regular-latin.woff2': /^font\/woff2$/, [`icons/${programs[0]}.png`]: /^image\/png$/,
    };
    for (const [file, type] of Object.entries(types)) {
        const res = await fetch(site.server.url + file);
        assert.equal(res.status, 200, file);
        assert.match(res.headers.get('content-type'), type, file);
    }
    assert.equal((await fetch(`${site.server.url}fonts/`)).status, 404);
    assert.equal((await fetch(`${site.server.url}../programs.list`)).status, 404);
});

test('the site\'s fonts do not bear the names the licence reserves, and the licence goes with them', async () => {
    // The OFL's reserved names ("Liberation", and "Arimo" it comes from) are not the subsets' names.
    for (const file of ['FormySans-Regular-latin.woff2', 'FormySans-Bold-rest.woff2']) {
        const woff2 = Buffer.from(await (await fetch(`${site.server.url}fonts/${file}`)).arrayBuffer());
        const names = woff2Names(woff2);
        assert.match(names[1], /^Formy Sans$/, file);
        for (const id of [1, 3, 4, 6, 16].filter((i) => names[i] !== undefined))
            assert.doesNotMatch(names[id], /Liberation|Arimo/, `${file}: name ${id}`);
        assert.match(names[0], /Copyright \(c\) 2012 Red Hat/, file);
        assert.match(names[13], /SIL Open Font License/, file);
    }
    const licence = await (await fetch(`${site.server.url}fonts/LICENSE.txt`)).text();
    assert.match(licence, /Reserved Font Name Liberation/);
    assert.match(licence, /SIL OPEN FONT LICENSE Version 1\.1/);
});

// The English (Windows) names of a WOFF2 font by name ID: its tables are one Brotli stream,
// in the order of its table directory.
function woff2Names(buf) {
    assert.equal(buf.subarray(0, 4).toString('latin1'), 'wOF2');
    const tags = ['cmap', 'head', 'hhea', 'hmtx', 'maxp', 'name', 'OS/2', 'post', 'cvt ', 'fpgm', 'glyf', 'loca',
        'prep', 'CFF ', 'VORG', 'EBDT', 'EBLC', 'gasp', 'hdmx', 'kern', 'LTSH', 'PCLT', 'VDMX', 'vhea', 'vmtx',
        'BASE', 'GDEF', 'GPOS', 'GSUB', 'EBSC', 'JSTF', 'MATH', 'CBDT', 'CBLC', 'COLR', 'CPAL', 'SVG ', 'sbix',
        'acnt', 'avar', 'bdat', 'bloc', 'bsln', 'cvar', 'fdsc', 'feat', 'fmtx', 'fvar', 'gvar', 'hsty', 'just',
        'lcar', 'mort', 'morx', 'opbd', 'prop', 'trak', 'Zapf', 'Silf', 'Glat', 'Gloc', 'Feat', 'Sill'];
    const numTables = buf.readUInt16BE(12);
    let at = 48;
    const base128 = () => {
        let v = 0;
        for (;;) { const b = buf[at++]; v = v * 128 + (b & 127); if (!(b & 128)) return v; }
    };
    let offset = 0, name = null;
    for (let i = 0; i < numTables; i++) {
        const flags = buf[at++];
        const tag = (flags & 63) === 63 ? buf.subarray(at, (at += 4)).toString('latin1') : tags[flags & 63];
        const version = flags >> 6;
        const length = base128();
        const transformed = (tag === 'glyf' || tag === 'loca') ? version === 0 : version !== 0;
        const stored = transformed ? base128() : length;
        if (tag === 'name') name = { offset, length };
        offset += stored;
    }
    const data = zlib.brotliDecompressSync(buf.subarray(at, at + buf.readUInt32BE(20)));
    const t = data.subarray(name.offset, name.offset + name.length);
    const names = {};
    const count = t.readUInt16BE(2), strings = t.readUInt16BE(4);
    for (let i = 0; i < count; i++) {
        const r = 6 + 12 * i;
        const [platform, , language, id, len, off] = [0, 2, 4, 6, 8, 10].map((o) => t.readUInt16BE(r + o));
        if (platform !== 3 || language !== 0x409) continue;
        const raw = t.subarray(strings + off, strings + off + len);
        names[id] = Buffer.from(raw).swap16().toString('utf16le');
    }
    return names;
}

// Every file of the site, relative to it.
function siteFiles(dir = h.siteDir, prefix = '') {
    return readdirSync(dir, { withFileTypes: true }).flatMap((e) => (e.isDirectory()
        ? siteFiles(path.join(dir, e.name), `${prefix}${e.name}/`) : [`${prefix}${e.name}`]));
}

test('JavaScript and CSS are minified, each with a source map that holds the source', () => {
    const minified = siteFiles().filter((f) => /\.(js|css)$/.test(f));
    assert.ok(minified.includes('forms-runtime.js') && minified.includes('forms.css') &&
        programs.every((p) => minified.includes(`${p}.js`)));
    for (const file of minified) {
        const text = readFileSync(path.join(h.siteDir, file), 'utf8');
        const url = text.match(/[#@] sourceMappingURL=(\S+)\s*(?:\*\/)?\s*$/)?.[1];
        assert.equal(url, `${path.basename(file)}.map`, `${file}: its map`);
        const map = JSON.parse(readFileSync(path.join(h.siteDir, path.dirname(file), url), 'utf8'));
        const source = map.sourcesContent.join('');
        assert.ok(map.mappings.length > 0 && source.length > 0, `${file}: a map with its source`);
        assert.ok(text.length < 0.9 * source.length, `${file}: ${text.length} of ${source.length} bytes`);
        // Its sources are named inside the site's folder, never where the build kept them.
        for (const s of map.sources) {
            const at = path.posix.normalize(path.posix.join(path.posix.dirname(file), map.sourceRoot ?? '', s));
            assert.ok(!path.posix.isAbsolute(at) && !at.startsWith('../'), `${file}: its source ${s}`);
        }
    }
    // The page runtime's map names its modules, each with its own text.
    const runtime = JSON.parse(readFileSync(path.join(h.siteDir, 'forms-runtime.js.map'), 'utf8'));
    assert.ok(runtime.sources.length > 5 && runtime.sources.includes('src/forms-runtime/forms-runtime.js'),
        runtime.sources.join(' '));
    assert.equal(runtime.sourcesContent.length, runtime.sources.length);
});

test('every text and wasm file has its .br and .gz beside it; the server sends the one the client takes', async () => {
    const files = new Set(siteFiles());
    const compressible = [...files].filter((f) => /\.(html|js|css|wasm|map|txt|ico|ttf|json|svg)$/.test(f));
    assert.ok(compressible.length > 30);
    for (const file of compressible) {
        const original = readFileSync(path.join(h.siteDir, file));
        for (const [ext, decode] of [['.br', zlib.brotliDecompressSync], ['.gz', zlib.gunzipSync]]) {
            if (!files.has(file + ext)) {
                // Only where compressing gives nothing.
                assert.ok(original.length < 200, `${file}${ext} is missing`);
                continue;
            }
            const copy = readFileSync(path.join(h.siteDir, file + ext));
            assert.ok(copy.length < original.length, `${file}${ext} is smaller`);
            assert.ok(decode(copy).equals(original), `${file}${ext} holds ${file}`);
        }
    }
    // What a client is sent, read as it comes (fetch() would decode it on the way).
    const get = (file, accept) => new Promise((resolve, reject) => {
        http.get(site.server.url + file, { headers: accept ? { 'Accept-Encoding': accept } : {} }, (res) => {
            const chunks = [];
            res.on('data', (c) => chunks.push(c));
            res.on('end', () => resolve({ headers: res.headers, body: Buffer.concat(chunks) }));
        }).on('error', reject);
    });
    for (const file of [`${programs[0]}.wasm`, 'forms-runtime.js', 'index.html']) {
        const original = readFileSync(path.join(h.siteDir, file));
        for (const [accept, coding, decode] of [['gzip, deflate, br', 'br', zlib.brotliDecompressSync],
            ['gzip, deflate', 'gzip', zlib.gunzipSync], [null, undefined, (b) => b]]) {
            const { headers, body } = await get(file, accept);
            assert.equal(headers['content-encoding'], coding, `${file} for ${accept}`);
            assert.equal(headers.vary, 'Accept-Encoding', file);
            assert.ok(decode(body).equals(original), `${file} for ${accept}`);
        }
    }
    // The browser takes them too (gzip: Chromium asks for brotli over HTTPS only).
    const page = await h.openProgram(site.context, site.server.url, programs[0], { testclock: null });
    const codings = await page.evaluate(() => performance.getEntriesByType('resource')
        .filter((r) => /\.(wasm|js|css)$/.test(r.name))
        .map((r) => [new URL(r.name).pathname, r.encodedBodySize < r.decodedBodySize]));
    assert.deepEqual(codings.filter(([, smaller]) => !smaller), [], 'sent compressed');
    assert.ok(codings.length >= 4, JSON.stringify(codings));
    await page.close();
});
