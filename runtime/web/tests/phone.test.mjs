// Each program's page on a phone: a viewport of 412 by 823 CSS pixels with touch, as a
// phone shows it. The window is drawn smaller to fit, whole and with no sideways scroll;
// touch works as the mouse does (a tap clicks, a drag aims and throws, in the form's own
// pixels), and every button takes a touch of at least 24 by 24 CSS pixels.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import * as h from './harness.mjs';

const programs = ['carcrash', 'brickfall', 'bounceball', 'Micek', 'lapwatch', 'greeter', 'Tabulka'];
const site = {};
before(async () => {
    site.server = await h.startServer();
    site.browser = await h.launch();
    site.context = await site.browser.newContext({ viewport: { width: 412, height: 823 }, deviceScaleFactor: 2,
        isMobile: true, hasTouch: true, locale: 'cs-CZ', timezoneId: 'UTC' });
    // The layout shift of the load, as CLS counts it, and the window's right edge once the
    // page is parsed and its scripts have run, before the program starts.
    await site.context.addInitScript(() => {
        document.addEventListener('DOMContentLoaded', () => {
            window.rightAtStart = document.getElementById('window').getBoundingClientRect().right;
        });
        window.loadShift = 0;
        new PerformanceObserver((list) => {
            for (const e of list.getEntries())
                if (!e.hadRecentInput) window.loadShift += e.value;
        }).observe({ type: 'layout-shift', buffered: true });
    });
});
after(async () => {
    await site.browser?.close();
    site.server?.close();
});

const blue = h.is(0, 0, 255), red = h.is(255, 0, 0), green = h.is(0, 128, 0);

test('on a phone every window fits whole from the first frame, with no sideways scroll, and its buttons take a 24-pixel touch', async () => {
    for (const name of programs) {
        const page = await h.openProgram(site.context, site.server.url, name);
        const got = await page.evaluate(() => {
            const box = (e) => e.getBoundingClientRect();
            const form = box(document.querySelector('#form')), win = box(document.querySelector('#window'));
            // A touch anywhere in the 24 by 24 square about a button's centre reaches it.
            const small = [...document.querySelectorAll('#form button, #close')]
                // Those a touch can reach: not hidden, nor unseen for assistive technology alone.
                .filter((b) => getComputedStyle(b).display !== 'none' && getComputedStyle(b).pointerEvents !== 'none')
                .filter((b) => {
                    const r = box(b), cx = r.x + r.width / 2, cy = r.y + r.height / 2;
                    return ![[-11.5, -11.5], [11.5, -11.5], [-11.5, 11.5], [11.5, 11.5]].every(([dx, dy]) =>
                        document.elementFromPoint(cx + dx, cy + dy)?.closest('button') === b);
                }).map((b) => b.dataset.control ?? b.id);
            return { scrollWidth: document.documentElement.scrollWidth, innerWidth,
                form: [form.left, form.right], window: [win.left, win.right], drawn: form.width / parseFloat(document.querySelector('#form').style.width), small,
                shift: window.loadShift, rightAtStart: window.rightAtStart };
        });
        assert.ok(got.scrollWidth <= got.innerWidth, `${name}: no sideways scroll (${got.scrollWidth})`);
        assert.ok(got.window[0] >= 0 && got.window[1] <= 412, `${name}: the window within the viewport ${got.window}`);
        assert.ok(got.form[0] >= 0 && got.form[1] <= 412, `${name}: the client area within it ${got.form}`);
        assert.ok(got.drawn <= 1 && got.drawn > 0.5, `${name}: drawn at ${got.drawn}`);
        assert.deepEqual(got.small, [], `${name}: buttons whose 24-pixel target misses`);
        // Fitted before the first frame: nothing moved when the program opened.
        assert.ok(got.rightAtStart <= 412, `${name}: fitted before the program starts (${got.rightAtStart})`);
        assert.equal(got.shift, 0, `${name}: layout shift of the load`);
        await h.assertClean(page, site.server.url);
        await page.close();
    }
});

test('carcrash on a phone: a tap drives the blue car to it, a tap on "Spustit" sends the red car', async () => {
    const page = await h.openProgram(site.context, site.server.url, 'carcrash');
    const spustit = await page.locator('button[data-control="Command1"]').boundingBox();
    assert.ok(spustit.x >= 0 && spustit.x + spustit.width <= 412, `"Spustit" whole: ${JSON.stringify(spustit)}`);
    const car = h.pictureBox('carcrash/pictures/car_blue.xpm', '#0000FF');
    const redCar = h.pictureBox('carcrash/pictures/car_red.xpm', '#FF0000');
    const p = await h.formPoint(page, 300, 278);
    await page.touchscreen.tap(p.x, p.y);
    await h.advance(page, 37 * 50 + 500);
    const b = (await h.canvas(page)).box(blue);
    assert.equal(b.left, 300 - 64 + car.left, 'the blue car\'s centre at the tap, in the form\'s pixels');
    assert.ok(Math.abs(b.top - (278 - 30.5 + car.top)) <= 0.5, `blue car's top ${b.top}`);
    await page.touchscreen.tap(spustit.x + spustit.width / 2, spustit.y + spustit.height / 2);
    await h.advance(page, 20);
    assert.equal((await h.canvas(page)).box(red).left, 615 + redCar.left, 'the red car comes in');
    await h.assertClean(page, site.server.url);
    await page.close();
});

test('bounceball on a phone: a touch drag aims and throws the ball as the mouse does', async () => {
    const page = await h.openProgram(site.context, site.server.url, 'bounceball');
    const disc = h.pictureBox('ball/pictures/ball.xpm', '#008000');
    const ballAt = async () => {
        const b = (await h.canvas(page)).box(green);
        return b && { left: b.left - disc.left, top: b.top - disc.top };
    };
    assert.deepEqual(await ballAt(), { left: 288, top: 120 });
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
    const ball = await ballAt();
    assert.equal(ball.left, Math.round((4477.5 + 10 * step - 157.5) / 15));
    assert.ok(Math.abs(ball.top - 119.375) <= 1, `top ${ball.top}`);
    await h.assertClean(page, site.server.url);
    await page.close();
});
