// What the page runtime does for every program, through real pages: the message box that
// holds the form, its timers and a new pixel ratio, End and the close button, the corner
// handle, a crisp frame at devicePixelRatio 2, a drag that leaves the canvas, a press that
// slides off a control, and the ARIA layer's element of a drawn control moving tick by tick.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import * as h from './harness.mjs';

const site = h.useSite();

const red = h.is(255, 0, 0), green = h.is(0, 128, 0), blue = h.is(0, 0, 255);
const dialogState = (page) => page.evaluate(() => {
    const d = document.querySelector('dialog#msgbox');
    return d && d.open && {
        caption: d.querySelector('.caption').textContent, text: d.querySelector('.text').textContent,
        ok: d.querySelector('button.ok').textContent, icon: d.querySelector('.icon-error') !== null,
        modal: d.matches(':modal'),
    };
});
const focused = (page) => page.evaluate(() => document.activeElement?.closest('[data-control]')?.dataset.control ?? null);

test('a message box holds the form until Enter or Escape closes it; then the focus comes back', async () => {
    const page = await h.openProgram(site.context, site.server.url, 'brickfall');
    await page.click('input[data-control="tbPocet"]');
    await page.keyboard.type('0');
    await page.click('button[data-control="cbZobraz"]');
    await page.waitForSelector('dialog#msgbox[open]');
    assert.deepEqual(await dialogState(page), { caption: 'brickfall', text: 'Umim stavet nejmene jednen radek.',
        ok: 'OK', icon: false, modal: true });
    // Named by its caption and described by its text, for a screen reader.
    assert.equal(await page.getByRole('dialog', { name: 'brickfall', exact: true }).count(), 1);
    assert.equal(await page.evaluate(() => {
        const d = document.querySelector('dialog#msgbox');
        return document.getElementById(d.getAttribute('aria-describedby'))?.textContent;
    }), 'Umim stavet nejmene jednen radek.');

    // Clicks and keys meant for the form reach nothing while it is open.
    const box = await page.locator('input[data-control="tbPocet"]').boundingBox();
    await page.mouse.click(box.x + 5, box.y + 5);
    await page.keyboard.type('5');
    const button = await page.locator('button[data-control="cbZobraz"]').boundingBox();
    await page.mouse.click(button.x + 5, button.y + 5);
    assert.equal(await page.inputValue('input[data-control="tbPocet"]'), '0');
    assert.ok(await dialogState(page), 'still open');
    assert.equal(await page.locator('dialog#msgbox[open]').count(), 1);

    await page.keyboard.press('Enter');
    assert.equal(await dialogState(page), false);
    assert.equal(await focused(page), 'cbZobraz');

    // The form takes input again; a second refusal is closed with Escape.
    await page.fill('input[data-control="tbPocet"]', '2');
    await page.click('button[data-control="cbZobraz"]');
    await h.settle(page);
    assert.ok((await h.canvas(page)).box(red), 'the pyramid after the box');
    await page.fill('input[data-control="tbPocet"]', '-2');
    await page.click('button[data-control="cbZobraz"]');
    await page.waitForSelector('dialog#msgbox[open]');
    await page.keyboard.press('Escape');
    assert.equal(await dialogState(page), false);
    assert.equal(await focused(page), 'cbZobraz');
    assert.ok((await h.canvas(page)).box(red), 'a refusal leaves the pyramid');
    await h.assertClean(page, site.server.url);
    await page.close();
});

test('the error box of style 16 has its icon and its title', async () => {
    const page = await h.openProgram(site.context, site.server.url, 'greeter');
    await page.click('button[data-control="cbPozdrav"]');
    await page.waitForSelector('dialog#msgbox[open]');
    assert.deepEqual(await dialogState(page), { caption: 'Chyba', text: 'Nebylo zadano zadne jmeno!', ok: 'OK',
        icon: true, modal: true });
    await page.click('dialog#msgbox button.ok');
    assert.equal(await dialogState(page), false);
    assert.equal(await page.isVisible('button[data-control="cbPozdrav"]'), true);
    assert.equal(await page.isVisible('button[data-control="cbKonec"]'), false);
    await page.close();
});

test('a tick due while a message box is open waits until it is closed', async () => {
    const page = await h.openProgram(site.context, site.server.url, 'webfixture');
    const ticks = async () => Number(await h.spoken(page, 'lbTicks'));
    await h.advance(page, 300);
    assert.equal(await ticks(), 3);
    await page.click('button[data-control="Command1"]');
    await page.waitForSelector('dialog#msgbox[open]');
    await h.advance(page, 500);
    assert.equal(await ticks(), 3, 'a tick ran under the box');
    await page.keyboard.press('Enter');
    await h.settle(page);
    assert.equal(await ticks(), 4, 'one tick of the five held, as on the desktop');
    await h.advance(page, 99);
    assert.equal(await ticks(), 4, 'none before its interval is up');
    await h.advance(page, 1);
    assert.equal(await ticks(), 5, 'and the timer goes on at its interval');
    await page.close();
});

test('a new pixel ratio while a message box is open repaints the form once the box is closed', async () => {
    const page = await h.openProgram(site.context, site.server.url, 'brickfall');
    await page.fill('input[data-control="tbPocet"]', '2');
    await page.click('button[data-control="cbZobraz"]');
    await h.settle(page);
    const pyramid = (await h.canvas(page)).box(red);
    assert.ok(pyramid, 'the pyramid at ratio 1');
    await page.fill('input[data-control="tbPocet"]', '0');
    await page.click('button[data-control="cbZobraz"]');
    await page.waitForSelector('dialog#msgbox[open]');
    // As when the window goes to another screen (Chromium tells the page only when the
    // viewport's size changes with it): the canvas takes the new ratio at once, empty.
    const cdp = await site.context.newCDPSession(page);
    await cdp.send('Emulation.setDeviceMetricsOverride', { width: 1001, height: 700, deviceScaleFactor: 2, mobile: false });
    await page.waitForFunction(() => document.querySelector('#form canvas').width === 1456);
    await page.keyboard.press('Enter');
    await h.settle(page);
    // The same pyramid, now in twice the pixels.
    const shown = await h.canvas(page);
    assert.equal(shown.dpr, 2);
    assert.deepEqual(shown.box(red), pyramid);
    await cdp.send('Emulation.clearDeviceMetricsOverride');
    await cdp.detach();
    await page.close();
});

// A drawn control moving every tick must not restyle the page every tick (each restyle makes
// the page run a main frame that the desynchronized canvas alone would not need); its element
// follows along during the move and ends where the control stands.
test('a drawn control\'s element follows a move of many ticks with few restyles, and ends on the control', async () => {
    const page = await h.openProgram(site.context, site.server.url, 'carcrash');
    const car = h.pictureBox('carcrash/pictures/car_blue.xpm', '#0000FF');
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

const ended = async (page) => page.evaluate(() => ({
    form: document.querySelector('#form') !== null, resize: document.querySelector('#resize') !== null,
    text: document.querySelector('#ended')?.textContent,
    link: document.querySelector('#ended a')?.getAttribute('href'),
}));
const endedPage = { form: false, resize: false, text: 'Program skončil. Zpět na seznam programů', link: 'index.html' };

test('End leaves the ended page, which takes no input and links to the index', async () => {
    const page = await h.openProgram(site.context, site.server.url, 'greeter');
    await page.fill('input[data-control="tbJmeno"]', 'Eva');
    await page.click('button[data-control="cbPozdrav"]');
    await page.click('button[data-control="cbKonec"]');
    assert.deepEqual(await ended(page), endedPage);
    // An ended program's timers and keys are gone with it.
    await page.keyboard.press('Enter');
    await page.evaluate(() => window.formsTest?.advance(1000));
    assert.deepEqual(await ended(page), endedPage);
    await page.click('#ended a');
    await page.waitForSelector('#programs');
    await page.close();
});

test('the close button ends a program as a window\'s close button does', async () => {
    const page = await h.openProgram(site.context, site.server.url, 'lapwatch');
    await page.click('button[data-control="cbStop"]');
    await page.click('#close');
    assert.deepEqual(await ended(page), endedPage);
    await page.evaluate(() => window.formsTest?.advance(3000));
    assert.deepEqual(await ended(page), endedPage);
    await h.assertClean(page, site.server.url);
    await page.close();
});

test('the corner handle resizes the client area, and the program sees the new size', async () => {
    const page = await h.openProgram(site.context, site.server.url, 'brickfall');
    const form = page.locator('#form');
    assert.deepEqual(await form.evaluate((e) => [e.offsetWidth, e.offsetHeight]), [728, 500]);
    const handle = await page.locator('#resize').boundingBox();
    const client = await form.boundingBox();
    // In the window's frame, past the client area's lower right corner.
    assert.ok(handle.y >= client.y + client.height, `the handle at ${JSON.stringify(handle)}`);
    assert.equal(handle.x + handle.width, client.x + client.width);
    await page.mouse.move(handle.x + handle.width / 2, handle.y + handle.height / 2);
    await page.mouse.down();
    await page.mouse.move(handle.x + handle.width / 2 - 128, handle.y + handle.height / 2 - 100, { steps: 5 });
    await page.mouse.up();
    assert.deepEqual(await form.evaluate((e) => [e.offsetWidth, e.offsetHeight]), [600, 400]);
    // The canvas follows at the device-pixel ratio, and the pyramid stands on the new floor.
    assert.deepEqual(await page.evaluate(() => {
        const c = document.querySelector('#form canvas');
        return [c.width, c.height];
    }), [600, 400]);
    await page.fill('input[data-control="tbPocet"]', '1');
    await page.click('button[data-control="cbZobraz"]');
    await h.settle(page);
    assert.deepEqual((await h.canvas(page)).box(red), { left: 1, top: 386, right: 59, bottom: 399 });
    await h.assertClean(page, site.server.url);
    await page.close();
});

test('the whole client area is the form\'s: in 73 rows the brick under the lower right corner goes when clicked', async () => {
    const page = await h.openProgram(site.context, site.server.url, 'brickfall');
    await page.fill('input[data-control="tbPocet"]', '73');
    await page.click('button[data-control="cbZobraz"]');
    await h.settle(page);
    // The bottom row's bricks stand 60 apart from 0 on the floor (485): the one from 720 fills
    // the client area's last 14 x 14 pixels (714-727, 486-499).
    assert.deepEqual((await h.canvas(page)).at(724, 490), [255, 0, 0]);
    const corner = await h.formPoint(page, 722, 495);
    assert.equal(await page.evaluate(({ x, y }) => document.elementFromPoint(x, y)?.closest('#form') !== null, corner),
        true, 'the corner is the form\'s');
    await page.mouse.click(corner.x, corner.y);
    await h.settle(page);
    // The bricks of the row above stand on its neighbours and stay: the corner shows the face.
    const shown = await h.canvas(page);
    assert.notDeepEqual(shown.at(724, 490), [255, 0, 0], 'the clicked brick is gone');
    assert.deepEqual(shown.at(700, 490), [255, 0, 0], 'its left neighbour stays');
    await h.assertClean(page, site.server.url);
    await page.close();
});

test('at devicePixelRatio 2 the canvas has twice the pixels and pictures stay sharp', async () => {
    const sharp = await h.newContext(site.browser, { dpr: 2 });
    const page = await h.openProgram(sharp, site.server.url, 'brickfall');
    await page.fill('input[data-control="tbPocet"]', '2');
    await page.click('button[data-control="cbZobraz"]');
    await h.settle(page);
    // The apex at (30, 470): 120 x 30 device pixels of red inside a black outline 2 wide, and
    // no colour in between: every source pixel is a 2 x 2 block.
    const shown = await h.canvas(page, [30, 470, 60, 15]);
    assert.equal(shown.dpr, 2);
    assert.deepEqual([shown.width, shown.height], [1456, 1000]);
    const colours = new Set();
    for (let y = 940; y < 970; y++)
        for (let x = 60; x < 180; x++) colours.add(shown.px(x, y).join(','));
    assert.deepEqual([...colours].sort(), ['0,0,0', '255,0,0']);
    assert.deepEqual(shown.box(red), { left: 31, top: 471, right: 89, bottom: 484 });
    await sharp.close();
});

test('a drag that leaves the canvas keeps its events: the release outside still throws the ball', async () => {
    const page = await h.openProgram(site.context, site.server.url, 'bounceball');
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
    const disc = h.pictureBox('ball/pictures/ball.xpm', '#008000');
    const b = (await h.canvas(page)).box(green);
    assert.ok(Math.abs(b.left - disc.left - (288 + 50.1875)) <= 1, `the ball after one tick: ${b.left}`);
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

// A press at the first point, moves through the others, the release at the last (client-area
// pixels).
async function slide(page, ...points) {
    const at = [];
    for (const [x, y] of points) at.push(await h.formPoint(page, x, y));
    await page.mouse.move(at[0].x, at[0].y);
    await page.mouse.down();
    for (const p of at.slice(1)) await page.mouse.move(p.x, p.y, { steps: 3 });
    await page.mouse.up();
    await h.settle(page);
}

// A press belongs to the control that took it until the button is up: slid off a DOM
// control it reaches neither the form nor a drawn control it is released over; slid back
// onto a button it clicks it.
test('carcrash: a press slid off Spustit sends no car; slid back onto it, it sends the red one', async () => {
    const page = await h.openProgram(site.context, site.server.url, 'carcrash');
    await slide(page, [80, 28], [120, 40], [175, 60]);
    await slide(page, [80, 28], [450, 280]);
    await h.advance(page, 2000);
    let shown = await h.canvas(page);
    assert.equal(shown.box(blue), null, 'the blue car stays out of sight');
    assert.equal(shown.box(red), null, 'and so does the red one');
    await slide(page, [80, 28], [175, 60], [80, 28]);
    await h.advance(page, 20);
    assert.ok((await h.canvas(page)).box(red), 'the red car comes in');
    await h.assertClean(page, site.server.url);
    await page.close();
});

test('brickfall: a press slid off Zobraz or out of the text box onto a brick leaves the brick', async () => {
    const page = await h.openProgram(site.context, site.server.url, 'brickfall');
    await page.click('input[data-control="tbPocet"]');
    await page.keyboard.type('3');
    await page.click('button[data-control="cbZobraz"]');
    await h.settle(page);
    const bricks = [[60, 455], [30, 470], [90, 470], [0, 485], [60, 485], [120, 485]];
    const standing = async () => {
        const shown = await h.canvas(page);
        return bricks.filter(([x, y]) => h.is(255, 0, 0)(shown.at(x + 30, y + 7)));
    };
    assert.deepEqual(await standing(), bricks);
    const zobraz = [568, 32], box = [404, 32];
    await slide(page, zobraz, [400, 200], [90, 492]); // over brick 4
    await slide(page, zobraz, [400, 200], [30, 492]); // over brick 3
    await slide(page, box, [400, 200], [90, 492]);
    assert.deepEqual(await standing(), bricks, 'no brick went');
    // A brick clicked away, then a press slid off Zobraz and back: the pyramid again.
    const p = await h.formPoint(page, 90, 492);
    await page.mouse.click(p.x, p.y);
    await h.settle(page);
    assert.deepEqual(await standing(), bricks.filter((b) => b !== bricks[4]), 'brick 4 went');
    await slide(page, zobraz, [90, 492], zobraz);
    assert.deepEqual(await standing(), bricks);
    assert.equal(await page.inputValue('input[data-control="tbPocet"]'), '3');
    await h.assertClean(page, site.server.url);
    await page.close();
});

for (const program of ['bounceball', 'Micek']) {
    test(`${program}: a press slid off Reset throws nothing; slid back onto it, it resets`, async () => {
        const page = await h.openProgram(site.context, site.server.url, program);
        const disc = h.pictureBox('ball/pictures/ball.xpm', '#008000');
        const ballAt = async () => {
            const b = (await h.canvas(page)).box(green);
            return b && [b.left - disc.left, b.top - disc.top];
        };
        assert.deepEqual(await ballAt(), [288, 120]);
        await slide(page, [568, 24], [450, 150], [350, 250]);
        await h.advance(page, 500);
        assert.deepEqual(await ballAt(), [288, 120], 'the ball stands where it was laid out');
        await slide(page, [568, 24], [350, 250], [568, 24]);
        await h.advance(page, 100);
        assert.deepEqual(await ballAt(), [67, 67], 'Reset put it at 1000, 1000 twips');
        await h.assertClean(page, site.server.url);
        await page.close();
    });
}

// A drag that begins on the page outside the form is none of the form's, as a desktop's
// pointer grab keeps a drag from outside away from a window: released over a brick it leaves
// the brick, over the form it sends no car.
test('a drag from the page outside the form onto it reaches nothing: no brick goes, no car drives', async () => {
    const fromOutside = async (page, x, y) => {
        const form = await page.locator('#form').boundingBox();
        const to = await h.formPoint(page, x, y);
        await page.mouse.move(form.x - 20, form.y + 100);
        await page.mouse.down();
        await page.mouse.move(to.x, to.y, { steps: 5 });
        await page.mouse.up();
        await h.settle(page);
    };
    const bricks = await h.openProgram(site.context, site.server.url, 'brickfall');
    await bricks.fill('input[data-control="tbPocet"]', '3');
    await bricks.click('button[data-control="cbZobraz"]');
    await h.settle(bricks);
    assert.deepEqual((await h.canvas(bricks)).at(90, 492), [255, 0, 0]);
    await fromOutside(bricks, 90, 492);
    assert.deepEqual((await h.canvas(bricks)).at(90, 492), [255, 0, 0], 'brick 4 stands');
    await h.assertClean(bricks, site.server.url);
    await bricks.close();

    const cars = await h.openProgram(site.context, site.server.url, 'carcrash');
    await fromOutside(cars, 300, 200);
    await h.advance(cars, 3000);
    assert.equal((await h.canvas(cars)).box(blue), null, 'the blue car stays out of sight');
    await h.assertClean(cars, site.server.url);
    await cars.close();
});

// As on the desktop, the first control holds the focus at load without a ring; the ring
// comes with the keyboard: Tab moves on with it, Shift+Tab brings it back to the first.
test('the focus shows no ring at load, and a ring once Tab is used', async () => {
    const ring = (page) => page.evaluate(() => {
        const e = document.activeElement;
        return { control: e.closest('[data-control]')?.dataset.control ?? null, visible: e.matches(':focus-visible'),
            border: getComputedStyle(e).borderTopColor };
    });
    const highlight = 'rgb(48, 140, 198)';
    for (const [name, first] of [['lapwatch', 'cbStart'], ['brickfall', 'tbPocet'], ['greeter', 'cbPozdrav']]) {
        const page = await h.openProgram(site.context, site.server.url, name);
        const atLoad = await ring(page);
        assert.equal(atLoad.control, first, name);
        assert.equal(atLoad.visible, false, `${name}: no ring at load`);
        assert.notEqual(atLoad.border, highlight, `${name}: no ring at load`);
        await page.keyboard.press('Tab');
        const next = await ring(page);
        assert.notEqual(next.control, first, `${name}: Tab moves on`);
        assert.deepEqual([next.visible, next.border], [true, highlight], `${name}: the ring after Tab`);
        await page.keyboard.press('Shift+Tab');
        assert.deepEqual(await ring(page), { control: first, visible: true, border: highlight }, `${name}: back`);
        await page.close();
    }
});

// The page's own order is the tab order: no element has a positive tabindex, the controls
// that take the focus stand in the DOM in the desktop's tab order, and Tab and Shift+Tab walk
// them (an option group is one stop, at its chosen option, as the browser makes radio groups).
test('Tab follows the layout\'s tab order, which is the order of the page\'s elements', async () => {
    const order = (page) => page.evaluate(() => ({
        positive: [...document.querySelectorAll('*')].filter((e) => e.tabIndex > 0).map((e) => e.outerHTML),
        dom: [...document.querySelectorAll('#form [data-control]')].filter((e) => {
            const f = e.matches('label') ? e.querySelector('input') : e;
            return f.tabIndex >= 0 && !f.disabled && getComputedStyle(e).display !== 'none';
        }).map((e) => e.dataset.control),
    }));
    const cases = [
        ['carcrash', ['Command1', 'pbAuto1', 'pbAuto0'], ['Command1', 'pbAuto1', 'pbAuto0']],
        ['brickfall', ['tbPocet', 'cbZobraz'], ['tbPocet', 'cbZobraz']],
        ['bounceball', ['cbReset'], ['cbReset']],
        ['lapwatch', ['cbStart', 'cbStop'], ['cbStart', 'cbStop']],
        ['greeter', ['cbPozdrav', 'tbJmeno', 'obDen', 'obNoc', 'obStudent', 'obStudentka'],
            ['cbPozdrav', 'tbJmeno', 'obDen', 'obStudent']],
        ['Tabulka', ['tbJmeno', 'tbBodu', 'cbVlozit'], ['tbJmeno', 'tbBodu', 'cbVlozit']],
    ];
    for (const [name, dom, stops] of cases) {
        const page = await h.openProgram(site.context, site.server.url, name);
        assert.deepEqual(await order(page), { positive: [], dom }, name);
        const walked = [await focused(page)];
        for (let i = 1; i < stops.length; i++) {
            await page.keyboard.press('Tab');
            walked.push(await focused(page));
        }
        for (let i = 1; i < stops.length; i++) {
            await page.keyboard.press('Shift+Tab');
            walked.push(await focused(page));
        }
        assert.deepEqual(walked, [...stops, ...stops.slice(0, -1).reverse()], `${name}: Tab, then Shift+Tab`);
        if (name === 'greeter') {
            // After the greeting only the end button is left, still in the page's order.
            await page.fill('input[data-control="tbJmeno"]', 'Jana');
            await page.click('button[data-control="cbPozdrav"]');
            assert.deepEqual(await order(page), { positive: [], dom: ['cbKonec'] }, 'greeter after use');
        }
        await page.close();
    }
});

// carcrash's cars take the focus by Tab while they stand beyond the form's edges: as on the
// desktop, a focus frame shows along the edge beside each, and the client area never scrolls.
test('a drawn control reached by Tab shows its focus frame, along the edge it lies beyond', async () => {
    const page = await h.openProgram(site.context, site.server.url, 'carcrash');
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
