// The conformance kit's rows (runtime/testing/conformance/cases.txt) in Chromium, where the
// page draws for real: each row's form on the kit's page (webconformance.html?row=NAME),
// its pixels read from the canvas and its names from Chromium's accessibility tree, for the
// checks a row makes of the form as it opens (its pixels, drawn boxes and spoken names). The
// rest of each row, its input and its events, the rows' C++ probes run (rt_web_tests).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import * as h from './harness.mjs';

const site = h.useSite();

// The rows, read as the C++ side reads them: `row NAME: says`, then words a line, a quoted
// text one word.
export function parseRows(text) {
    const rows = [];
    text.split('\n').forEach((line, i) => {
        if (line.startsWith('row ')) {
            const colon = line.indexOf(': ');
            rows.push({ name: line.slice(4, colon), says: line.slice(colon + 2), steps: [] });
            return;
        }
        const words = [...line.replace(/#.*$/, '').matchAll(/(\w+=)?"([^"]*)"|(\S+)/g)]
            .map((m) => (m[3] ?? (m[1] ?? '') + m[2]));
        if (words.length && rows.length)
            rows.at(-1).steps.push({ verb: words[0], args: words.slice(1), line: i + 1 });
    });
    return rows;
}

const rows = parseRows(readFileSync(path.join(h.root, 'runtime/testing/conformance/cases.txt'), 'utf8'));
const controlWords = new Set(['form', 'label', 'image', 'picturebox', 'line', 'button', 'textbox', 'known']);
const seenAtOpen = new Set(['pixel', 'drawn', 'spoken']);
// The rows' roles, as Chromium names them.
const chromiumRole = { button: 'button', text: 'textbox', label: 'note', graphic: 'image',
    separator: 'separator', radio: 'radio', group: 'group' };
const hex = ([r, g, b]) => ((r << 16) | (g << 8) | b).toString(16).toUpperCase().padStart(6, '0');

async function spoken(page) {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Accessibility.enable');
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    await cdp.detach();
    return nodes.filter((n) => !n.ignored).map((n) => `${n.role?.value} "${n.name?.value ?? ''}"`);
}

for (const row of rows) {
    const steps = row.steps.filter((s) => !controlWords.has(s.verb));
    const first = steps.findIndex((s) => !seenAtOpen.has(s.verb));
    const checks = first < 0 ? steps : steps.slice(0, first);
    if (!checks.length)
        continue;
    test(`${row.name}: ${row.says}`, async () => {
        const page = await h.openProgram(site.context, site.server.url, 'webconformance',
            { query: { row: row.name } });
        const backColour = row.steps.find((s) => s.verb === 'form').args[2];
        const c = await h.canvas(page);
        assert.equal(c.dpr, 1);
        const failed = [];
        for (const s of checks) {
            const at = `cases.txt:${s.line} (${s.verb})`;
            if (s.verb === 'pixel') {
                const got = hex(c.at(+s.args[0], +s.args[1]));
                if (got !== s.args[2])
                    failed.push(`${at}: #${got} where #${s.args[2]} should be`);
            } else if (s.verb === 'drawn') {
                const [x0, y0, w, h] = s.args.slice(0, 4).map(Number);
                const want = new Set(s.args.slice(4));
                const extra = [], missing = [];
                for (let y = y0; y < y0 + h; ++y)
                    for (let x = x0; x < x0 + w; ++x) {
                        const differs = hex(c.at(x, y)) !== backColour;
                        if (differs && !want.has(`${x},${y}`)) extra.push(`${x},${y}`);
                        if (!differs && want.has(`${x},${y}`)) missing.push(`${x},${y}`);
                    }
                if (extra.length || missing.length)
                    failed.push(`${at}: drawn besides: ${extra.join(' ') || 'none'}; not drawn: ${missing.join(' ') || 'none'}`);
            } else if (s.verb === 'spoken') {
                const read = await spoken(page);
                const want = `${chromiumRole[s.args[0]]} "${s.args[1]}"`;
                if (!read.includes(want))
                    failed.push(`${at}: not read: ${want}; read: ${read.join(', ')}`);
            }
        }
        const known = row.steps.find((s) => s.verb === 'known' && s.args[0] === 'web');
        if (known)
            assert.notEqual(failed.length, 0, `known to differ (${known.args[1]}), and holds now`);
        else
            assert.deepEqual(failed, []);
        // The kit's page, a fixture, has no icon to load; nothing else may fail.
        assert.deepEqual(page.log.errors.filter((e) => !e.startsWith('Failed to load resource')), []);
        assert.deepEqual(page.log.requests.filter((u) => !u.startsWith(site.server.url)), []);
        await page.close();
    });
}
