// Micek's page: one strong path with real pointer and key events, read back from what the
// page shows (the canvas's pixels and the DOM).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import * as h from '../../../runtime/web/tests/harness.mjs';
import { programAt } from '../../../runtime/web/tests/uses.mjs';
import { ballAt, drag, resetSlidOff } from '../../tests/page_support.mjs';

const site = h.useSite();
const program = programAt(import.meta.url);

test(`${program}: the throw flies a quarter of the line a tick; a button held in flight pulls the ball`, async () => {
    const page = await h.openProgram(site.context, site.server.url, program);
    // A line from the centre (4477.5 twips) to 340 pixels (5100): 155.625 twips a 50 ms tick,
    // so after 8 ticks the image's left is 4320 + 1245 twips, 371 pixels.
    await drag(page, [100, 300], [340, 130]);
    await h.advance(page, 8 * 50);
    const thrown = await ballAt(page);
    assert.equal(thrown.left, 371);

    // Held 150 pixels below the ball: each tick adds an eighth of the line to the velocity,
    // so the ball turns down, where it would have kept its height (it rises 0.125 px a tick).
    const hold = await h.formPoint(page, 390, thrown.top + 160);
    await page.mouse.move(hold.x, hold.y);
    await page.mouse.down();
    await h.advance(page, 4 * 50);
    const pulled = await ballAt(page);
    await page.mouse.up();
    assert.ok(pulled.top > thrown.top + 30, `pulled down from ${thrown.top} to ${pulled.top}`);
    // Released, it flies on with the velocity the pull left: no walls, no new throw.
    await h.advance(page, 50);
    const after1 = await ballAt(page);
    await h.advance(page, 50);
    const after2 = await ballAt(page);
    assert.ok(after2.top - after1.top > 7 && after2.left > after1.left, JSON.stringify([after1, after2]));
    await h.assertClean(page, site.server.url);
    await page.close();
});

test(`${program}: a press slid off Reset throws nothing; slid back onto it, it resets`, () =>
    resetSlidOff(site, program));
