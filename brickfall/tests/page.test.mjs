// brickfall's page: one strong path with real pointer and key events, read back from what the
// page shows (the canvas's pixels and the DOM).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import * as h from '../../runtime/web/tests/harness.mjs';
import { programAt } from '../../runtime/web/tests/uses.mjs';

const site = h.useSite();
const program = programAt(import.meta.url);
const red = h.is(255, 0, 0);

// Three rows on the bottom edge (500): apex at (60, 455), then (30, 470) (90, 470), then
// (0, 485) (60, 485) (120, 485), each 60 x 15.
const bricks = [[60, 455], [30, 470], [90, 470], [0, 485], [60, 485], [120, 485]];
const centre = ([x, y]) => [x + 30, y + 7];

// "3" typed and Zobraz pressed, with the pointer and the keys.
async function threeRows(page) {
    await page.click('input[data-control="tbPocet"]');
    await page.keyboard.type('3');
    await page.click('button[data-control="cbZobraz"]');
    await h.settle(page);
}

// Those of the three rows' bricks whose centres the canvas shows red.
async function standing(page) {
    const shown = await h.canvas(page);
    return bricks.filter((b) => red(shown.at(...centre(b))));
}

test(`${program}: a typed number of rows builds the pyramid; clicked bricks vanish and those above fall`, async () => {
    const page = await h.openProgram(site.context, site.server.url, program);
    await threeRows(page);
    assert.deepEqual(await standing(page), bricks);
    let shown = await h.canvas(page);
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

test(`${program}: a message box holds the form until Enter or Escape closes it; then the focus comes back`, async () => {
    const page = await h.openProgram(site.context, site.server.url, program);
    await page.click('input[data-control="tbPocet"]');
    await page.keyboard.type('0');
    await page.click('button[data-control="cbZobraz"]');
    await page.waitForSelector('dialog#msgbox[open]');
    assert.deepEqual(await h.dialogState(page), { caption: program, text: 'Umim stavet nejmene jednen radek.',
        ok: 'OK', icon: false, modal: true });
    // Named by its caption and described by its text, for a screen reader.
    assert.equal(await page.getByRole('dialog', { name: program, exact: true }).count(), 1);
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
    assert.ok(await h.dialogState(page), 'still open');
    assert.equal(await page.locator('dialog#msgbox[open]').count(), 1);

    await page.keyboard.press('Enter');
    assert.equal(await h.dialogState(page), false);
    assert.equal(await h.focused(page), 'cbZobraz');

    // The form takes input again; a second refusal is closed with Escape.
    await page.fill('input[data-control="tbPocet"]', '2');
    await page.click('button[data-control="cbZobraz"]');
    await h.settle(page);
    assert.ok((await h.canvas(page)).box(red), 'the pyramid after the box');
    await page.fill('input[data-control="tbPocet"]', '-2');
    await page.click('button[data-control="cbZobraz"]');
    await page.waitForSelector('dialog#msgbox[open]');
    await page.keyboard.press('Escape');
    assert.equal(await h.dialogState(page), false);
    assert.equal(await h.focused(page), 'cbZobraz');
    assert.ok((await h.canvas(page)).box(red), 'a refusal leaves the pyramid');
    await h.assertClean(page, site.server.url);
    await page.close();
});

test(`${program}: a new pixel ratio while a message box is open repaints the form once the box is closed`, async () => {
    const page = await h.openProgram(site.context, site.server.url, program);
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

test(`${program}: the corner handle resizes the client area, and the program sees the new size`, async () => {
    const page = await h.openProgram(site.context, site.server.url, program);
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

test(`${program}: the whole client area is the form's: in 73 rows the brick under the lower right corner goes when clicked`, async () => {
    const page = await h.openProgram(site.context, site.server.url, program);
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

test(`${program}: at devicePixelRatio 2 the canvas has twice the pixels and pictures stay sharp`, async () => {
    const sharp = await h.newContext(site.browser, { dpr: 2 });
    const page = await h.openProgram(sharp, site.server.url, program);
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

test(`${program}: a press slid off Zobraz or out of the text box onto a brick leaves the brick`, async () => {
    const page = await h.openProgram(site.context, site.server.url, program);
    await threeRows(page);
    assert.deepEqual(await standing(page), bricks);
    const zobraz = [568, 32], box = [404, 32];
    await h.slide(page, zobraz, [400, 200], [90, 492]); // over brick 4
    await h.slide(page, zobraz, [400, 200], [30, 492]); // over brick 3
    await h.slide(page, box, [400, 200], [90, 492]);
    assert.deepEqual(await standing(page), bricks, 'no brick went');
    // A brick clicked away, then a press slid off Zobraz and back: the pyramid again.
    const p = await h.formPoint(page, 90, 492);
    await page.mouse.click(p.x, p.y);
    await h.settle(page);
    assert.deepEqual(await standing(page), bricks.filter((b) => b !== bricks[4]), 'brick 4 went');
    await h.slide(page, zobraz, [90, 492], zobraz);
    assert.deepEqual(await standing(page), bricks);
    assert.equal(await page.inputValue('input[data-control="tbPocet"]'), '3');
    await h.assertClean(page, site.server.url);
    await page.close();
});

// A drag that begins on the page outside the form is none of the form's: released over a
// brick, it leaves the brick.
test(`${program}: a drag from the page outside the form onto a brick leaves the brick`, async () => {
    const page = await h.openProgram(site.context, site.server.url, program);
    await threeRows(page);
    await h.dragFromOutside(page, 90, 492);
    assert.deepEqual(await standing(page), bricks, 'brick 4 stands');
    await h.assertClean(page, site.server.url);
    await page.close();
});

// A pyramid of 73 rows paints first; its 2,701 bricks' elements join the page in the tasks
// after that frame, all of them, in order and each named as the desktop names it.
test(`${program}, 73 rows: every brick's element joins after the first frame, in order, named as on the desktop`, async () => {
    const page = await h.openProgram(site.context, site.server.url, program);
    await page.fill('input[data-control="tbPocet"]', '73');
    await page.click('button[data-control="cbZobraz"]');
    await page.waitForFunction(() => document.querySelectorAll('#form [data-control="imCihla"]').length === 2701,
        null, { timeout: 10000 });
    const bricks = await page.evaluate(() => [...document.querySelectorAll('#form [data-control="imCihla"]')]
        .map((e) => [e.dataset.index ?? '0', e.getAttribute('aria-label'), e.getAttribute('role')]));
    assert.deepEqual(bricks.filter(([i, name, role], n) => i !== String(n) || name !== `cihla ${n}` || role !== 'button'), []);
    const read = await h.pageSpoken(page, [0, 1350, 2700].map((index) => ({ control: 'imCihla', index, role: 'button' })));
    assert.deepEqual(read, [0, 1350, 2700].map((index) => ({ control: 'imCihla', index, shown: true, role: 'button', name: `cihla ${index}` })));
    await h.assertClean(page, site.server.url);
    await page.close();
});
