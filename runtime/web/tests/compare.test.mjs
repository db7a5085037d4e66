// Each program's page against its desktop window in the states its use.json declares
// (desktop/web_compare.cpp renders the same states offscreen): no more pixels differ, even one pixel aside, than a little above what
// Qt's and Chromium's text rendering leave, no region of them is large, and a control put
// three pixels aside fails the comparison. RT_WEB_COMPARE names the desktop tool.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import * as h from './harness.mjs';
import { states, shoot, shootAll, compare } from './pixels.mjs';

const site = h.useSite();
const tool = process.env.RT_WEB_COMPARE;

// Shares of the client area's pixels that differ even one pixel aside, measured with room,
// and the largest region, from each program's use.json. Captions are laid out once for both
// (where each line breaks, its size and its baseline) and each glyph stands at the nearest
// quarter pixel in both: what differs is where a glyph crosses to the next quarter (Qt adds
// advances in 64ths of a pixel, the browser exactly), so a region is by default a glyph's
// stem at most, and a control's edge out of place is longer.
const largestRegion = 16;
const limits = Object.fromEntries(Object.entries(states).flatMap(([p, list]) =>
    Object.entries(list).map(([state, s]) => [`${p}-${state}`, s])));

function scratch(t) {
    const dir = mkdtempSync(path.join(tmpdir(), 'web-compare-'));
    t.after(() => rmSync(dir, { recursive: true, force: true }));
    return dir;
}

test('every state of every program looks as its desktop window does', async (t) => {
    assert.ok(tool, 'RT_WEB_COMPARE names desktop_web_compare (tools/web.sh test sets it)');
    for (const [name, s] of Object.entries(limits)) assert.equal(typeof s.limit, 'number', `${name}: a limit`);
    assert.ok(Object.keys(limits).length >= Object.keys(states).length, 'every program compares at least one state');
    const dir = scratch(t);
    await shootAll(site.context, site.server.url, dir);
    const { table, report } = compare(tool, dir, dir);
    assert.equal(report.length, Object.keys(limits).length);
    for (const r of report) {
        const name = `${r.program}-${r.state}`;
        assert.ok(r.sameSize, `${name}: the client area's size\n${table}`);
        assert.ok(r.shifted <= limits[name].limit, `${name}: ${(100 * r.shifted).toFixed(2)} % differ\n${table}`);
        assert.ok(r.largestPixels <= (limits[name].largestRegion ?? largestRegion), `${name}: a region of ${r.largestPixels} pixels\n${table}`);
    }
});

// The first program whose page has a native button and a text box, each moved aside.
test('a control three pixels out of place fails the comparison', async (t) => {
    const dir = scratch(t);
    let program, button, box;
    for (const p of Object.keys(states)) {
        const page = await h.openProgram(site.context, site.server.url, p);
        [button, box] = await page.evaluate(() => ['button', 'input[type="text"], input:not([type])'].map((s) =>
            document.querySelector(`#form ${s}[data-control]`)?.dataset.control));
        await page.close();
        if (button && box && states[p].start) { program = p; break; }
    }
    assert.ok(program, 'a program with a button and a text box');
    const aside = (control, property) => (page) => page.evaluate(([c, p]) => {
        const el = document.querySelector(`#form [data-control="${c}"]`);
        el.style[p] = `${parseInt(el.style[p], 10) + 3}px`;
    }, [control, property]);
    const limit = limits[`${program}-start`];
    for (const [control, property] of [[button, 'left'], [box, 'top']]) {
        await shoot(site.context, site.server.url, dir, program, 'start', aside(control, property));
        const [r] = compare(tool, dir, dir, [`${program}-start`]).report;
        assert.ok(r.shifted > limit.limit || r.largestPixels > (limit.largestRegion ?? largestRegion),
            `${program}: ${control}.${property} + 3 px: ${(100 * r.shifted).toFixed(2)} % differ, a region of ${r.largestPixels}`);
    }
});
