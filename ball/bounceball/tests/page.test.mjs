// bounceball's page: one strong path with real pointer and key events, read back from what the
// page shows (the canvas's pixels and the DOM).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import * as h from '../../../runtime/web/tests/harness.mjs';
import { programAt } from '../../../runtime/web/tests/uses.mjs';
import { ballAt, drag, resetSlidOff } from '../../tests/page_support.mjs';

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

test(`${program}: a drag that leaves the canvas keeps its events: the release outside still throws the ball`, async () => {
    const page = await h.openProgram(site.context, site.server.url, program);
    const form = await page.locator('#form').boundingBox();
    const start = await h.formPoint(page, 100, 300);
    await page.mouse.move(start.x, start.y);
    await page.mouse.down();
    // Out over the page, past the window's right edge, and released there: X is 700 pixels,
    // 10500 twips, so the step is (10500 - 4477.5) / 8 twips, 50.1875 pixels.
    const outside = { x: form.x + 700, y: form.y + 130 };
    assert.ok(outside.x > form.x + form.width);
    await page.mouse.move(outside.x, outside.y, { steps: 6 });
    await page.mouse.up();
    await h.advance(page, 25);
    const b = await ballAt(page);
    assert.ok(Math.abs(b.left - (288 + 50.1875)) <= 1, `the ball after one tick: ${b.left}`);
    // The context menu stays away from the form.
    const menu = await page.evaluate(() => {
        const e = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
        document.querySelector('#form canvas').dispatchEvent(e);
        return e.defaultPrevented;
    });
    assert.equal(menu, true);
    await h.assertClean(page, site.server.url);
    await page.close();
});

test(`${program}: a press slid off Reset throws nothing; slid back onto it, it resets`, () =>
    resetSlidOff(site, program));

test(`${program} on a phone: a touch drag aims and throws the ball as the mouse does`, async () => {
    const phone = await h.newPhoneContext(site.browser);
    const page = await h.openProgram(phone, site.server.url, program);
    assert.deepEqual(await ballAt(page), { left: 288, top: 120 });
    // The same throw as the mouse's in the desktop-sized test: from (100, 300) to (380, 130).
    const cdp = await page.context().newCDPSession(page);
    const at = async (x, y) => { const q = await h.formPoint(page, x, y); return [{ x: q.x, y: q.y }]; };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: await at(100, 300) });
    for (let i = 1; i <= 4; i++)
        await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: await at(100 + 70 * i, 300 - 42.5 * i) });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await cdp.detach();
    const step = (380 * 15 - 4477.5) / 8;
    await h.advance(page, 10 * 25);
    const ball = await ballAt(page);
    assert.equal(ball.left, Math.round((4477.5 + 10 * step - 157.5) / 15));
    assert.ok(Math.abs(ball.top - 119.375) <= 1, `top ${ball.top}`);
    await h.assertClean(page, site.server.url);
    await phone.close();
});
