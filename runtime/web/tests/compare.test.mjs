// Each program's page against its desktop window in the states its use.json declares
// (desktop/web_compare.cpp renders the same states offscreen): no more pixels differ, even one pixel aside, than a little above what
// Qt's and Chromium's text rendering leave, no region of them is large, and a control put
// three pixels aside fails the comparison. RT_WEB_COMPARE names the desktop tool.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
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

// The ink of a text box's text in each image: its box, in pixels of the client area.
async function inkBoxes(page, files, boxes) {
    const images = files.map((f) => `data:image/png;base64,${readFileSync(f).toString('base64')}`);
    return page.evaluate(async ([urls, boxes]) => Promise.all(urls.map(async (url) => {
        const img = new Image();
        img.src = url;
        await img.decode();
        const c = document.createElement('canvas');
        [c.width, c.height] = [img.width, img.height];
        const g = c.getContext('2d');
        g.drawImage(img, 0, 0);
        // Inside the frame and its inner shadow.
        return boxes.map(({ x, y, w, h }) => {
            const d = g.getImageData(x + 2, y + 2, w - 4, h - 4).data;
            let b = null;
            for (let i = 0; i < d.length; i += 4)
                if (d[i] < 128 && d[i + 1] < 128 && d[i + 2] < 128) {
                    const px = x + 2 + (i / 4) % (w - 4), py = y + 2 + Math.floor(i / 4 / (w - 4));
                    b = b ? [Math.min(b[0], px), Math.min(b[1], py), Math.max(b[2], px), Math.max(b[3], py)] : [px, py, px, py];
                }
            return b;
        });
    })), [images, boxes]);
}

// Qt's line edit puts its text two pixels inside the frame, centred on whole pixels of the
// font's ascent and descent; a pixel aside is within the comparison's reach, so it is held here.
test('a text box\'s text stands where the desktop\'s does, to the pixel', async (t) => {
    const dir = scratch(t);
    const page = await site.context.newPage();
    let checked = 0;
    for (const [program, list] of Object.entries(states))
        for (const state of Object.keys(list)) {
            let boxes = [];
            await shoot(site.context, site.server.url, dir, program, state, async (p) => {
                boxes = await p.evaluate(() => {
                    const form = document.getElementById('form').getBoundingClientRect();
                    return [...document.querySelectorAll('#form input[type="text"]')]
                        .filter((e) => e.value.trim() && e.offsetParent).map((e) => {
                            const r = e.getBoundingClientRect();
                            return { name: e.dataset.control, x: Math.round(r.x - form.x), y: Math.round(r.y - form.y),
                                w: Math.round(r.width), h: Math.round(r.height) };
                        });
                });
            });
            if (!boxes.length) continue;
            const name = `${program}-${state}`;
            compare(tool, dir, dir, [name]);
            const [web, desktop] = await inkBoxes(page,
                [path.join(dir, `${name}.png`), path.join(dir, `${name}-desktop.png`)], boxes);
            boxes.forEach((b, i) => {
                assert.ok(desktop[i], `${name}: ${b.name} shows its text on the desktop`);
                assert.deepEqual(web[i], desktop[i], `${name}: ${b.name}'s text (left, top, right, bottom)`);
                ++checked;
            });
        }
    await page.close();
    assert.ok(checked > 0, 'a state shows a text box with a text');
});
