// bounceball's page: one strong path with real pointer and key events, read back from what the
// page shows (the canvas's pixels and the DOM).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import * as h from '../../../runtime/web/tests/harness.mjs';
import { programAt } from '../../../runtime/web/tests/uses.mjs';
import { ballAt, drag } from '../../tests/page_support.mjs';

const site = h.useSite();
const program = programAt(import.meta.url);

test(`${program}: the dragged aim line throws the ball an eighth a tick; it turns at the right edge`, async () => {
    const page = await h.openProgram(site.context, site.server.url, program);
    assert.deepEqual(await ballAt(page), { left: 288, top: 120 });

    // A press away from the ball (a press on it goes to the image), a drag to (380, 130): the
    // line from the centre, 4477.5 twips across, to 5700 gives a step of 152.8125 twips.
    await drag(page, [100, 300], [380, 130]);
    const step = (380 * 15 - 4477.5) / 8;
    const shownLeft = (centre) => Math.round((centre - 157.5) / 15);
    await h.advance(page, 10 * 25);
    let ball = await ballAt(page);
    assert.equal(ball.left, shownLeft(4477.5 + 10 * step));
    assert.ok(Math.abs(ball.top - 119.375) <= 1, `top ${ball.top}`);

    // The 32nd step would carry the edge past 9420 twips (9214.7 + 152.8 + 157.5): the ball
    // turns where it stands and moves back; 8 ticks later it stands 8 steps left of there.
    await h.advance(page, 30 * 25);
    ball = await ballAt(page);
    assert.equal(ball.left, shownLeft(4477.5 + 31 * step - step - 8 * step));

    // Reset: the timer stops and the image goes to 1000, 1000 twips.
    await page.click('button[data-control="cbReset"]');
    await h.advance(page, 250);
    ball = await ballAt(page);
    assert.ok(Math.abs(ball.left - 1000 / 15) <= 1 && Math.abs(ball.top - 1000 / 15) <= 1, JSON.stringify(ball));
    await h.advance(page, 250);
    assert.deepEqual(await ballAt(page), ball);
    await h.assertClean(page, site.server.url);
    await page.close();
});
