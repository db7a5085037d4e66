// The web pages beside the desktop windows, pixel for pixel (not a test: it prints a report).
//   node compare.mjs SITE_DIR DESKTOP_WEB_COMPARE OUT_DIR
// Shoots each program's #form in headless Chromium at pixel ratio 1 into OUT_DIR/web, then
// desktop/web_compare.cpp renders the same states offscreen and compares them; the desktop
// images and the differences (red: differs even one pixel aside; orange: only in place) are
// in OUT_DIR.
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import * as h from '../tests/harness.mjs';
import { shootAll, compare } from '../tests/pixels.mjs';

const [site, tool, out] = process.argv.slice(2).map((p) => path.resolve(p));
const webDir = path.join(out, 'web');
mkdirSync(webDir, { recursive: true });
const server = await h.startServer(site);
const browser = await h.launch();
await shootAll(await h.newContext(browser), server.url, webDir);
await browser.close();
server.close();
console.log('The web page (#form, pixel ratio 1) against the desktop window (offscreen), per state:');
console.log('pixels whose colour differs by more than 48 in a channel; "1px aside": also from');
console.log('every pixel around it; the largest region of those, its pixels and bounding box.\n');
console.log(compare(tool, webDir, out).table);
console.log(`Images in ${out}: <state>-desktop.png, web/<state>.png, <state>-diff.png.`);
