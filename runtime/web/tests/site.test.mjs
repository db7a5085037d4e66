// The site as a static host serves it: the index of programs.list, every page's face and its
// Content-Security-Policy, relative paths, the MIME types a browser needs, the web font.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import * as h from './harness.mjs';

const programs = readFileSync(path.join(h.root, 'programs.list'), 'utf8')
    .split('\n').filter((l) => l.trim() && !l.startsWith('#')).map((l) => l.split(/\s+/)[0]);

const csp = "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; connect-src 'self'; style-src 'self'; " +
    "font-src 'self'; img-src 'self'; base-uri 'none'; form-action 'none'";

const site = h.useSite();

test('the index lists every program of programs.list with its icon, a line and a relative link', async () => {
    assert.ok(programs.length > 0, 'programs.list lists the programs');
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

test('the files come with the types a browser needs; nothing is listed', async () => {
    const types = {
        'index.html': /^text\/html/, [`${programs[0]}.js`]: /^text\/javascript/,
        [`${programs[0]}.wasm`]: /^application\/wasm$/, 'forms.css': /^text\/css/,
        'fonts/LiberationSans-Regular.ttf': /^font\/ttf$/, [`icons/${programs[0]}.png`]: /^image\/png$/,
    };
    for (const [file, type] of Object.entries(types)) {
        const res = await fetch(site.server.url + file);
        assert.equal(res.status, 200, file);
        assert.match(res.headers.get('content-type'), type, file);
    }
    assert.equal((await fetch(`${site.server.url}fonts/`)).status, 404);
    assert.equal((await fetch(`${site.server.url}../programs.list`)).status, 404);
});

test('the layouts\' fonts are Liberation Sans from the site', async () => {
    const page = await h.openProgram(site.context, site.server.url, programs[0], { testclock: null });
    const fonts = await page.evaluate(async () => {
        const widths = {};
        for (const family of ['Liberation Sans', 'Arial', 'MS Sans Serif', 'serif']) {
            const c = document.createElement('canvas').getContext('2d');
            c.font = `40px "${family}"`;
            await document.fonts.load(c.font);
            widths[family] = c.measureText('Mezičas 00:00:00').width;
        }
        return widths;
    });
    assert.equal(fonts.Arial, fonts['Liberation Sans']);
    assert.equal(fonts['MS Sans Serif'], fonts['Liberation Sans']);
    assert.notEqual(fonts.serif, fonts['Liberation Sans'], 'the probe tells faces apart');
    assert.ok(page.log.requests.some((u) => u.endsWith('/fonts/LiberationSans-Regular.ttf')));
    await h.assertClean(page, site.server.url);
    await page.close();
});
