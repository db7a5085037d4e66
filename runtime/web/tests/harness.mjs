// What every browser test shares: the site served as ./run web serves it, the system's
// Chromium driven by playwright-core, a page opened with the test clock, and read-backs of
// what the page shows (canvas pixels at the device-pixel ratio, the DOM).
import { spawn, execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import path from 'node:path';
import assert from 'node:assert/strict';
import { chromium } from 'playwright-core';
import { before, after } from 'node:test';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '../../..');
export const siteDir = process.env.RT_WEB_SITE || path.join(root, 'build/web/site');

// Chromium from a setting, else from PATH: users' browsers are not always Debian's.
export function findChromium() {
    if (process.env.CHROMIUM) return process.env.CHROMIUM;
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
        try {
            return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
        } catch { /* not this one */ }
    }
    throw new Error('no Chromium on PATH; set CHROMIUM to its full path');
}

// The site on 127.0.0.1 through serve.py, the server ./run web uses.
export async function startServer(dir = siteDir) {
    assert.ok(existsSync(path.join(dir, 'index.html')), `no site in ${dir}`);
    const proc = spawn('python3', [path.resolve(here, '../site/serve.py'), dir],
        { stdio: ['ignore', 'pipe', 'inherit'] });
    const url = await new Promise((resolve, reject) => {
        let out = '';
        proc.stdout.on('data', (d) => {
            out += d;
            const nl = out.indexOf('\n');
            if (nl >= 0) resolve(out.slice(0, nl).trim());
        });
        proc.on('exit', (code) => reject(new Error(`serve.py exited with ${code}`)));
    });
    return { url, close: () => proc.kill() };
}

// Without these Chromium keeps calling out to hosts a closed network refuses.
const quietFlags = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-default-apps', '--disable-extensions'];

// With args that choose a GPU path (the benchmark's), --disable-gpu is left out; env, what
// the browser's environment has besides ours.
export async function launch(args = [], env = {}) {
    const flags = args.length ? [...quietFlags.filter((f) => f !== '--disable-gpu'), ...args] : quietFlags;
    return chromium.launch({ executablePath: findChromium(), headless: true, args: flags,
        env: { ...process.env, ...env } });
}

// A context fixed in locale and time zone; the test clock gives wall time in it.
export async function newContext(browser, { dpr = 1, locale = 'cs-CZ' } = {}) {
    return browser.newContext({ deviceScaleFactor: dpr, locale, timezoneId: 'UTC',
        viewport: { width: 1000, height: 700 } });
}

// A phone: a viewport of 412 by 823 CSS pixels at ratio 2, with touch.
export async function newPhoneContext(browser) {
    return browser.newContext({ viewport: { width: 412, height: 823 }, deviceScaleFactor: 2,
        isMobile: true, hasTouch: true, locale: 'cs-CZ', timezoneId: 'UTC' });
}

// The site served, a browser and one context for a test file, closed after its tests:
// site.server.url, site.browser, site.context once the file's tests run.
export function useSite() {
    const site = {};
    before(async () => {
        site.server = await startServer();
        site.browser = await launch();
        site.context = await newContext(site.browser);
    });
    after(async () => {
        await site.browser?.close();
        site.server?.close();
    });
    return site;
}

// 2026-12-22 09:05:07 local time, as the test-only switch takes it.
export const testClockStart = Date.UTC(2026, 11, 22, 9, 5, 7);

// Opens NAME.html with the test clock and waits for the first painted frame. Every request
// and every error of the page is kept, so that a test can see that nothing went elsewhere.
export async function openProgram(context, base, name, { testclock = testClockStart, query = {} } = {}) {
    const page = await context.newPage();
    const log = { requests: [], errors: [] };
    page.on('request', (r) => log.requests.push(r.url()));
    page.on('pageerror', (e) => log.errors.push(String(e)));
    page.on('console', (m) => { if (m.type() === 'error') log.errors.push(m.text()); });
    // What the policy refused: the runtime must need nothing it forbids.
    await page.addInitScript(() => {
        window.policyViolations = [];
        document.addEventListener('securitypolicyviolation',
            (e) => window.policyViolations.push(`${e.violatedDirective} ${e.blockedURI}`));
    });
    const params = new URLSearchParams(query);
    if (testclock !== null)
        params.set('testclock', testclock);
    const search = params.toString();
    await page.goto(`${base}${name}.html${search ? `?${search}` : ''}`);
    await page.waitForFunction(() => {
        const c = document.querySelector('#form canvas');
        return c && c.width > 0 && document.fonts.status === 'loaded';
    });
    // The first frame is drawn in an animation frame after the wasm has started.
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    page.log = log;
    return page;
}

// Advances the test clock; the due ticks run in order, then the frame they changed is drawn.
export async function advance(page, ms) {
    await page.evaluate((t) => window.formsTest.advance(t), ms);
    await settle(page);
}

export async function settle(page) {
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
}

// The canvas in device pixels, read from the region [x, y, width, height] in CSS pixels of
// the client area (all of it by default): { dpr, at(x, y) -> [r, g, b], box(test) }, with
// x, y in CSS pixels (at() reads the device pixel under that point's top left).
export async function canvas(page, region = null) {
    const got = await page.evaluate((reg) => {
        const c = document.querySelector('#form canvas');
        // Device pixels per pixel of the form, which the page may draw smaller to fit.
        const dpr = c.width / parseFloat(c.style.width);
        const [x, y, w, h] = (reg ?? [0, 0, c.width / dpr, c.height / dpr]).map((v) => Math.round(v * dpr));
        const d = c.getContext('2d').getImageData(x, y, w, h).data;
        let s = '';
        for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode(...d.subarray(i, i + 0x8000));
        return { x, y, w, h, dpr, width: c.width, height: c.height, data: btoa(s) };
    }, region);
    const data = Buffer.from(got.data, 'base64');
    const { dpr } = got;
    // px(dx, dy): the device pixel at canvas coordinates dx, dy.
    const px = (dx, dy) => {
        const o = ((dy - got.y) * got.w + (dx - got.x)) * 4;
        return [data[o], data[o + 1], data[o + 2]];
    };
    return {
        dpr, width: got.width, height: got.height, px, region: [got.x, got.y, got.w, got.h],
        at: (x, y) => px(Math.floor(x * dpr), Math.floor(y * dpr)),
        // The bounding box, in CSS pixels, of the read pixels for which test(rgb) holds.
        box(test) {
            let b = null;
            for (let y = got.y; y < got.y + got.h; y++)
                for (let x = got.x; x < got.x + got.w; x++)
                    if (test(px(x, y))) {
                        if (!b) b = [x, y, x, y];
                        b = [Math.min(b[0], x), Math.min(b[1], y), Math.max(b[2], x), Math.max(b[3], y)];
                    }
            return b && { left: b[0] / dpr, top: b[1] / dpr, right: (b[2] + 1) / dpr, bottom: (b[3] + 1) / dpr };
        },
    };
}

export const is = (r, g, b) => (p) => p[0] === r && p[1] === g && p[2] === b;

// The page coordinates of a client-area point, for real pointer events (the window may be
// drawn smaller, to fit a narrow viewport).
export async function formPoint(page, x, y) {
    const [r, width] = await page.locator('#form').evaluate((f) => [f.getBoundingClientRect().toJSON(), parseFloat(f.style.width)]);
    const k = r.width / width;
    return { x: r.x + x * k, y: r.y + y * k };
}

export async function mouseAt(page, x, y) {
    const p = await formPoint(page, x, y);
    await page.mouse.move(p.x, p.y);
}

// What a drawn control shows, as its ARIA element tells assistive technology.
export async function spoken(page, control) {
    return page.locator(`#form [data-control="${control}"]`).first().evaluate(
        (e) => e.getAttribute('aria-label') ?? e.textContent);
}

// No request left the site, nothing was kept, and the page raised no error.
export async function assertClean(page, base) {
    const foreign = page.log.requests.filter((u) => !u.startsWith(base));
    assert.deepEqual(foreign, [], 'requests to another origin');
    assert.deepEqual(page.log.errors, [], 'errors on the page');
    const kept = await page.evaluate(() => ({ cookies: document.cookie, local: localStorage.length,
        session: sessionStorage.length, violations: window.policyViolations }));
    assert.deepEqual(kept, { cookies: '', local: 0, session: 0, violations: [] });
}

// The box, in the picture's pixels, of the pixels of one colour in one of the programs' XPM
// pictures (a path from the repository's root): where a colour stands inside its picture.
export function pictureBox(file, colour) {
    const text = readFileSync(path.join(root, file), 'utf8');
    const rows = [...text.matchAll(/"([^"]*)"/g)].map((m) => m[1]);
    const [w, h, ncolours, cpp] = rows[0].split(/\s+/).map(Number);
    const key = rows.slice(1, 1 + ncolours).find((r) => r.slice(cpp).trim().toUpperCase() === `C ${colour}`);
    assert.ok(key, `${colour} in ${file}`);
    const ch = key.slice(0, cpp);
    let b = null;
    rows.slice(1 + ncolours, 1 + ncolours + h).forEach((row, y) => {
        for (let x = 0; x < w; x++)
            if (row.slice(x * cpp, (x + 1) * cpp) === ch)
                b = b ? [Math.min(b[0], x), Math.min(b[1], y), Math.max(b[2], x), Math.max(b[3], y)] : [x, y, x, y];
    });
    return { left: b[0], top: b[1], right: b[2] + 1, bottom: b[3] + 1, width: w, height: h };
}

// The first band of dark rows in a region of the canvas: the first line of a caption.
export async function firstLine(page, region) {
    const shown = await canvas(page, region);
    const [x0, y0, w, hgt] = shown.region;
    const dark = (p) => p[0] < 128 && p[1] < 128 && p[2] < 128;
    let top = -1, height = 0, left = Infinity, right = -1;
    for (let y = y0; y < y0 + hgt; y++) {
        let any = false;
        for (let x = x0; x < x0 + w; x++)
            if (dark(shown.px(x, y))) {
                any = true;
                left = Math.min(left, x);
                right = Math.max(right, x);
            }
        if (!any && top >= 0) break;
        if (any && top < 0) top = y;
        if (any) height++;
    }
    return { top, height, left: left - x0, width: right - left + 1 };
}

// The AX node of an element, with its ancestors' roles and names (fetchRelatives).
export async function axOf(page, selector) {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Accessibility.enable');
    const { root } = await cdp.send('DOM.getDocument', { depth: 0 });
    const { nodeId } = await cdp.send('DOM.querySelector', { nodeId: root.nodeId, selector });
    assert.ok(nodeId, `an element for ${selector}`);
    const { node: { backendNodeId } } = await cdp.send('DOM.describeNode', { nodeId });
    const { nodes } = await cdp.send('Accessibility.getPartialAXTree', { nodeId, fetchRelatives: true });
    await cdp.detach();
    const byId = new Map(nodes.map((n) => [n.nodeId, n]));
    const node = nodes.find((n) => n.backendDOMNodeId === backendNodeId);
    assert.ok(node, `an accessibility node for ${selector}`);
    const chain = [];
    for (let n = byId.get(node.parentId); n; n = byId.get(n.parentId))
        if (!n.ignored)
            chain.push({ role: n.role?.value, name: n.name?.value ?? '' });
    return { role: node.role?.value, name: node.name?.value ?? '', ancestors: chain };
}

// The message box as the page shows it, or false when none is open.
export const dialogState = (page) => page.evaluate(() => {
    const d = document.querySelector('dialog#msgbox');
    return d && d.open && {
        caption: d.querySelector('.caption').textContent, text: d.querySelector('.text').textContent,
        ok: d.querySelector('button.ok').textContent, icon: d.querySelector('.icon-error') !== null,
        modal: d.matches(':modal'),
    };
});

// The control that holds the focus, by its layout name.
export const focused = (page) => page.evaluate(() => document.activeElement?.closest('[data-control]')?.dataset.control ?? null);

// The page after a program ended: no form, and a link back to the index.
export const ended = async (page) => page.evaluate(() => ({
    form: document.querySelector('#form') !== null, resize: document.querySelector('#resize') !== null,
    text: document.querySelector('#ended')?.textContent,
    link: document.querySelector('#ended a')?.getAttribute('href'),
}));
export const endedPage = { form: false, resize: false, text: 'Program skončil. Zpět na seznam programů', link: 'index.html' };

// A press at the first point, moves through the others, the release at the last (client-area
// pixels).
export async function slide(page, ...points) {
    const at = [];
    for (const [x, y] of points) at.push(await formPoint(page, x, y));
    await page.mouse.move(at[0].x, at[0].y);
    await page.mouse.down();
    for (const p of at.slice(1)) await page.mouse.move(p.x, p.y, { steps: 3 });
    await page.mouse.up();
    await settle(page);
}

// A drag that begins on the page outside the form, left of it, and is released at a point of
// the client area: none of the form's, as a desktop's pointer grab keeps a drag from outside
// away from a window.
export async function dragFromOutside(page, x, y) {
    const form = await page.locator('#form').boundingBox();
    const to = await formPoint(page, x, y);
    await page.mouse.move(form.x - 20, form.y + 100);
    await page.mouse.down();
    await page.mouse.move(to.x, to.y, { steps: 5 });
    await page.mouse.up();
    await settle(page);
}

// Chromium's role and name of each control's element (an option's radio input), or null
// where the tree leaves it out (not shown).
export async function pageSpoken(page, controls) {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Accessibility.enable');
    const { root } = await cdp.send('DOM.getDocument', { depth: 0 });
    const read = [];
    for (const c of controls) {
        const index = c.index >= 0 ? `[data-index="${c.index}"]` : ':not([data-index])';
        const selector = `#form [data-control="${c.control}"]${index}${c.role === 'radio' ? ' input' : ''}`;
        const { nodeId } = await cdp.send('DOM.querySelector', { nodeId: root.nodeId, selector });
        assert.ok(nodeId, `an element for ${selector}`);
        const { nodes: [n] } = await cdp.send('Accessibility.getPartialAXTree', { nodeId, fetchRelatives: false });
        read.push(n.ignored ? { control: c.control, index: c.index, shown: false } :
            { control: c.control, index: c.index, shown: true, role: n.role?.value, name: n.name?.value ?? '' });
    }
    await cdp.detach();
    return read;
}

// The runtime's tables (the function library's data, which the desktop reads too): one
// row a line, its quoted fields in order.
export function runtimeTable(file) {
    return readFileSync(path.join(root, 'runtime/library', file), 'utf8').split('\n')
        .filter((l) => l.startsWith('{'))
        .map((l) => [...l.matchAll(/"([^"]*)"|'(.)'/g)].map((m) => m[1] ?? m[2]));
}
