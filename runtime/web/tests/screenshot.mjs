// Renders the README's pictures of the web pages: docs/web-<program>.png for each program
// whose use.json asks for one (webScreenshot, with steps after the typical use where any), in
// headless Chromium after that use (tools/web.sh screenshot). Not a test.
import path from 'node:path';
import * as h from './harness.mjs';
import { programs, play } from './uses.mjs';

const server = await h.startServer();
const browser = await h.launch();
const context = await h.newContext(browser);

for (const { name, use } of programs.filter((p) => p.use.webScreenshot)) {
    const page = await h.openProgram(context, server.url, name);
    await play(page, use.use);
    await play(page, use.webScreenshot.after ?? []);
    if (!use.webScreenshot.after?.length) await page.mouse.move(0, 0);
    await h.settle(page);
    const box = await page.locator('#window').boundingBox();
    const m = 16;
    await page.screenshot({ path: path.join(h.root, 'docs', `web-${name}.png`),
        clip: { x: box.x - m, y: box.y - m, width: box.width + 2 * m, height: box.height + 2 * m } });
    await page.close();
}

await browser.close();
server.close();
