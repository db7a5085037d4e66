// The ARIA layer's cost, printed (not a test), in the scenes the programs' use.json declare:
// a mass build (bench.massBuild: a click that makes thousands of elements of one control
// array, each with its element for assistive technology), and a flight (bench.flight: a
// control moved every tick).
//   node aria.mjs SITE_DIR   (tools/web.sh bench builds the site and runs it after bench.mjs)
// Per build, median of 11 in fresh pages: the click and the style and layout it leaves
// (forced at once: the work before the frame that shows the pyramid), the time inside the
// page runtime's element calls, and the click until the last brick's element has joined the
// page and been laid out (its elements come in tasks after that frame); Chromium's own
// counters of layouts and style recalculations (CDP Performance.getMetrics); then the same
// page's third build (the declaration's build between, then the build again), its code
// compiled by then. Per tick of the flight: layouts.
import path from 'node:path';
import * as h from '../tests/harness.mjs';
import { programs, play } from '../tests/uses.mjs';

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

const control = (name) => `#form [data-control="${name}"]`;
for (const { name, use: { bench: { massBuild: scene } = {} } } of programs.filter((p) => p.use.bench?.massBuild)) {
    const made = `${control(scene.made.control)}[role]`;
    const build = { by: {}, total: [], frame: [], layer: [], aria: [], layouts: [], layoutMs: [], styleMs: [], elements: [], again: [] };
    // A build in a page that has built before, click to the end of its layout; the layer of
    // the one before is whole by then.
    async function rebuild(page, setup, count) {
        await play(page, setup);
        const t = await page.evaluate((click) => {
            const t0 = performance.now();
            document.querySelector(click).click();
            document.querySelector('#form').getBoundingClientRect();
            return performance.now() - t0;
        }, control(scene.click));
        await page.waitForFunction(([sel, n]) => document.querySelectorAll(sel).length === n, [made, count]);
        await h.settle(page);
        return t;
    }
    for (let i = 0; i < runs; i++) {
        const page = await context.newPage();
        await page.addInitScript(timeRuntime);
        await page.goto(`${server.url}${name}.html?testclock=${h.testClockStart}`);
        await page.waitForFunction(() => document.querySelector('#form canvas')?.width > 0 && document.fonts.status === 'loaded');
        await h.settle(page);
        const cdp = await context.newCDPSession(page);
        await cdp.send('Performance.enable');
        await play(page, scene.setup);
        const m0 = await metrics(cdp);
        const got = await page.evaluate(([click, sel, lastOne]) => new Promise((resolve) => {
            window.ariaTime = 0;
            window.ariaBy = {};
            const last = () => document.querySelector(lastOne);
            const t0 = performance.now();
            document.querySelector(click).click();
            document.querySelector('#form').getBoundingClientRect(); // style and layout, now
            const frame = performance.now() - t0;
            const aria = window.ariaTime, by = { ...window.ariaBy };
            let shown = null;
            requestAnimationFrame(() => setTimeout(() => { shown = performance.now() - t0; }));
            const done = () => {
                if (!last() || shown === null) return setTimeout(done, 0);
                last().getBoundingClientRect();
                resolve({ frame, total: shown, layer: performance.now() - t0, aria, by,
                    elements: document.querySelectorAll(sel).length });
            };
            done();
        }), [control(scene.click), made, `${control(scene.made.control)}[data-index="${scene.made.count - 1}"]`]);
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
        // The same page builds the one between, then this one again: by then V8 has compiled
        // the wasm's code that the build runs (at its first call, in the first build) and
        // optimized the hot part.
        await rebuild(page, scene.between.setup, scene.between.count);
        build.again.push(await rebuild(page, scene.setup, scene.made.count));
        await page.close();
    }
    const ms = (xs) => `${median(xs).toFixed(1)} ms (least ${least(xs).toFixed(1)})`;
    const each = scene.made.each;
    console.log(`${name}, ${scene.about} built (${median(build.elements)} ${each} elements), median of ${runs} (limit 16.7 ms):`);
    console.log(`  click to the end of its layout (what holds the frame back): ${ms(build.frame)}`);
    console.log(`  click to the frame that shows it: ${ms(build.total)}`);
    console.log(`  the third build in the same page (${scene.between.about}, then ${scene.about} again), click to the end of its layout: ${ms(build.again)}`);
    console.log(`  click to the last ${each}'s element laid out: ${ms(build.layer)}`);
    console.log(`  in the click, the page runtime's element calls: ${median(build.aria).toFixed(1)} ms (` +
        Object.entries(build.by).map(([k, v]) => `${k} ${median(v).toFixed(1)}`).join(', ') + ')');
    console.log(`  Chromium, until the layer is whole: ${median(build.layouts)} layouts, ${median(build.layoutMs).toFixed(1)} ms layout, ` +
        `${median(build.styleMs).toFixed(1)} ms style`);
}

// The flight under the test clock: 100 ticks, each followed by its frame.
for (const { name, use: { bench: { flight } } } of programs.filter((p) => p.use.bench?.flight)) {
    const page = await h.openProgram(context, server.url, name);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    await play(page, flight.steps);
    const m0 = await metrics(cdp);
    const ticks = 100;
    await page.evaluate(([n, tick]) => new Promise((resolve) => {
        let i = 0;
        const step = () => {
            window.formsTest.advance(tick);
            if (++i < n) requestAnimationFrame(step); else requestAnimationFrame(() => resolve());
        };
        requestAnimationFrame(step);
    }), [ticks, flight.tick]);
    const m1 = await metrics(cdp);
    // The moving control's element follows it every 250 ms while it moves: read 10 ticks on.
    const where = await page.evaluate(([sel, t]) => {
        window.formsTest.advance(t);
        return document.querySelector(sel).getBoundingClientRect().x;
    }, [control(flight.moving), 10 * flight.tick]);
    console.log(`${name}, ${ticks} ticks of the flight (${flight.flying}), each with its frame (${flight.moving}'s element at x ${where.toFixed(0)} 10 ticks on):`);
    console.log(`  Chromium: ${m1.LayoutCount - m0.LayoutCount} layouts (${((m1.LayoutDuration - m0.LayoutDuration) * 1000).toFixed(1)} ms), ` +
        `${m1.RecalcStyleCount - m0.RecalcStyleCount} style recalculations (${((m1.RecalcStyleDuration - m0.RecalcStyleDuration) * 1000).toFixed(1)} ms)`);
    await page.close();
}
await browser.close();
server.close();
