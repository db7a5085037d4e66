// The web fonts: a program's page loads the small Latin faces it needs and no others, the
// face with Greek and Cyrillic only once a text needs it (and then draws as the full face
// does), the form shows only when its faces are there, and nothing on the page moves when
// they come.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import * as h from './harness.mjs';
import * as uses from './uses.mjs';

const site = h.useSite();

// A browser on a machine that has neither Liberation Sans nor Arial, as most phones: its
// sans-serif is DejaVu Sans, which looks unlike the site's face (here fontconfig would give
// the page Liberation Sans for a missing face, and a fault would not show).
let bare = null, fcDir = null;
before(async () => {
    fcDir = mkdtempSync(path.join(os.tmpdir(), 'fonts-test-'));
    writeFileSync(path.join(fcDir, 'fonts.conf'), `<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>${fcDir}/cache</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
`);
    bare = await h.launch([], { FONTCONFIG_FILE: path.join(fcDir, 'fonts.conf') });
});
after(async () => {
    await bare?.close();
    if (fcDir) rmSync(fcDir, { recursive: true, force: true });
});
const programs = uses.programs.map((p) => p.name);
const fontFiles = (page) => page.log.requests.filter((u) => u.includes('/fonts/'))
    .map((u) => u.slice(u.lastIndexOf('/') + 1)).sort();

test('a program page loads the Latin Regular and Bold faces, once each, and no other font', async () => {
    for (const name of programs) {
        const page = await h.openProgram(site.context, site.server.url, name);
        assert.deepEqual(fontFiles(page), ['FormySans-Bold-latin.woff2', 'FormySans-Regular-latin.woff2'], name);
        await h.assertClean(page, site.server.url);
        await page.close();
    }
});

// The page's stylesheet with the site's faces replaced by the original TTFs, whole, with no
// unicode-range: how the text looks in the full family.
function fullFaceCss() {
    const css = readFileSync(path.join(h.siteDir, 'forms.css'), 'utf8').replace(/@font-face\s*\{[^}]*\}/g, '');
    const faces = [['Regular', 'normal', 'normal'], ['Bold', 'bold', 'normal']].map(([face, weight, style]) =>
        `@font-face { font-family: "Formy Sans"; src: url(fonts/full-${face}.ttf); font-weight: ${weight}; ` +
        `font-style: ${style}; font-display: block; }`);
    return faces.join('\n') + '\n' + css;
}

// A program that draws a typed text: the first whose typical use types a text that a label
// shows once the use is over (its use.json's spoken table).
const typed = (() => {
    for (const { name: program, use } of uses.programs) {
        const labels = Object.entries(use.spoken?.used ?? {}).filter(([, [role]]) => role === 'label');
        for (const [i, [verb, , text]] of use.use.entries()) {
            const label = verb === 'type' && text && labels.find(([, [, said]]) => said.includes(text));
            if (label) return { program, steps: use.use, at: i, label: label[0] };
        }
    }
    return null;
})();

// That program's use with the name typed in place of its text: the canvas, and the fonts
// the page fetched before the name and after it. How: 'site' as served, the rest of the face
// held until the text is drawn (a slow network); 'full' with fullFaceCss(); 'fallback' with
// no web font.
async function greet(name, how) {
    assert.ok(typed, 'a program whose use types a text a label shows');
    const context = await h.newContext(bare);
    const held = [];
    if (how === 'site') {
        await context.route('**/fonts/*-rest.woff2', (r) => { held.push(r); });
    } else if (how === 'full') {
        await context.route('**/forms.css', (r) => r.fulfill({ contentType: 'text/css', body: fullFaceCss() }));
        await context.route('**/fonts/full-*.ttf', (r) => {
            const face = r.request().url().match(/full-(\w+)\.ttf$/)[1];
            r.fulfill({ contentType: 'font/ttf',
                body: readFileSync(path.join(h.root, `build/web/fonts/LiberationSans-${face}.ttf`)) });
        });
    } else if (how === 'fallback') {
        await context.route('**/fonts/*', (r) => r.fulfill({ status: 404, body: '' }));
    }
    const page = await h.openProgram(context, site.server.url, typed.program);
    const before = fontFiles(page);
    const [, box] = typed.steps[typed.at];
    await uses.play(page, typed.steps.map((step, i) => (i === typed.at ? ['type', box, name] : step)));
    for (const r of held) await r.continue();
    await page.waitForFunction(() => document.fonts.status === 'loaded');
    await h.settle(page);
    const spoken = await h.spoken(page, typed.label);
    const c = await h.canvas(page);
    const after = fontFiles(page);
    await context.close();
    return { c, before, after, spoken };
}

// Share of the canvas's pixels that differ by more than 48 in a channel.
function differ(a, b) {
    let n = 0;
    for (let y = 0; y < a.height; y++)
        for (let x = 0; x < a.width; x++) {
            const p = a.px(x, y), q = b.px(x, y);
            if (p.some((v, i) => Math.abs(v - q[i]) > 48)) n++;
        }
    return n / (a.width * a.height);
}

for (const name of ['Ελένη', 'Иван']) {
    test(`a name in another script (${name}) fetches the rest of the face then, and draws in the same family`, async () => {
        const got = await greet(name, 'site');
        assert.match(got.spoken, new RegExp(name));
        assert.ok(!got.before.includes('FormySans-Regular-rest.woff2'), 'not fetched before a text needs it');
        assert.ok(got.after.includes('FormySans-Regular-rest.woff2'), 'fetched once the name needs it');
        const full = await greet(name, 'full');
        const fallback = await greet(name, 'fallback');
        const same = differ(got.c, full.c), other = differ(fallback.c, full.c);
        assert.ok(other > 0.01, `the comparison tells a fallback face apart (${other})`);
        assert.ok(same < 0.0005, `drawn as with the full face: ${same} of the pixels differ`);
    });
}

// Opens NAME.html with every font request held until release() and records each layout
// shift. Returns { page, release(pattern), shifts(), box() }.
async function openHeld(context, name) {
    const page = await context.newPage();
    const held = [];
    await page.route('**/fonts/*.woff2', (r) => { held.push(r); });
    await page.addInitScript(() => {
        window.layoutShifts = [];
        new PerformanceObserver((list) => {
            for (const e of list.getEntries())
                window.layoutShifts.push({ value: e.value,
                    sources: (e.sources || []).map((s) => s.node?.id || s.node?.nodeName || '?') });
        }).observe({ type: 'layout-shift', buffered: true });
        document.addEventListener('DOMContentLoaded', () => {
            const r = document.getElementById('form').getBoundingClientRect();
            window.reservedBox = [r.x, r.y, r.width, r.height];
        });
    });
    await page.goto(`${site.server.url}${name}.html?testclock=${h.testClockStart}`, { waitUntil: 'domcontentloaded' });
    // The program has run: its form holds its controls and has the layout's size.
    await page.waitForFunction(() => document.querySelector('#form [data-control]') && window.reservedBox);
    return {
        page,
        held,
        async release(pattern) {
            for (const r of held.splice(0).filter((r) => {
                if (pattern.test(r.request().url())) return true;
                held.push(r);
                return false;
            })) await r.continue();
        },
        shifts: () => page.evaluate(() => window.layoutShifts),
        opacity: () => page.evaluate(() => document.getElementById('form').style.opacity),
        box: () => page.evaluate(() => {
            const r = document.getElementById('form').getBoundingClientRect();
            return { reserved: window.reservedBox, now: [r.x, r.y, r.width, r.height] };
        }),
    };
}

test('every program page reserves its form\'s box and does not move while its fonts come late', async () => {
    const context = await h.newContext(bare);
    for (const name of programs) {
        const p = await openHeld(context, name);
        const early = await p.box();
        assert.deepEqual(early.now, early.reserved, `${name}: the form's box before the program ran`);
        assert.equal(await p.opacity(), '0', `${name}: the first frame waits for its face`);
        await p.release(/./);
        await p.page.waitForFunction(() => document.fonts.status === 'loaded' &&
            document.getElementById('form').style.opacity === '');
        await h.settle(p.page);
        const late = await p.box();
        assert.deepEqual(late.now, late.reserved, `${name}: the form's box once shown`);
        assert.deepEqual(await p.shifts(), [], `${name}: no layout shift`);
        await p.page.close();
    }
    // The index: its text neither waits for the face nor moves when it comes.
    const page = await context.newPage();
    const held = [];
    await page.route('**/fonts/*.woff2', (r) => { held.push(r); });
    await page.addInitScript(() => {
        window.layoutShifts = [];
        new PerformanceObserver((list) => window.layoutShifts.push(...list.getEntries().map((e) => e.value)))
            .observe({ type: 'layout-shift', buffered: true });
    });
    await page.goto(`${site.server.url}index.html`, { waitUntil: 'domcontentloaded' });
    await h.settle(page);
    assert.ok(await page.isVisible('#programs a'), 'the list shows while the font is held');
    for (const r of held) await r.continue();
    await page.waitForFunction(() => document.fonts.status === 'loaded');
    await h.settle(page);
    assert.deepEqual(await page.evaluate(() => window.layoutShifts), [], 'index: no layout shift');
    await context.close();
});

test('a form with no bold text shows without waiting for Bold; its text is drawn in its face', async () => {
    const context = await h.newContext(bare);
    const p = await openHeld(context, 'webfixture'); // a label and a button, neither bold
    await p.release(/Regular-latin/);
    await p.page.waitForFunction(() => document.getElementById('form').style.opacity === '');
    assert.ok(p.held.some((r) => /Bold-latin/.test(r.request().url())), 'Bold still held');
    // The button's caption in the face, not a fallback: as wide as the face measures it.
    const widths = await p.page.evaluate(() => {
        const b = document.querySelector('#form button');
        const range = document.createRange();
        range.selectNodeContents(b);
        const c = document.createElement('canvas').getContext('2d');
        c.font = getComputedStyle(b).font;
        return { drawn: range.getBoundingClientRect().width, face: c.measureText(b.textContent).width,
            loaded: document.fonts.check(c.font, b.textContent) };
    });
    assert.ok(widths.loaded);
    assert.ok(Math.abs(widths.drawn - widths.face) < 0.5, JSON.stringify(widths));
    await p.release(/./);
    await context.close();
});
