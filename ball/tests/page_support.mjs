// What both ball programs' page tests share: where the ball is seen, and a drag with the
// real pointer.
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
