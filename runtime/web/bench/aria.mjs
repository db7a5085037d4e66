// The ARIA layer's cost, printed (not a test): brickfall builds 73 rows (2,701 bricks, each
// with its element for assistive technology), and bounceball's ball flies.
//   node aria.mjs SITE_DIR   (tools/web.sh bench builds the site and runs it after bench.mjs)
// Per build, median of 11 in fresh pages: the click and the style and layout it leaves
// (forced at once: the work before the frame that shows the pyramid), the time inside the
// page runtime's element calls, and the click until the last brick's element has joined the
// page and been laid out (its elements come in tasks after that frame); Chromium's own
// counters of layouts and style recalculations (CDP Performance.getMetrics); then the same
// page's third build (72 rows, then 73 again), its code compiled by then. Per tick of the
// flying ball: layouts.
import path from 'node:path';
import * as h from '../tests/harness.mjs';

const site = path.resolve(process.argv[2] || h.siteDir);
const runs = 11;
const median = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1];
const least = (xs) => Math.min(...xs);

// Wraps the page runtime's calls that make and update elements, to time them.
const timeRuntime = () => {
    window.ariaTime = 0;
    window.ariaBy = {};
    const wrap = () => {
        const page = globalThis.FormsRuntime;
        if (!page || page.wrapped) return;
        page.wrapped = true;
        for (const name of ['native', 'drawn', 'update', 'commit', 'name', 'tabIndex', 'ariaLater'])
            if (page[name]) {
                const original = page[name];
                page[name] = function (...args) {
                    const t = performance.now();
                    try { return original.apply(this, args); } finally {
                        const d = performance.now() - t;
                        window.ariaTime += d;
                        window.ariaBy[name] = (window.ariaBy[name] || 0) + d;
                    }
                };
            }
    };
    document.addEventListener('DOMContentLoaded', wrap);
};

const server = await h.startServer(site);
const browser = await h.launch();
const context = await h.newContext(browser);

async function metrics(cdp) {
    const { metrics: m } = await cdp.send('Performance.getMetrics');
    return Object.fromEntries(m.map(({ name, value }) => [name, value]));
}

const build = { by: {}, total: [], frame: [], layer: [], aria: [], layouts: [], layoutMs: [], styleMs: [], elements: [], again: [] };
// A build in a page that has built before, click to the end of its layout; the layer of the
// one before is whole by then.
async function rebuild(page, rows) {
    await page.fill('input[data-control="tbPocet"]', rows);
    const t = await page.evaluate(() => {
        const t0 = performance.now();
        document.querySelector('button[data-control="cbZobraz"]').click();
        document.querySelector('#form').getBoundingClientRect();
        return performance.now() - t0;
    });
    await page.waitForFunction((n) => document.querySelectorAll('#form [data-control="imCihla"][role]').length === n,
        Number(rows) * (Number(rows) + 1) / 2);
    await h.settle(page);
    return t;
}
for (let i = 0; i < runs; i++) {
    const page = await context.newPage();
    await page.addInitScript(timeRuntime);
    await page.goto(`${server.url}brickfall.html?testclock=${h.testClockStart}`);
    await page.waitForFunction(() => document.querySelector('#form canvas')?.width > 0 && document.fonts.status === 'loaded');
    await h.settle(page);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    await page.fill('input[data-control="tbPocet"]', '73');
    const m0 = await metrics(cdp);
    const got = await page.evaluate(() => new Promise((resolve) => {
        window.ariaTime = 0;
        window.ariaBy = {};
        const last = () => document.querySelector('#form [data-control="imCihla"][data-index="2700"]');
        const t0 = performance.now();
        document.querySelector('button[data-control="cbZobraz"]').click();
        document.querySelector('#form').getBoundingClientRect(); // style and layout, now
        const frame = performance.now() - t0;
        const aria = window.ariaTime, by = { ...window.ariaBy };
        let shown = null;
        requestAnimationFrame(() => setTimeout(() => { shown = performance.now() - t0; }));
        const done = () => {
            if (!last() || shown === null) return setTimeout(done, 0);
            last().getBoundingClientRect();
            resolve({ frame, total: shown, layer: performance.now() - t0, aria, by,
                elements: document.querySelectorAll('#form [data-control="imCihla"][role]').length });
        };
        done();
    }));
    const m1 = await metrics(cdp);
    build.total.push(got.total);
    build.frame.push(got.frame);
    build.layer.push(got.layer);
    build.aria.push(got.aria);
    for (const [k, v] of Object.entries(got.by)) (build.by[k] ??= []).push(v);
    build.elements.push(got.elements);
    build.layouts.push(m1.LayoutCount - m0.LayoutCount);
    build.layoutMs.push((m1.LayoutDuration - m0.LayoutDuration) * 1000);
    build.styleMs.push((m1.RecalcStyleDuration - m0.RecalcStyleDuration) * 1000);
    // The same page builds 72 rows, then 73 again: by then V8 has compiled the wasm's code
    // that the build runs (at its first call, in the first build) and optimized the hot part.
    await rebuild(page, '72');
    build.again.push(await rebuild(page, '73'));
    await page.close();
}
const ms = (xs) => `${median(xs).toFixed(1)} ms (least ${least(xs).toFixed(1)})`;
console.log(`brickfall, 73 rows built (${median(build.elements)} brick elements), median of ${runs} (limit 16.7 ms):`);
console.log(`  click to the end of its layout (what holds the frame back): ${ms(build.frame)}`);
console.log(`  click to the frame that shows it: ${ms(build.total)}`);
console.log(`  the third build in the same page (72 rows, then 73 again), click to the end of its layout: ${ms(build.again)}`);
console.log(`  click to the last brick's element laid out: ${ms(build.layer)}`);
console.log(`  in the click, the page runtime's element calls: ${median(build.aria).toFixed(1)} ms (` +
    Object.entries(build.by).map(([k, v]) => `${k} ${median(v).toFixed(1)}`).join(', ') + ')');
console.log(`  Chromium, until the layer is whole: ${median(build.layouts)} layouts, ${median(build.layoutMs).toFixed(1)} ms layout, ` +
    `${median(build.styleMs).toFixed(1)} ms style`);

// The ball flies under the test clock: 100 ticks of 25 ms, each followed by its frame.
{
    const page = await h.openProgram(context, server.url, 'bounceball');
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    const a = await h.formPoint(page, 100, 300), z = await h.formPoint(page, 458, 250);
    await page.mouse.move(a.x, a.y);
    await page.mouse.down();
    await page.mouse.move(z.x, z.y, { steps: 4 });
    await page.mouse.up();
    await h.settle(page);
    const m0 = await metrics(cdp);
    const ticks = 100;
    await page.evaluate((n) => new Promise((resolve) => {
        let i = 0;
        const step = () => {
            window.formsTest.advance(25);
            if (++i < n) requestAnimationFrame(step); else requestAnimationFrame(() => resolve());
        };
        requestAnimationFrame(step);
    }), ticks);
    const m1 = await metrics(cdp);
    // The ball's element follows it every 250 ms while it flies: read 10 ticks on.
    const where = await page.evaluate(() => {
        window.formsTest.advance(250);
        return document.querySelector('[data-control="Micek"]').getBoundingClientRect().x;
    });
    console.log(`bounceball, ${ticks} ticks of the flying ball, each with its frame (the ball's element at x ${where.toFixed(0)} 10 ticks on):`);
    console.log(`  Chromium: ${m1.LayoutCount - m0.LayoutCount} layouts (${((m1.LayoutDuration - m0.LayoutDuration) * 1000).toFixed(1)} ms), ` +
        `${m1.RecalcStyleCount - m0.RecalcStyleCount} style recalculations (${((m1.RecalcStyleDuration - m0.RecalcStyleDuration) * 1000).toFixed(1)} ms)`);
    await page.close();
}
await browser.close();
server.close();
