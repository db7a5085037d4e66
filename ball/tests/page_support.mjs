// What both ball programs' page tests share: where the ball is seen, a drag with the real
// pointer, and a press slid off Reset.
import assert from 'node:assert/strict';
import * as h from '../../runtime/web/tests/harness.mjs';

// The ball's image stands where its green disc is, less the disc's place in the picture.
export async function ballAt(page) {
    const disc = h.pictureBox('ball/pictures/ball.xpm', '#008000');
    const b = (await h.canvas(page)).box(h.is(0, 128, 0));
    return b && { left: b.left - disc.left, top: b.top - disc.top };
}

export async function drag(page, from, to) {
    const a = await h.formPoint(page, ...from), z = await h.formPoint(page, ...to);
    await page.mouse.move(a.x, a.y);
    await page.mouse.down();
    await page.mouse.move(z.x, z.y, { steps: 4 });
    await page.mouse.up();
}

// A press on Reset belongs to it until the button is up: slid off, it throws nothing (the
// ball stands where it was laid out); slid back onto Reset, it resets.
export async function resetSlidOff(site, program) {
    const page = await h.openProgram(site.context, site.server.url, program);
    assert.deepEqual(await ballAt(page), { left: 288, top: 120 });
    await h.slide(page, [568, 24], [450, 150], [350, 250]);
    await h.advance(page, 500);
    assert.deepEqual(await ballAt(page), { left: 288, top: 120 }, 'the ball stands where it was laid out');
    await h.slide(page, [568, 24], [350, 250], [568, 24]);
    await h.advance(page, 100);
    assert.deepEqual(await ballAt(page), { left: 67, top: 67 }, 'Reset put it at 1000, 1000 twips');
    await h.assertClean(page, site.server.url);
    await page.close();
}
