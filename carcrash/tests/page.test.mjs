// carcrash's page: one strong path with real pointer and key events, read back from what the
// page shows (the canvas's pixels and the DOM).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import * as h from '../../runtime/web/tests/harness.mjs';
import { programAt, directoryOf } from '../../runtime/web/tests/uses.mjs';

const site = h.useSite();
const program = programAt(import.meta.url);
const blue = h.is(0, 0, 255), red = h.is(255, 0, 0);

test(`${program}: the blue car drives to the release, the red car comes in and both stop at the crash`, async () => {
    const page = await h.openProgram(site.context, site.server.url, program);
    assert.equal(await page.title(), 'Form1');
    const car = h.pictureBox(`${directoryOf(program)}/pictures/car_blue.xpm`, '#0000FF');
    const redCar = h.pictureBox(`${directoryOf(program)}/pictures/car_red.xpm`, '#FF0000');

    // Both cars wait out of sight; a release at (300, 278) brings the blue car's centre there,
    // 10 pixels an axis every 50 ms: 37 ticks.
    assert.equal((await h.canvas(page)).box(blue), null);
    const p = await h.formPoint(page, 300, 278);
    await page.mouse.click(p.x, p.y);
    await h.advance(page, 50);
    let b = (await h.canvas(page)).box(blue);
    assert.equal(b.right, -128 + 10 + car.right, 'one tick: 10 pixels right');
    await h.advance(page, 36 * 50);
    b = (await h.canvas(page)).box(blue);
    assert.equal(b.left, 300 - 64 + car.left);
    assert.ok(Math.abs(b.top - (278 - 30.5 + car.top)) <= 0.5, `blue car's top ${b.top}`);
    await h.advance(page, 500);
    assert.deepEqual((await h.canvas(page)).box(blue), b, 'arrived: it stands');

    // "Spustit": the red car from the right edge, 10 pixels every 20 ms, until the rectangles
    // overlap: its Left 355 is the first below the blue car's right edge, 364.
    await page.click('button[data-control="Command1"]');
    await h.advance(page, 20);
    let r = (await h.canvas(page)).box(red);
    assert.equal(r.left, 615 + redCar.left);
    await h.advance(page, 40 * 20);
    const shown = await h.canvas(page);
    r = shown.box(red);
    assert.equal(r.right, 355 + redCar.right);
    // The cars overlap by 9 pixels; either may be drawn over the other.
    const uncovered = (await h.canvas(page, [0, 0, 355, 348])).box(blue);
    assert.deepEqual(uncovered, { ...b, right: Math.min(b.right, 355) }, 'the crash moved the blue car');
    await h.advance(page, 1000);
    assert.deepEqual((await h.canvas(page)).box(red), r, 'after the crash both stand');
    await h.assertClean(page, site.server.url);
    await page.close();
});
