// brickfall's page: one strong path with real pointer and key events, read back from what the
// page shows (the canvas's pixels and the DOM).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import * as h from '../../runtime/web/tests/harness.mjs';
import { programAt } from '../../runtime/web/tests/uses.mjs';

const site = h.useSite();
const program = programAt(import.meta.url);
const red = h.is(255, 0, 0);

test(`${program}: a typed number of rows builds the pyramid; clicked bricks vanish and those above fall`, async () => {
    const page = await h.openProgram(site.context, site.server.url, program);
    await page.click('input[data-control="tbPocet"]');
    await page.keyboard.type('3');
    await page.click('button[data-control="cbZobraz"]');
    await h.settle(page);

    // Three rows on the bottom edge (500): apex at (60, 455), then (30, 470) (90, 470), then
    // (0, 485) (60, 485) (120, 485), each 60 x 15.
    const bricks = [[60, 455], [30, 470], [90, 470], [0, 485], [60, 485], [120, 485]];
    const centre = ([x, y]) => [x + 30, y + 7];
    let shown = await h.canvas(page);
    for (const brick of bricks) assert.deepEqual(shown.at(...centre(brick)), [255, 0, 0], `brick at ${brick}`);
    assert.deepEqual(shown.box(red), { left: 1, top: 456, right: 179, bottom: 499 });

    // The bottom middle brick, then the bottom right one: the right brick of row 2 has nothing
    // under it any more and falls one row onto the floor; the others stay.
    for (const [x, y] of [[90, 492], [150, 492]]) {
        const p = await h.formPoint(page, x, y);
        await page.mouse.click(p.x, p.y);
    }
    await h.settle(page);
    shown = await h.canvas(page);
    assert.notDeepEqual(shown.at(140, 477), [255, 0, 0], 'the fallen brick has left row 2');
    assert.deepEqual(shown.at(100, 492), [255, 0, 0], 'and stands on the floor at 90');
    assert.deepEqual(shown.at(...centre(bricks[0])), [255, 0, 0]);
    assert.deepEqual(shown.at(...centre(bricks[1])), [255, 0, 0]);
    assert.notDeepEqual(shown.at(165, 492), [255, 0, 0], 'the clicked brick is gone');
    assert.equal(await page.inputValue('input[data-control="tbPocet"]'), '3');
    await h.assertClean(page, site.server.url);
    await page.close();
});
