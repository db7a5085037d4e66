// The web edition's figures, measured side by side in one run (not a test: it prints them).
//   node bench.mjs SITE_DIR
// 1. Transfer size of each program: its wasm and JavaScript, gzip'd (-9), the font aside.
// 2. Navigation to the first painted frame, median of 10 in headless Chromium, beside a bare
//    page with one canvas and one button served the same way (each load in a fresh context).
// 3. CPU of the browser's processes while bounceball's ball flies, as a share of one core.
import { readFileSync, readdirSync, copyFileSync, existsSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import * as h from '../tests/harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.argv[2] || h.siteDir);
const programs = readFileSync(path.join(h.root, 'programs.list'), 'utf8').split('\n')
    .filter((l) => l.trim() && !l.startsWith('#')).map((l) => l.split(/\s+/)[0]);
const kb = (n) => (n / 1024).toFixed(1);
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return (s[4] + s[5]) / 2; };

// ---- 1. transfer size
const gz = (file) => existsSync(file) ? gzipSync(readFileSync(file), { level: 9 }).length : 0;
const shared = gz(path.join(site, 'forms-runtime.js'));
console.log('Transfer size, gzip -9 (wasm + JavaScript, the font aside), limit 100 KB:');
let worst = 0;
for (const name of programs) {
    const wasm = gz(path.join(site, `${name}.wasm`)), js = gz(path.join(site, `${name}.js`)) + shared;
    worst = Math.max(worst, wasm + js);
    console.log(`  ${name.padEnd(11)} ${kb(wasm + js).padStart(6)} KB  (wasm ${kb(wasm)} KB, JavaScript ${kb(js)} KB)`);
}
console.log(`  largest: ${kb(worst)} KB: ${worst <= 100 * 1024 ? 'within' : 'OVER'} the limit`);

// ---- 2. navigation to the first painted frame
// The first drawing on the page's canvas, then the frame that shows it: the time of that
// frame's animation callback, from the start of the navigation.
const firstFrame = () => {
    const proto = CanvasRenderingContext2D.prototype;
    for (const m of ['fillRect', 'drawImage', 'fillText', 'putImageData']) {
        const original = proto[m];
        proto[m] = function (...args) {
            if (window.firstDraw === undefined && this.canvas.closest?.('#form')) {
                window.firstDraw = performance.now();
                requestAnimationFrame(() => { window.firstFrame = performance.now(); });
            }
            return original.apply(this, args);
        };
    }
};
copyFileSync(path.join(here, 'bare.html'), path.join(site, 'bench-bare.html'));
copyFileSync(path.join(here, 'bare.js'), path.join(site, 'bench-bare.js'));
const server = await h.startServer(site);
const browser = await h.launch();
async function navigate(file) {
    const context = await h.newContext(browser);
    const page = await context.newPage();
    await page.addInitScript(firstFrame);
    await page.goto(server.url + file);
    await page.waitForFunction(() => window.firstFrame !== undefined, null, { timeout: 20000 });
    const t = await page.evaluate(() => window.firstFrame);
    await context.close();
    return t;
}
const pages = [['bare page', 'bench-bare.html'], ...['greeter', 'carcrash', 'bounceball'].map((n) => [n, `${n}.html`])];
const times = Object.fromEntries(pages.map(([n]) => [n, []]));
await navigate('bench-bare.html'); // warm the server and the browser's own start-up once
for (let i = 0; i < 10; i++)
    for (const [n, file] of pages) times[n].push(await navigate(file));
// The same in one tab, navigated again and again: no new process, the files in the cache.
const warmPage = await (await h.newContext(browser)).newPage();
await warmPage.addInitScript(firstFrame);
async function navigateWarm(file) {
    await warmPage.goto(server.url + file);
    await warmPage.waitForFunction(() => window.firstFrame !== undefined, null, { timeout: 20000 });
    return warmPage.evaluate(() => window.firstFrame);
}
const warm = Object.fromEntries(pages.map(([n]) => [n, []]));
for (const [, file] of pages) await navigateWarm(file);
for (let i = 0; i < 10; i++)
    for (const [n, file] of pages) warm[n].push(await navigateWarm(file));
const bare = median(times['bare page']), bareWarm = median(warm['bare page']);
console.log('\nNavigation to first painted frame, median of 10, headless Chromium, limit 1.5x the bare page:');
console.log('  (a new browser context each time / one tab navigated again)');
for (const [n] of pages) {
    const m = median(times[n]), w = median(warm[n]);
    console.log(`  ${n.padEnd(11)} ${m.toFixed(1).padStart(6)} ms  ${(m / bare).toFixed(2)}x` +
        `   ${w.toFixed(1).padStart(6)} ms  ${(w / bareWarm).toFixed(2)}x`);
}

// ---- 3. CPU while the ball flies
// Per process of a fresh browser, from /proc/<pid>/stat (user + system time, in USER_HZ
// ticks of 1/100 s): the processes alive at both readings.
await browser.close();
const cpuBrowser = await h.launch();
function cpuTimes() {
    const parent = new Map(), cpu = new Map();
    for (const pid of readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
        try {
            const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
            const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
            parent.set(pid, f[1]);
            cpu.set(pid, (Number(f[11]) + Number(f[12])) / 100);
        } catch { /* gone */ }
    }
    const ours = (pid) => {
        for (let p = parent.get(pid); p && p !== '0'; p = parent.get(p)) if (p === String(process.pid)) return true;
        return false;
    };
    return new Map([...cpu].filter(([pid]) => ours(pid)));
}
async function cpuFor(page, seconds) {
    const t0 = cpuTimes(), w0 = performance.now();
    await page.waitForTimeout(seconds * 1000);
    const t1 = cpuTimes(), wall = (performance.now() - w0) / 1000;
    let used = 0;
    for (const [pid, t] of t1) if (t0.has(pid)) used += t - t0.get(pid);
    return used / wall;
}
const context = await h.newContext(cpuBrowser);
const page = await h.openProgram(context, server.url, 'bounceball', { testclock: null });
await page.waitForTimeout(2000);
const idle = await cpuFor(page, 10);
// A press away from the ball, a drag and the release: it flies 20, 15 pixels a tick.
const a = await h.formPoint(page, 100, 300), z = await h.formPoint(page, 458, 250);
await page.mouse.move(a.x, a.y);
await page.mouse.down();
await page.mouse.move(z.x, z.y, { steps: 4 });
await page.mouse.up();
await page.waitForTimeout(1000);
const flying = await cpuFor(page, 10);
const moved = await page.evaluate(() => `${document.querySelector('[data-control="Micek"]').getBoundingClientRect().x - document.querySelector('#form').getBoundingClientRect().x}px`);
await page.close();
const barePage = await context.newPage();
await barePage.goto(server.url + 'bench-bare.html?animate');
await barePage.waitForTimeout(2000);
const bareFlying = await cpuFor(barePage, 10);
console.log('\nCPU of all the browser\'s processes, share of one core (headless, software compositing):');
console.log(`  bounceball, ball flying, 10 s: ${(flying * 100).toFixed(1)} %  (the image at ${moved})`);
console.log(`  bounceball, ball standing, 10 s: ${(idle * 100).toFixed(1)} %`);
console.log(`  the bare page, a disc moved every 25 ms, 10 s: ${(bareFlying * 100).toFixed(1)} %  ` +
    `(bounceball ${(flying / bareFlying).toFixed(2)}x)`);
console.log('  the desktop window, ball flying: 1.3-1.7 % (ball/bench/cpu.sh)');
await cpuBrowser.close();
server.close();
