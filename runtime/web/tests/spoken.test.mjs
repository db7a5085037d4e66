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

const expected = (controls) => controls.map((c) => c.shown ?
    { control: c.control, index: c.index, shown: true, role: webRole[c.role], name: c.name } :
    { control: c.control, index: c.index, shown: false });

for (const name of Object.keys(desktop)) {
    test(`${name}: every control has the desktop's role and name`, async () => {
        const page = await h.openProgram(site.context, site.server.url, name);
        assert.deepEqual(await h.pageSpoken(page, desktop[name].start), expected(desktop[name].start));
        await page.close();
    });
}

for (const { name, use } of programs.filter((p) => desktop[p.name])) {
    test(`${name} after its typical use: every control has the desktop's role and name`, async () => {
        const page = await h.openProgram(site.context, site.server.url, name);
        await play(page, use.use);
        const used = desktop[name].used;
        assert.deepEqual(await h.pageSpoken(page, used), expected(used));
        await h.assertClean(page, site.server.url);
        await page.close();
    });
}
