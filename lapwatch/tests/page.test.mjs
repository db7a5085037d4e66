// lapwatch's page: one strong path with real pointer and key events, read back from what the
// page shows (the canvas's pixels and the DOM).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import * as h from '../../runtime/web/tests/harness.mjs';
import { programAt } from '../../runtime/web/tests/uses.mjs';

const site = h.useSite();
const program = programAt(import.meta.url);

test(`${program}: counts ticks while running, split freezes the count, the clock shows the date while pressed`, async () => {
    const page = await h.openProgram(site.context, site.server.url, program);
    const count = () => h.spoken(page, 'lbPocet');
    const countPixels = async () => {
        const b = await page.locator('#form [data-control="lbPocet"]').first().boundingBox();
        const f = await page.locator('#form').boundingBox();
        return (await h.canvas(page, [b.x - f.x, b.y - f.y, b.width, b.height])).box(h.is(0, 0, 0));
    };
    assert.match(await h.spoken(page, 'lbCas'), /^0?9:05:07$/);
    assert.equal(await count(), '00:00:00');

    await page.click('button[data-control="cbStop"]');
    assert.equal(await page.textContent('button[data-control="cbStop"]'), 'Stop');
    assert.equal(await page.textContent('button[data-control="cbStart"]'), 'Mezičas');
    await h.advance(page, 3000);
    assert.equal(await count(), '00:00:03');
    assert.match(await h.spoken(page, 'lbCas'), /^0?9:05:10$/);
    const three = await countPixels();
    assert.ok(three, 'the count is drawn');

    // Split: the display stands while the count goes on; the split button's caption blinks.
    await page.click('button[data-control="cbStart"]');
    await h.advance(page, 1000);
    assert.equal(await page.textContent('button[data-control="cbStart"]'), '');
    await h.advance(page, 1000);
    assert.equal(await page.textContent('button[data-control="cbStart"]'), 'Mezičas');
    assert.equal(await count(), '00:00:03');
    assert.deepEqual(await countPixels(), three);
    await page.click('button[data-control="cbStop"]');
    assert.equal(await count(), '00:00:05');
    assert.equal(await page.textContent('button[data-control="cbStop"]'), 'Start');
    await h.advance(page, 2000);
    assert.equal(await count(), '00:00:05', 'stopped: no more counting');

    // The clock shows today's date while a button is held on it.
    const clock = await page.locator('#form [data-control="lbCas"]').first().boundingBox();
    await page.mouse.move(clock.x + clock.width / 2, clock.y + clock.height / 2);
    await page.mouse.down();
    assert.match(await h.spoken(page, 'lbCas'), /^22\. ?12\. ?2026$/);
    await h.advance(page, 1000);
    assert.match(await h.spoken(page, 'lbCas'), /^22\. ?12\. ?2026$/);
    await page.mouse.up();
    assert.match(await h.spoken(page, 'lbCas'), /^0?9:05:15$/);
    await h.assertClean(page, site.server.url);
    await page.close();
});

test(`${program}: the clock's actions are buttons that show the date and the time again`, async () => {
    const page = await h.openProgram(site.context, site.server.url, program);
    const action = (name) => page.locator('#form [data-control="lbCas"] button', { hasText: name });
    for (const name of ['Ukázat datum', 'Ukázat čas']) {
        const ax = await h.axOf(page, `#form [data-control="lbCas"] button:nth-of-type(${name === 'Ukázat datum' ? 1 : 2})`);
        assert.equal(ax.role, 'button', name);
        assert.equal(ax.name, name);
    }
    // A screen reader presses a button as a click on its element.
    await action('Ukázat datum').evaluate((b) => b.click());
    await h.settle(page);
    assert.match(await h.spoken(page, 'lbCas'), /^22\. ?12\. ?2026$/);
    await h.advance(page, 2000);
    assert.match(await h.spoken(page, 'lbCas'), /^22\. ?12\. ?2026$/, 'the date stays until the time is asked for');
    await action('Ukázat čas').evaluate((b) => b.click());
    await h.settle(page);
    assert.match(await h.spoken(page, 'lbCas'), /^0?9:05:09$/);
    // Out of the Tab order: the keyboard's path through the form is as it was.
    assert.deepEqual(await action('Ukázat datum').evaluate((b) => b.tabIndex), -1);
    await h.assertClean(page, site.server.url);
    await page.close();
});
