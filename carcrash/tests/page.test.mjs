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

// A drawn control moving every tick must not restyle the page every tick (each restyle makes
// the page run a main frame that the desynchronized canvas alone would not need); its element
// follows along during the move and ends where the control stands.
test(`${program}: a drawn control's element follows a move of many ticks with few restyles, and ends on the control`, async () => {
    const page = await h.openProgram(site.context, site.server.url, program);
    const car = h.pictureBox(`${directoryOf(program)}/pictures/car_blue.xpm`, '#0000FF');
    await page.evaluate(() => {
        window.restyles = new MutationObserver(() => {});
        window.restyles.observe(document.querySelector('#form [data-control="pbAuto0"]'), { attributeFilter: ['style'] });
    });
    // The blue car drives to the release at (300, 278) in 37 ticks of 50 ms, then stands.
    const p = await h.formPoint(page, 300, 278);
    await page.mouse.click(p.x, p.y);
    const ticks = 37;
    const during = await page.evaluate((n) => {
        const seen = [];
        for (let i = 0; i < n; i++) {
            window.formsTest.advance(50);
            seen.push(document.querySelector('#form [data-control="pbAuto0"]').style.transform);
        }
        return { restyles: window.restyles.takeRecords().length, places: new Set(seen).size };
    }, ticks);
    assert.ok(during.restyles <= ticks / 4, `restyled ${during.restyles} times in ${ticks} ticks`);
    assert.ok(during.places >= 4, `the element followed the car in flight: ${during.places} places`);
    await h.advance(page, 500);
    const b = (await h.canvas(page)).box(blue);
    const at = await page.evaluate(() => {
        const f = document.querySelector('#form').getBoundingClientRect();
        const r = document.querySelector('#form [data-control="pbAuto0"]').getBoundingClientRect();
        return [r.x - f.x, r.y - f.y, r.width, r.height];
    });
    assert.deepEqual(at, [b.left - car.left, b.top - car.top, car.width, car.height], 'on the car when it stands');
    await h.assertClean(page, site.server.url);
    await page.close();
});

// A press belongs to the control that took it until the button is up: slid off a DOM
// control it reaches neither the form nor a drawn control it is released over; slid back
// onto a button it clicks it.
test(`${program}: a press slid off Spustit sends no car; slid back onto it, it sends the red one`, async () => {
    const page = await h.openProgram(site.context, site.server.url, program);
    await h.slide(page, [80, 28], [120, 40], [175, 60]);
    await h.slide(page, [80, 28], [450, 280]);
    await h.advance(page, 2000);
    let shown = await h.canvas(page);
    assert.equal(shown.box(blue), null, 'the blue car stays out of sight');
    assert.equal(shown.box(red), null, 'and so does the red one');
    await h.slide(page, [80, 28], [175, 60], [80, 28]);
    await h.advance(page, 20);
    assert.ok((await h.canvas(page)).box(red), 'the red car comes in');
    await h.assertClean(page, site.server.url);
    await page.close();
});

// carcrash's cars take the focus by Tab while they stand beyond the form's edges: as on the
// desktop, a focus frame shows along the edge beside each, and the client area never scrolls.
test(`${program}: a drawn control reached by Tab shows its focus frame, along the edge it lies beyond`, async () => {
    const page = await h.openProgram(site.context, site.server.url, program);
    const state = () => page.evaluate(() => {
        const form = document.querySelector('#form'), f = form.querySelector('.focus-frame');
        const o = form.getBoundingClientRect(), box = (e) => {
            const r = e.getBoundingClientRect();
            return [r.x - o.x, r.y - o.y, r.width, r.height];
        };
        return { control: document.activeElement.dataset.control, car: box(document.activeElement),
            frame: getComputedStyle(f).display === 'none' ? null : box(f), scrolled: [form.scrollLeft, form.scrollTop],
            width: o.width };
    });
    assert.equal((await state()).frame, null, 'no frame at load');
    await page.keyboard.press('Tab');
    const right = await state();
    assert.equal(right.control, 'pbAuto1');
    assert.ok(right.car[0] >= right.width, `the red car waits beyond the right edge: ${right.car}`);
    assert.deepEqual(right.frame, [right.width - 4, right.car[1], 4, right.car[3]]);
    assert.deepEqual(right.scrolled, [0, 0]);
    await page.keyboard.press('Tab');
    const left = await state();
    assert.equal(left.control, 'pbAuto0');
    assert.ok(left.car[0] + left.car[2] <= 0, `the blue car beyond the left edge: ${left.car}`);
    assert.deepEqual(left.frame, [0, left.car[1], 4, left.car[3]]);
    assert.deepEqual(left.scrolled, [0, 0]);
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Shift+Tab');
    assert.equal((await state()).frame, null, 'a button has its own ring, not the frame');
    await h.assertClean(page, site.server.url);
    await page.close();
});

// A drag that begins on the page outside the form is none of the form's: released over the
// form, it sends no car.
test(`${program}: a drag from the page outside the form onto it sends no car`, async () => {
    const page = await h.openProgram(site.context, site.server.url, program);
    await h.dragFromOutside(page, 300, 200);
    await h.advance(page, 3000);
    assert.equal((await h.canvas(page)).box(blue), null, 'the blue car stays out of sight');
    await h.assertClean(page, site.server.url);
    await page.close();
});

test(`${program} on a phone: a tap drives the blue car to it, a tap on "Spustit" sends the red car`, async () => {
    const phone = await h.newPhoneContext(site.browser);
    const page = await h.openProgram(phone, site.server.url, program);
    const spustit = await page.locator('button[data-control="Command1"]').boundingBox();
    assert.ok(spustit.x >= 0 && spustit.x + spustit.width <= 412, `"Spustit" whole: ${JSON.stringify(spustit)}`);
    const car = h.pictureBox(`${directoryOf(program)}/pictures/car_blue.xpm`, '#0000FF');
    const redCar = h.pictureBox(`${directoryOf(program)}/pictures/car_red.xpm`, '#FF0000');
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
    await phone.close();
});
