// What the page runtime does for every program, through real pages: a tick held by a message
// box, the close button, the focus ring and the tab order (each program's own, from its
// use.json), a method for every page call and an element for every role the backend sends. What a page runtime does for one program's form (its message boxes, the corner
// handle, a new pixel ratio, a press that slides off a control) is in that program's page test.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import * as h from './harness.mjs';
import { play, programs } from './uses.mjs';

const site = h.useSite();

test('a tick due while a message box is open waits until it is closed', async () => {
    const page = await h.openProgram(site.context, site.server.url, 'webfixture');
    const ticks = async () => Number(await h.spoken(page, 'lbTicks'));
    await h.advance(page, 300);
    assert.equal(await ticks(), 3);
    await page.click('button[data-control="Command1"]');
    await page.waitForSelector('dialog#msgbox[open]');
    await h.advance(page, 500);
    assert.equal(await ticks(), 3, 'a tick ran under the box');
    await page.keyboard.press('Enter');
    await h.settle(page);
    assert.equal(await ticks(), 4, 'one tick of the five held, as on the desktop');
    await h.advance(page, 99);
    assert.equal(await ticks(), 4, 'none before its interval is up');
    await h.advance(page, 1);
    assert.equal(await ticks(), 5, 'and the timer goes on at its interval');
    await page.close();
});

test('the close button ends a program as a window\'s close button does, its timer with it', async () => {
    const page = await h.openProgram(site.context, site.server.url, 'webfixture');
    await h.advance(page, 200);
    assert.equal(await h.spoken(page, 'lbTicks'), '2', 'the timer runs');
    await page.click('#close');
    assert.deepEqual(await h.ended(page), h.endedPage);
    await page.evaluate(() => window.formsTest?.advance(3000));
    assert.deepEqual(await h.ended(page), h.endedPage);
    await h.assertClean(page, site.server.url);
    await page.close();
});

// As on the desktop, the first control holds the focus at load without a ring; the ring
// comes with the keyboard: Tab moves on with it, Shift+Tab brings it back to the first. A
// drawn control reached by Tab shows a focus frame of its own (in its program's page test).
test('the focus shows no ring at load, and a ring once Tab is used', async () => {
    const ring = (page) => page.evaluate(() => {
        const e = document.activeElement;
        return { control: e.closest('[data-control]')?.dataset.control ?? null, visible: e.matches(':focus-visible'),
            border: getComputedStyle(e).borderTopColor, native: e.matches('input, button') };
    });
    const highlight = 'rgb(48, 140, 198)';
    let walked = 0;
    for (const { name, use: { tabOrder: [first, second] } } of programs) {
        const page = await h.openProgram(site.context, site.server.url, name);
        const atLoad = await ring(page);
        assert.equal(atLoad.control, first, name);
        assert.equal(atLoad.visible, false, `${name}: no ring at load`);
        assert.notEqual(atLoad.border, highlight, `${name}: no ring at load`);
        await page.keyboard.press('Tab');
        const next = await ring(page);
        if (second !== undefined && next.native) {
            assert.equal(next.control, second, `${name}: Tab moves on`);
            assert.deepEqual([next.visible, next.border], [true, highlight], `${name}: the ring after Tab`);
            await page.keyboard.press('Shift+Tab');
            assert.deepEqual(await ring(page), { control: first, visible: true, border: highlight, native: true },
                `${name}: back`);
            walked++;
        }
        await page.close();
    }
    assert.ok(walked >= 2, `the ring walked in ${walked} programs`);
});

// The page's own order is the tab order: no element has a positive tabindex, the controls
// that take the focus stand in the DOM in the desktop's tab order (use.json's tabOrder, and
// tabOrderAfterUse once the use has changed it), and Tab and Shift+Tab walk them (an option
// group is one stop, at its chosen option, as the browser makes radio groups).
for (const { name, use } of programs) {
    test(`${name}: Tab follows the layout's tab order, which is the order of the page's elements`, async () => {
        const order = (page) => page.evaluate(() => {
            const shown = [...document.querySelectorAll('#form [data-control]')].filter((e) => {
                const f = e.matches('label') ? e.querySelector('input') : e;
                return f.tabIndex >= 0 && !f.disabled && getComputedStyle(e).display !== 'none';
            });
            // An option stops Tab only where it is its group's chosen one (or the group's first,
            // where none is chosen).
            const radio = (e) => e.querySelector?.('input[type=radio]');
            const stops = shown.filter((e) => {
                const r = radio(e);
                if (!r) return true;
                const group = shown.map(radio).filter((o) => o && o.name === r.name);
                return r.checked || (!group.some((o) => o.checked) && group[0] === r);
            });
            return {
                positive: [...document.querySelectorAll('*')].filter((e) => e.tabIndex > 0).map((e) => e.outerHTML),
                dom: shown.map((e) => e.dataset.control), stops: stops.map((e) => e.dataset.control),
            };
        });
        const page = await h.openProgram(site.context, site.server.url, name);
        const { positive, dom, stops } = await order(page);
        assert.deepEqual({ positive, dom }, { positive: [], dom: use.tabOrder });
        const walked = [await h.focused(page)];
        for (let i = 1; i < stops.length; i++) {
            await page.keyboard.press('Tab');
            walked.push(await h.focused(page));
        }
        for (let i = 1; i < stops.length; i++) {
            await page.keyboard.press('Shift+Tab');
            walked.push(await h.focused(page));
        }
        assert.deepEqual(walked, [...stops, ...stops.slice(0, -1).reverse()], 'Tab, then Shift+Tab');
        if (use.tabOrderAfterUse) {
            await play(page, use.use);
            const after = await order(page);
            assert.deepEqual({ positive: after.positive, dom: after.dom }, { positive: [], dom: use.tabOrderAfterUse },
                'after the use');
        }
        await h.assertClean(page, site.server.url);
        await page.close();
    });
}

test('the page runtime has a method for every call of page_calls.h, and an element for every role the backend sends', async () => {
    const { parseHeader, methodOf } = await import('../page_calls.mjs');
    const calls = parseHeader(readFileSync(path.join(h.root, 'runtime/web/page_calls.h'), 'utf8'));
    assert.ok(calls.length > 30);
    // The roles page_form.cpp sends, read from its two switches over them.
    const backend = readFileSync(path.join(h.root, 'runtime/web/page_form.cpp'), 'utf8');
    const returned = (fn) => {
        const at = backend.indexOf(`const char* ${fn}(`);
        return [...backend.slice(at, backend.indexOf('\n}\n', at)).matchAll(/return "(\w+)";/g)].map((m) => m[1]);
    };
    const native = returned('nativeElement'), drawn = returned('ariaRole');
    assert.deepEqual([native.length, drawn.length], [4, 7]);
    const page = await h.openProgram(site.context, site.server.url, 'webfixture');
    const missing = await page.evaluate((methods) => methods.filter((m) => typeof globalThis.FormsRuntime[m] !== 'function'),
        calls.map((c) => methodOf(c.name)));
    assert.deepEqual(missing, []);
    // Each role is made (a role the page lacks throws here), and one it does not know is refused.
    const refused = await page.evaluate(({ native, drawn }) => {
        const rt = globalThis.FormsRuntime;
        let id = 9000;
        for (const role of native) {
            rt.native(++id, role, `probe${id}`, -1, 0);
            rt.remove(id);
        }
        for (const role of drawn) {
            rt.drawn(++id, role, `probe${id}`, -1);
            rt.remove(id);
        }
        return [() => rt.native(9100, 'slider', 'probe', -1, 0), () => rt.drawn(9101, 'slider', 'probe', -1)].map((make) => {
            try {
                make();
                return null;
            } catch (e) {
                return e.message;
            }
        });
    }, { native, drawn });
    assert.match(refused[0] ?? '', /no element for a native control of role "slider"/);
    assert.match(refused[1] ?? '', /no element for a drawn control of role "slider"/);
    await h.assertClean(page, site.server.url);
    await page.close();
});
