// What a screen reader hears as each program's result appears on its page: the live region's
// text in Chromium's own accessibility tree (CDP), after the moments each program's use.json
// declares (the same the AT-SPI events test hears on the desktop), with real pointer and key
// events. The texts are the forms' own, as the desktop announces them.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import * as h from './harness.mjs';
import { heardOf, play, programs } from './uses.mjs';

const site = h.useSite();

// The page's live regions, as the browser exposes them: each with its politeness and text.
async function liveRegions(page) {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Accessibility.enable');
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    const byId = new Map(nodes.map((n) => [n.nodeId, n]));
    const text = (n) => (n.role?.value === 'StaticText' ? n.name?.value ?? '' :
        (n.childIds ?? []).map((id) => byId.get(id)).filter(Boolean).map(text).join(''));
    const live = nodes.filter((n) => !n.ignored && n.role?.value === 'status').map((n) => ({
        live: n.properties?.find((p) => p.name === 'live')?.value?.value,
        text: text(n),
    }));
    await cdp.detach();
    return live;
}

async function heard(page) {
    await h.settle(page);
    const regions = await liveRegions(page);
    assert.equal(regions.length, 1, 'one live region');
    assert.equal(regions[0].live, 'polite');
    return regions[0].text;
}

const whole = (pattern) => new RegExp(`^(?:${pattern})$`);

// Each program's heard moments (its use.json), played with real pointer and key events: what
// the live region holds after each, and the names it says are shown. The events only the
// desktop's bus carries (a focus, a move) are the AT-SPI events test's.
for (const { name } of programs) {
    test(`${name}: each result is heard as it appears`, async () => {
        const moments = heardOf(name);
        assert.ok(moments.length, `${name}'s use.json declares what a screen reader hears`);
        const page = await h.openProgram(site.context, site.server.url, name);
        assert.equal(await heard(page), '', 'nothing before a result');
        for (const [i, m] of moments.entries()) {
            const what = `moment ${i + 1} (${m.about ?? ''})`;
            await play(page, m.steps);
            const text = await heard(page);
            if (m.announced !== undefined) assert.match(text, whole(m.announced), what);
            for (const [kind, ...args] of m.told ?? []) {
                if (kind === 'notAnnounced') assert.doesNotMatch(text, whole(args[0]), what);
                if (kind === 'renamed') assert.match(await h.spoken(page, args[0]), whole(args[1]), what);
            }
        }
        await h.assertClean(page, site.server.url);
        await page.close();
    });
}
