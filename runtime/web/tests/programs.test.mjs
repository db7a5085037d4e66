// One strong path through each program's page, with real pointer and key events, read back
// from what the page shows: the canvas's pixels and the DOM (controls and the ARIA layer).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import * as h from './harness.mjs';

const site = h.useSite();

const blue = h.is(0, 0, 255), red = h.is(255, 0, 0), green = h.is(0, 128, 0);

test('carcrash: the blue car drives to the release, the red car comes in and both stop at the crash', async () => {
    const page = await h.openProgram(site.context, site.server.url, 'carcrash');
    assert.equal(await page.title(), 'Form1');
    const car = h.pictureBox('carcrash/pictures/car_blue.xpm', '#0000FF');
    const redCar = h.pictureBox('carcrash/pictures/car_red.xpm', '#FF0000');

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

test('brickfall: a typed number of rows builds the pyramid; clicked bricks vanish and those above fall', async () => {
    const page = await h.openProgram(site.context, site.server.url, 'brickfall');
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

// The ball's image stands where its green disc is, less the disc's place in the picture.
async function ballAt(page) {
    const disc = h.pictureBox('ball/pictures/ball.xpm', '#008000');
    const b = (await h.canvas(page)).box(green);
    return b && { left: b.left - disc.left, top: b.top - disc.top };
}

async function drag(page, from, to) {
    const a = await h.formPoint(page, ...from), z = await h.formPoint(page, ...to);
    await page.mouse.move(a.x, a.y);
    await page.mouse.down();
    await page.mouse.move(z.x, z.y, { steps: 4 });
    await page.mouse.up();
}

test('bounceball: the dragged aim line throws the ball an eighth a tick; it turns at the right edge', async () => {
    const page = await h.openProgram(site.context, site.server.url, 'bounceball');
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

test('Micek: the throw flies a quarter of the line a tick; a button held in flight pulls the ball', async () => {
    const page = await h.openProgram(site.context, site.server.url, 'Micek');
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

test('lapwatch: counts ticks while running, split freezes the count, the clock shows the date while pressed', async () => {
    const page = await h.openProgram(site.context, site.server.url, 'lapwatch');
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

test('greeter: a name, night and female student give the greeting in place of the inputs', async () => {
    const page = await h.openProgram(site.context, site.server.url, 'greeter');
    assert.equal(await page.title(), 'Slozity pozdrav');
    assert.equal(await page.textContent('#caption'), 'Slozity pozdrav');
    await page.click('input[data-control="tbJmeno"]');
    await page.keyboard.type('Eva');
    await page.click('label[data-control="obNoc"]');
    await page.click('label[data-control="obStudentka"]');
    assert.equal(await page.isChecked('label[data-control="obDen"] input'), false);
    const before = await greetingInk(page);
    await page.click('button[data-control="cbPozdrav"]');
    await h.settle(page);

    for (const hidden of ['tbJmeno', 'fmCas', 'fmKdo', 'cbPozdrav'])
        assert.equal(await page.locator(`#form [data-control="${hidden}"]`).first().isVisible(), false, hidden);
    assert.equal(await page.isVisible('button[data-control="cbKonec"]'), true);
    assert.equal(await h.spoken(page, 'lbPozdrav'), 'Preji dobrou noc studentce jmenem Eva');
    const ink = await greetingInk(page);
    assert.ok(ink && !before, 'the greeting is drawn where the inputs were');
    await h.assertClean(page, site.server.url);
    await page.close();
});

// The dark pixels of the greeting label's middle, right of "Tvoje jmeno?": before the greeting
// only the frames and the text box stand there, and they are DOM elements, not canvas.
async function greetingInk(page) {
    return (await h.canvas(page, [90, 32, 247, 105])).box((p) => p[0] < 80 && p[1] < 80 && p[2] < 80);
}

// The first band of dark rows in a region of the canvas: the first line of a caption.
async function firstLine(page, region) {
    const shown = await h.canvas(page, region);
    const [x0, y0, w, hgt] = shown.region;
    const dark = (p) => p[0] < 128 && p[1] < 128 && p[2] < 128;
    let top = -1, height = 0, left = Infinity, right = -1;
    for (let y = y0; y < y0 + hgt; y++) {
        let any = false;
        for (let x = x0; x < x0 + w; x++)
            if (dark(shown.px(x, y))) {
                any = true;
                left = Math.min(left, x);
                right = Math.max(right, x);
            }
        if (!any && top >= 0) break;
        if (any && top < 0) top = y;
        if (any) height++;
    }
    return { top, height, left: left - x0, width: right - left + 1 };
}

test('greeter: a name of any length leaves the greeting\'s own words legible', async () => {
    const greetingFor = async (name) => {
        const page = await h.openProgram(site.context, site.server.url, 'greeter');
        await page.fill('input[data-control="tbJmeno"]', name);
        await page.click('button[data-control="cbPozdrav"]');
        await h.settle(page);
        assert.equal(await h.spoken(page, 'lbPozdrav'), `Preji dobry den studentu jmenem ${name}`);
        const line = await firstLine(page, [16, 32, 321, 105]); // lbPozdrav
        await page.close();
        return line;
    };
    const laidOut = await greetingFor('Eva');
    assert.ok(laidOut.height > 20, `the greeting's first line is ${laidOut.height} pixels high`);
    for (const length of [100, 2000]) {
        for (const name of ['Maximilian '.repeat(200).slice(0, length), 'W'.repeat(length)]) {
            // Shrunk to no less than about two thirds, the words reaching across the label.
            const line = await greetingFor(name);
            const what = `${length} letters (${name.slice(0, 3)}...): ${JSON.stringify(line)}`;
            assert.ok(line.height >= laidOut.height * 0.6 && line.height <= laidOut.height, what);
            assert.ok(line.width >= laidOut.width * 0.9, what);
        }
    }
});

test('Tabulka: entries typed with the keyboard are ranked into the top three', async () => {
    const page = await h.openProgram(site.context, site.server.url, 'Tabulka');
    assert.equal(await page.title(), 'Tabulka');
    for (const place of ['lbMisto1', 'lbMisto2', 'lbMisto3']) assert.equal(await h.spoken(page, place), 'nikdo');
    // The focus starts in the name box; Tab goes to the points, then to the button; Enter presses it.
    for (const [name, points] of [['Ana', '10'], ['Bob', '30'], ['Cyril', '20'], ['Dana', '5']]) {
        await page.keyboard.type(name);
        await page.keyboard.press('Tab');
        await page.keyboard.type(points);
        await page.keyboard.press('Tab');
        await page.keyboard.press('Enter');
        await h.settle(page);
        assert.equal(await page.inputValue('input[data-control="tbJmeno"]'), '');
        assert.equal(await page.inputValue('input[data-control="tbBodu"]'), '');
        await page.click('input[data-control="tbJmeno"]');
    }
    assert.equal(await h.spoken(page, 'lbMisto1'), 'Bob - 30');
    assert.equal(await h.spoken(page, 'lbMisto2'), 'Cyril - 20');
    assert.equal(await h.spoken(page, 'lbMisto3'), 'Ana - 10');
    await h.assertClean(page, site.server.url);
    await page.close();
});

test('Tabulka: an entry with no name is drawn with its leading blank', async () => {
    // " - 5" and "- - 5" in the first place: the one dash starts a blank further in.
    const dashAt = async (name) => {
        const page = await h.openProgram(site.context, site.server.url, 'Tabulka');
        await page.fill('input[data-control="tbJmeno"]', name);
        await page.fill('input[data-control="tbBodu"]', '5');
        await page.click('button[data-control="cbVlozit"]');
        await h.settle(page);
        // Its element carries the caption as it is, too.
        assert.equal(await h.spoken(page, 'lbMisto1'), `${name} - 5`);
        const line = await firstLine(page, [136, 48, 145, 25]); // lbMisto1
        await page.close();
        return line.left;
    };
    const blank = await dashAt(''), flush = await dashAt('-');
    assert.ok(blank - flush >= 4, `" - 5" starts ${blank} pixels in, "- - 5" ${flush}`);
});
