// What assistive technology reads of every program's page, as Chromium computes it (its
// accessibility tree through CDP), against what the desktop reports for the same controls
// (build/release's desktop_spoken, run by tools/web.sh test): each control's role and name,
// and that a control hidden on the desktop is hidden on the page too; at start, and after
// each program's typical use (its use.json) played on the page with real pointer and key
// events, as the desktop played it through its testing driver.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import * as h from './harness.mjs';
import { programs, play } from './uses.mjs';

const site = h.useSite();
const desktop = JSON.parse(readFileSync(process.env.RT_DESKTOP_SPOKEN, 'utf8'));
// The desktop's roles, as a page's elements give them.
const webRole = { button: 'button', textbox: 'textbox', text: 'note', image: 'image', separator: 'separator',
    radio: 'radio', group: 'group' };

// Chromium's role and name of each control's element (an option's radio input), or null
// where the tree leaves it out (not shown).
async function pageSpoken(page, controls) {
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

const expected = (controls) => controls.map((c) => c.shown ?
    { control: c.control, index: c.index, shown: true, role: webRole[c.role], name: c.name } :
    { control: c.control, index: c.index, shown: false });

for (const name of Object.keys(desktop)) {
    test(`${name}: every control has the desktop's role and name`, async () => {
        const page = await h.openProgram(site.context, site.server.url, name);
        assert.deepEqual(await pageSpoken(page, desktop[name].start), expected(desktop[name].start));
        await page.close();
    });
}

for (const { name, use } of programs.filter((p) => desktop[p.name])) {
    test(`${name} after its typical use: every control has the desktop's role and name`, async () => {
        const page = await h.openProgram(site.context, site.server.url, name);
        await play(page, use.use);
        const used = desktop[name].used;
        assert.deepEqual(await pageSpoken(page, used), expected(used));
        await h.assertClean(page, site.server.url);
        await page.close();
    });
}

// A pyramid of 73 rows paints first; its 2,701 bricks' elements join the page in the tasks
// after that frame, all of them, in order and each named as the desktop names it.
test('brickfall, 73 rows: every brick\'s element joins after the first frame, in order, named as on the desktop', async () => {
    const page = await h.openProgram(site.context, site.server.url, 'brickfall');
    await page.fill('input[data-control="tbPocet"]', '73');
    await page.click('button[data-control="cbZobraz"]');
    await page.waitForFunction(() => document.querySelectorAll('#form [data-control="imCihla"]').length === 2701,
        null, { timeout: 10000 });
    const bricks = await page.evaluate(() => [...document.querySelectorAll('#form [data-control="imCihla"]')]
        .map((e) => [e.dataset.index ?? '0', e.getAttribute('aria-label'), e.getAttribute('role')]));
    assert.deepEqual(bricks.filter(([i, name, role], n) => i !== String(n) || name !== `cihla ${n}` || role !== 'button'), []);
    const read = await pageSpoken(page, [0, 1350, 2700].map((index) => ({ control: 'imCihla', index, role: 'button' })));
    assert.deepEqual(read, [0, 1350, 2700].map((index) => ({ control: 'imCihla', index, shown: true, role: 'button', name: `cihla ${index}` })));
    await h.assertClean(page, site.server.url);
    await page.close();
});
