// Each program's page against its desktop window (desktop/web_compare.cpp renders the same
// states offscreen): no more pixels differ, even one pixel aside, than a little above what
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

// Shares of the client area's pixels that differ even one pixel aside: measured, with room.
// Captions are laid out once for both (where each line breaks, its size and its baseline):
// what differs in them is the glyphs' own antialiasing and hinting.
const limits = {
    'carcrash-start': 0.0015, 'brickfall-start': 0.002, 'brickfall-used': 0.002,
    'bounceball-start': 0.001, 'Micek-start': 0.001, 'lapwatch-start': 0.003,
    'lapwatch-used': 0.003, 'lapwatch-english': 0.011, 'greeter-start': 0.0022, 'greeter-used': 0.006,
    'Tabulka-start': 0.0011, 'Tabulka-used': 0.0011, 'Tabulka-blank': 0.0011,
};
// A glyph's stroke at most: a control's edge out of place is longer. The English clock's
// digits, a pixel apart where the two renderers place them, are strokes of a larger size
// (a clock cut short, "10:45:07" without "AM", leaves a region of over 1,100 pixels).
const largestRegion = 32;
const largestRegionOf = { 'lapwatch-english': 180 };

function scratch(t) {
    const dir = mkdtempSync(path.join(tmpdir(), 'web-compare-'));
    t.after(() => rmSync(dir, { recursive: true, force: true }));
    return dir;
}

test('every state of every program looks as its desktop window does', async (t) => {
    assert.ok(tool, 'RT_WEB_COMPARE names desktop_web_compare (tools/web.sh test sets it)');
    assert.deepEqual(Object.keys(limits).sort(),
        Object.entries(states).flatMap(([p, s]) => Object.keys(s).map((n) => `${p}-${n}`)).sort());
    const dir = scratch(t);
    await shootAll(site.context, site.server.url, dir);
    const { table, report } = compare(tool, dir, dir);
    assert.equal(report.length, Object.keys(limits).length);
    for (const r of report) {
        const name = `${r.program}-${r.state}`;
        assert.ok(r.sameSize, `${name}: the client area's size\n${table}`);
        assert.ok(r.shifted <= limits[name], `${name}: ${(100 * r.shifted).toFixed(2)} % differ\n${table}`);
        assert.ok(r.largestPixels <= (largestRegionOf[name] ?? largestRegion), `${name}: a region of ${r.largestPixels} pixels\n${table}`);
    }
});

test('a control three pixels out of place fails the comparison', async (t) => {
    const dir = scratch(t);
    const aside = (control, property) => (page) => page.evaluate(([c, p]) => {
        const el = document.querySelector(`#form [data-control="${c}"]`);
        el.style[p] = `${parseInt(el.style[p], 10) + 3}px`;
    }, [control, property]);
    for (const [control, property] of [['cbPozdrav', 'left'], ['tbJmeno', 'top']]) {
        await shoot(site.context, site.server.url, dir, 'greeter', 'start', aside(control, property));
        const [r] = compare(tool, dir, dir, ['greeter-start']).report;
        assert.ok(r.shifted > limits['greeter-start'] || r.largestPixels > largestRegion,
            `${control}.${property} + 3 px: ${(100 * r.shifted).toFixed(2)} % differ, a region of ${r.largestPixels}`);
    }
});
