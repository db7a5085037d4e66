// Renders docs/web-greeter.png and docs/web-bounceball.png: a program's page in headless
// Chromium after a typical use, for the README (tools/web.sh screenshot). Not a test.
import path from 'node:path';
import * as h from './harness.mjs';

const server = await h.startServer();
const browser = await h.launch();
const context = await h.newContext(browser);

async function shoot(page, file) {
    const box = await page.locator('#window').boundingBox();
    const m = 16;
    await page.screenshot({ path: path.join(h.root, 'docs', file),
        clip: { x: box.x - m, y: box.y - m, width: box.width + 2 * m, height: box.height + 2 * m } });
}

let page = await h.openProgram(context, server.url, 'greeter');
await page.fill('input[data-control="tbJmeno"]', 'Eva');
await page.click('label[data-control="obNoc"]');
await page.click('label[data-control="obStudentka"]');
await page.click('button[data-control="cbPozdrav"]');
await h.settle(page);
await page.mouse.move(0, 0);
await shoot(page, 'web-greeter.png');
await page.close();

page = await h.openProgram(context, server.url, 'bounceball');
const a = await h.formPoint(page, 100, 300), z = await h.formPoint(page, 458, 250);
await page.mouse.move(a.x, a.y);
await page.mouse.down();
await page.mouse.move(z.x, z.y, { steps: 4 });
await page.mouse.up();
await h.advance(page, 14 * 25);
// The next throw's aim line, held.
const b = await h.formPoint(page, 200, 330);
await page.mouse.move(b.x, b.y);
await page.mouse.down();
await h.settle(page);
await shoot(page, 'web-bounceball.png');
await page.mouse.up();

await browser.close();
server.close();
