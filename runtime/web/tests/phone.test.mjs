// Each program's page on a phone: a viewport of 412 by 823 CSS pixels with touch, as a
// phone shows it. The window is drawn smaller to fit, whole and with no sideways scroll;
// touch works as the mouse does (a tap clicks, a drag aims and throws, in the form's own
// pixels, in the programs' page tests), and every button takes a touch of at least 24 by 24
// CSS pixels.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import * as h from './harness.mjs';
import { programs } from './uses.mjs';
const site = {};
before(async () => {
    site.server = await h.startServer();
    site.browser = await h.launch();
    site.context = await h.newPhoneContext(site.browser);
    // The layout shift of the load, as CLS counts it, and the window's right edge once the
    // page is parsed and its scripts have run, before the program starts.
    await site.context.addInitScript(() => {
        document.addEventListener('DOMContentLoaded', () => {
            window.rightAtStart = document.getElementById('window').getBoundingClientRect().right;
        });
        window.loadShift = 0;
        new PerformanceObserver((list) => {
            for (const e of list.getEntries())
                if (!e.hadRecentInput) window.loadShift += e.value;
        }).observe({ type: 'layout-shift', buffered: true });
    });
});
after(async () => {
    await site.browser?.close();
    site.server?.close();
});

test('on a phone every window fits whole from the first frame, with no sideways scroll, and its buttons take a 24-pixel touch', async () => {
    for (const { name } of programs) {
        const page = await h.openProgram(site.context, site.server.url, name);
        const got = await page.evaluate(() => {
            const box = (e) => e.getBoundingClientRect();
            const form = box(document.querySelector('#form')), win = box(document.querySelector('#window'));
            // A touch anywhere in the 24 by 24 square about a button's centre reaches it.
            const small = [...document.querySelectorAll('#form button, #close')]
                // Those a touch can reach: not hidden, nor unseen for assistive technology alone.
                .filter((b) => getComputedStyle(b).display !== 'none' && getComputedStyle(b).pointerEvents !== 'none')
                .filter((b) => {
                    const r = box(b), cx = r.x + r.width / 2, cy = r.y + r.height / 2;
                    return ![[-11.5, -11.5], [11.5, -11.5], [-11.5, 11.5], [11.5, 11.5]].every(([dx, dy]) =>
                        document.elementFromPoint(cx + dx, cy + dy)?.closest('button') === b);
                }).map((b) => b.dataset.control ?? b.id);
            return { scrollWidth: document.documentElement.scrollWidth, innerWidth,
                form: [form.left, form.right], window: [win.left, win.right], drawn: form.width / parseFloat(document.querySelector('#form').style.width), small,
                shift: window.loadShift, rightAtStart: window.rightAtStart };
        });
        assert.ok(got.scrollWidth <= got.innerWidth, `${name}: no sideways scroll (${got.scrollWidth})`);
        assert.ok(got.window[0] >= 0 && got.window[1] <= 412, `${name}: the window within the viewport ${got.window}`);
        assert.ok(got.form[0] >= 0 && got.form[1] <= 412, `${name}: the client area within it ${got.form}`);
        assert.ok(got.drawn <= 1 && got.drawn > 0.5, `${name}: drawn at ${got.drawn}`);
        assert.deepEqual(got.small, [], `${name}: buttons whose 24-pixel target misses`);
        // Fitted before the first frame: nothing moved when the program opened.
        assert.ok(got.rightAtStart <= 412, `${name}: fitted before the program starts (${got.rightAtStart})`);
        assert.equal(got.shift, 0, `${name}: layout shift of the load`);
        await h.assertClean(page, site.server.url);
        await page.close();
    }
});
