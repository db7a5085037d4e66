// The site as a static host serves it: the index of programs.list, every page's face and its
// Content-Security-Policy, relative paths, the MIME types a browser needs, the web font.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { brotliDecompressSync } from 'node:zlib';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import * as h from './harness.mjs';

const programs = readFileSync(path.join(h.root, 'programs.list'), 'utf8')
    .split('\n').filter((l) => l.trim() && !l.startsWith('#')).map((l) => l.split(/\s+/)[0]);

const csp = "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; connect-src 'self'; style-src 'self'; " +
    "font-src 'self'; img-src 'self'; base-uri 'none'; form-action 'none'";

const site = h.useSite();

test('the index lists every program of programs.list with its icon, a line and a relative link', async () => {
    assert.equal(programs.length, 7);
    const page = await site.context.newPage();
    await page.goto(site.server.url);
    await page.waitForLoadState('load');
    const items = await page.$$eval('#programs li', (lis) => lis.map((li) => ({
        href: li.querySelector('a').getAttribute('href'),
        icon: li.querySelector('img').getAttribute('src'),
        iconSize: [li.querySelector('img').naturalWidth, li.querySelector('img').naturalHeight],
        line: li.querySelector('.line').textContent.trim(),
    })));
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
        assert.match(html, /<script defer src="[^"]*"><\/script>\s*(?:<script defer src="[^"]*"><\/script>\s*)?<\/head>/);
        assert.ok(html.includes(`<script defer src="${name}.js"></script>`));
    }
    const page = await h.openProgram(site.context, site.server.url, 'greeter', { testclock: null });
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

test('the files come with the types a browser needs; nothing is listed', async () => {
    const types = {
        'index.html': /^text\/html/, 'greeter.js': /^text\/javascript/, 'greeter.wasm': /^application\/wasm$/,
        'forms.css': /^text\/css/, 'fonts/FormySans-Regular-latin.woff2': /^font\/woff2$/, 'icons/greeter.png': /^image\/png$/,
    };
    for (const [file, type] of Object.entries(types)) {
        const res = await fetch(site.server.url + file);
        assert.equal(res.status, 200, file);
        assert.match(res.headers.get('content-type'), type, file);
    }
    assert.equal((await fetch(`${site.server.url}fonts/`)).status, 404);
    assert.equal((await fetch(`${site.server.url}../programs.list`)).status, 404);
});

test('the layouts\' fonts are the site\'s Liberation Sans, renamed as its licence asks', async () => {
    const page = await h.openProgram(site.context, site.server.url, 'lapwatch', { testclock: null });
    // What the page draws "Arial" and "MS Sans Serif" with, on the canvas and in the controls.
    const got = await page.evaluate(async () => {
        const widths = {};
        for (const family of ['"Formy Sans"', 'serif']) {
            const c = document.createElement('canvas').getContext('2d');
            c.font = `40px ${family}`;
            await document.fonts.load(c.font);
            widths[family] = c.measureText('Mezičas 00:00:00').width;
        }
        return { widths, button: document.querySelector('#form button').style.fontFamily };
    });
    assert.notEqual(got.widths.serif, got.widths['"Formy Sans"'], 'the probe tells faces apart');
    assert.match(got.button, /^"Formy Sans"/);
    assert.equal(Math.round(got.widths['"Formy Sans"']), 314, 'Liberation Sans\'s (Arial\'s) widths');
    await h.assertClean(page, site.server.url);
    await page.close();
    // The OFL's reserved names are not the subsets' names; the licence goes with them.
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
    const data = brotliDecompressSync(buf.subarray(at, at + buf.readUInt32BE(20)));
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
