// The web edition's figures, measured side by side in one run (not a test: it prints them).
//   node bench.mjs SITE_DIR
// 1. Transfer size of each program: its wasm and JavaScript, gzip'd (-9), the font aside.
// 2. Navigation to the first painted frame, median of 10 in headless Chromium, beside a bare
//    page with one canvas and one button served the same way (each load in a fresh context),
//    of each program whose use.json declares the scene (bench.firstFrame); then every
//    program's first frame over a simulated 10 Mbit/s, 20 ms link.
// 2b. Per page of each program: what the page loads (every file it fetches, fonts and icon
//    included): as the files are stored, as serve.py sends them (bytes on the wire, headers
//    included, with the browser's Accept-Encoding), and gzip -9'd; and the layout shift of the
//    load (CLS, the worst of 5 loads, a fresh context each).
// 3. CPU of each program that declares a flight (bench.flight: the steps that set a control
//    moving every tick), as a share of one core, by kind of process and the page's main
//    thread, while it moves and while it stands, beside the bare page moving a disc and the
//    desktop window (desktop_cpu.sh). With --angle also with a GPU in software (SwiftShader).
import { readFileSync, readdirSync, copyFileSync, existsSync } from 'node:fs';
import { spawnSync } from 'node:child_process';
import { gzipSync } from 'node:zlib';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import * as h from '../tests/harness.mjs';
import { programs as declared, play } from '../tests/uses.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.argv[2] || h.siteDir);
const programs = declared.map((p) => p.name);
// The programs that declare a scene, each with its declaration.
const declaring = (scene) => declared.filter((p) => p.use.bench?.[scene]).map((p) => [p.name, p.use.bench[scene]]);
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
// frame's animation callback, from the start of the navigation (a form still hidden while its
// fonts load shows in a later frame).
const firstFrame = () => {
    const proto = CanvasRenderingContext2D.prototype;
    const shown = () => document.getElementById('form')?.style.opacity !== '0';
    for (const m of ['fillRect', 'drawImage', 'fillText', 'putImageData']) {
        const original = proto[m];
        proto[m] = function (...args) {
            if (window.firstDraw === undefined && this.canvas.closest?.('#form')) {
                window.firstDraw = performance.now();
                requestAnimationFrame(function frame() {
                    if (!shown()) return requestAnimationFrame(frame);
                    window.firstFrame = performance.now();
                    window.benchFirstFrame?.(window.firstFrame);
                });
            }
            return original.apply(this, args);
        };
    }
};
copyFileSync(path.join(here, 'bare.html'), path.join(site, 'bench-bare.html'));
copyFileSync(path.join(here, 'bare.js'), path.join(site, 'bench-bare.js'));
const server = await h.startServer(site);
const browser = await h.launch();
// The page reports its first frame through a binding: waiting for it in the page (Playwright's
// waitForFunction, or its load event) would put the tool's own script in the middle of the
// page's start.
async function reporting(context) {
    let report = null;
    await context.exposeFunction('benchFirstFrame', (t) => report?.(t));
    return (page, url) => new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error(`${url}: no first frame in 20 s`)), 20000);
        report = (t) => { clearTimeout(timer); report = null; resolve(t); };
        page.goto(url, { waitUntil: 'commit' }).catch(reject);
    });
}
async function navigate(file) {
    const context = await h.newContext(browser);
    const open = await reporting(context);
    const page = await context.newPage();
    await page.addInitScript(firstFrame);
    const t = await open(page, server.url + file);
    await context.close();
    return t;
}
const pages = [['bare page', 'bench-bare.html'], ...declaring('firstFrame').map(([n]) => [n, `${n}.html`])];
const times = Object.fromEntries(pages.map(([n]) => [n, []]));
await navigate('bench-bare.html'); // warm the server and the browser's own start-up once
for (let i = 0; i < 10; i++)
    for (const [n, file] of pages) times[n].push(await navigate(file));
// The same in one tab, navigated again and again: no new process, the files in the cache.
const warmContext = await h.newContext(browser);
const openWarm = await reporting(warmContext);
const warmPage = await warmContext.newPage();
await warmPage.addInitScript(firstFrame);
async function navigateWarm(file) {
    const t = await openWarm(warmPage, server.url + file);
    await warmPage.waitForLoadState('load'); // the next navigation does not cut this one short
    return t;
}
const warm = Object.fromEntries(pages.map(([n]) => [n, []]));
for (const [, file] of pages) await navigateWarm(file);
for (let i = 0; i < 10; i++)
    for (const [n, file] of pages) warm[n].push(await navigateWarm(file));
const bare = median(times['bare page']), bareWarm = median(warm['bare page']);
console.log('\nNavigation to first painted frame, median of 10, headless Chromium, limit 1.15x the bare page:');
console.log('  (a new browser context each time / one tab navigated again)');
for (const [n] of pages) {
    const m = median(times[n]), w = median(warm[n]);
    console.log(`  ${n.padEnd(11)} ${m.toFixed(1).padStart(6)} ms  ${(m / bare).toFixed(2)}x` +
        `   ${w.toFixed(1).padStart(6)} ms  ${(w / bareWarm).toFixed(2)}x`);
}

// The same over a simulated link of 10 Mbit/s each way and 20 ms (Chromium's network
// emulation, each request paying the latency): a fresh context each, median of 5.
const slow = { offline: false, latency: 20, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8 };
console.log('\nThe same over a simulated 10 Mbit/s, 20 ms link, median of 5, limit 1000 ms:');
for (const [n, file] of [['bare page', 'bench-bare.html'], ...programs.map((p) => [p, `${p}.html`])]) {
    const got = [];
    for (let i = 0; i < 5; i++) {
        const context = await h.newContext(browser);
        const open = await reporting(context);
        const page = await context.newPage();
        await page.addInitScript(firstFrame);
        const cdp = await context.newCDPSession(page);
        await cdp.send('Network.enable');
        await cdp.send('Network.emulateNetworkConditions', slow);
        got.push(await open(page, server.url + file));
        await context.close();
    }
    const m = [...got].sort((a, b) => a - b)[2];
    console.log(`  ${n.padEnd(11)} ${m.toFixed(1).padStart(6)} ms`);
}

// ---- 2b. what each page loads, and its layout shift
const shifts = () => {
    window.layoutShift = 0;
    new PerformanceObserver((list) => {
        for (const e of list.getEntries())
            if (!e.hadRecentInput) window.layoutShift += e.value;
    }).observe({ type: 'layout-shift', buffered: true });
};
console.log('\nWhat each page loads (every file it fetches), KiB: as stored / as sent by serve.py / gzip -9; ' +
    'layout shift (CLS) of the load, the worst of 5; limits 150 KiB sent, CLS 0:');
for (const name of ['bench-bare', ...programs]) {
    let files = null, sent = 0, worstShift = 0;
    for (let i = 0; i < 5; i++) {
        const context = await h.newContext(browser);
        const page = await context.newPage();
        const fetched = new Set(), sizes = [];
        page.on('requestfinished', (r) => {
            const u = new URL(r.url());
            if (u.origin !== new URL(server.url).origin) return;
            fetched.add(decodeURIComponent(u.pathname).slice(1) || 'index.html');
            sizes.push(r.sizes().then((z) => z.responseBodySize + z.responseHeadersSize));
        });
        await page.addInitScript(firstFrame);
        await page.addInitScript(shifts);
        await page.goto(server.url + `${name}.html`);
        await page.waitForFunction(() => window.firstFrame !== undefined, null, { timeout: 20000 });
        await page.waitForTimeout(1000); // the fonts and anything late
        worstShift = Math.max(worstShift, await page.evaluate(() => window.layoutShift));
        if (!files) {
            files = [...fetched].sort();
            sent = (await Promise.all(sizes)).reduce((a, b) => a + b, 0);
        }
        await context.close();
    }
    const paths = files.map((f) => path.join(site, f)).filter(existsSync);
    const sum = (f) => paths.reduce((a, p) => a + f(p), 0);
    const raw = sum((p) => readFileSync(p).length), g = sum(gz);
    console.log(`  ${name.padEnd(11)} ${kb(raw).padStart(7)} / ${kb(sent).padStart(6)} / ${kb(g).padStart(6)} KiB` +
        `  CLS ${worstShift.toFixed(3)}  (${files.length} files: ${files.join(' ')})`);
}

// ---- 3. CPU while a control flies
// Per kind of process of a fresh browser, from /proc/<pid>/stat (user + system time, in
// USER_HZ ticks of 1/100 s): the renderer (the page), the GPU process (here the compositor
// that puts the frames together in software) and the browser. Beside it the page's main
// thread from CDP's Performance metrics: all its tasks, and in them the script (JavaScript
// and wasm) and the style and layout, the part the page's own code decides. Scenes taken in
// turn, ROUNDS times each, and the median of each figure.
await browser.close();
const ROUNDS = 3, SECONDS = 5;
function cpuByType() {
    const info = new Map();
    for (const pid of readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
        try {
            const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
            const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
            info.set(pid, { parent: f[1], cpu: (Number(f[11]) + Number(f[12])) / 100,
                type: (readFileSync(`/proc/${pid}/cmdline`, 'utf8').match(/--type=([a-z-]+)/) || [, 'browser'])[1] });
        } catch { /* gone */ }
    }
    const ours = (pid) => {
        for (let p = info.get(pid)?.parent; p && p !== '0'; p = info.get(p)?.parent) if (p === String(process.pid)) return true;
        return false;
    };
    return new Map([...info].filter(([pid]) => ours(pid)));
}
// Pictures drawn on the page's canvas (the moving control's, the bare page's disc): once a tick.
const countDraws = () => {
    window.draws = 0;
    const proto = CanvasRenderingContext2D.prototype;
    for (const m of ['drawImage', 'arc']) {
        const original = proto[m];
        proto[m] = function (...args) { window.draws++; return original.apply(this, args); };
    }
};
const metrics = async (cdp) => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
async function measure(page, seconds) {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Performance.enable');
    const m0 = await metrics(cdp), d0 = await page.evaluate(() => window.draws);
    const t0 = cpuByType(), w0 = performance.now();
    await page.waitForTimeout(seconds * 1000);
    const t1 = cpuByType(), wall = (performance.now() - w0) / 1000;
    const m1 = await metrics(cdp), d1 = await page.evaluate(() => window.draws);
    await cdp.detach();
    const r = { renderer: 0, 'gpu-process': 0, browser: 0, other: 0 };
    for (const [pid, v] of t1)
        if (t0.has(pid)) r[v.type in r ? v.type : 'other'] += (v.cpu - t0.get(pid).cpu) / wall;
    const per = (k) => (m1[k] - m0[k]) / wall;
    return { ...r, all: r.renderer + r['gpu-process'] + r.browser + r.other, task: per('TaskDuration'),
        script: per('ScriptDuration'), styleLayout: per('RecalcStyleDuration') + per('LayoutDuration'),
        draws: (d1 - d0) / wall };
}
// Each scene in a browser of its own, so that no other page's process is counted.
async function scenes(name, flight, args, rounds, seconds) {
    let gpu = null;
    async function inBrowser(open) {
        const b = await h.launch(args);
        gpu = gpu || (await (await b.newBrowserCDPSession()).send('SystemInfo.getInfo')).gpu.featureStatus;
        const context = await h.newContext(b);
        await context.addInitScript(countDraws);
        try {
            return await open(context);
        } finally {
            await b.close();
        }
    }
    const got = { flying: [], standing: [], bare: [], desync: [] };
    for (let i = 0; i < rounds; i++) {
        await inBrowser(async (context) => {
            const page = await h.openProgram(context, server.url, name, { testclock: null });
            await page.waitForTimeout(1000);
            got.standing.push(await measure(page, seconds));
        });
        await inBrowser(async (context) => {
            const page = await h.openProgram(context, server.url, name, { testclock: null });
            await play(page, flight.steps);
            await page.waitForTimeout(1000);
            got.flying.push(await measure(page, seconds));
        });
        for (const [list, query] of [[got.bare, 'animate'], [got.desync, 'animate&desync']])
            await inBrowser(async (context) => {
                const bare = await context.newPage();
                await bare.goto(server.url + 'bench-bare.html?' + query);
                await bare.waitForTimeout(1000);
                list.push(await measure(bare, seconds));
            });
    }
    const med = (list) => Object.fromEntries(Object.keys(list[0]).map((k) => {
        const s = list.map((x) => x[k]).sort((p, q) => p - q);
        return [k, s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2];
    }));
    return { gpu, flying: med(got.flying), standing: med(got.standing), bare: med(got.bare),
        desync: med(got.desync) };
}
const pc = (v) => `${(100 * v).toFixed(1)} %`.padStart(7);
function table(title, name, flight, r) {
    console.log(`\n${title}`);
    console.log(`  (GPU features: 2D canvas ${r.gpu['2d_canvas']}, compositing ${r.gpu.gpu_compositing})`);
    console.log('                                  renderer    GPU  browser  together |  page\'s main thread: tasks  script  style+layout  pictures/s');
    const less = Object.fromEntries(Object.keys(r.flying).map((k) => [k, r.flying[k] - r.bare[k]]));
    for (const [label, v] of [[`${name}, ${flight.flying}`, r.flying], [`${name}, ${flight.standing}`, r.standing],
        ['bare page, a disc every 25 ms', r.bare], [`${flight.flying} less the bare page`, less],
        ['bare page, desynchronized', r.desync]])
        console.log(`  ${label.padEnd(30)} ${pc(v.renderer)} ${pc(v['gpu-process'])} ${pc(v.browser)}  ${pc(v.all)}  | ` +
            `${' '.repeat(20)}${pc(v.task)} ${pc(v.script)}   ${pc(v.styleLayout)}   ${v.draws.toFixed(0).padStart(9)}`);
}
for (const [name, flight] of declaring('flight')) {
    table(`CPU, share of one core, median of ${ROUNDS} runs of ${SECONDS} s each (headless Chromium, no GPU: software compositing):`,
        name, flight, await scenes(name, flight, [], ROUNDS, SECONDS));
    if (process.argv.includes('--angle'))
        table('The same with a GPU in software (--use-gl=angle --use-angle=swiftshader), one run:', name, flight,
            await scenes(name, flight, ['--enable-gpu', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'], 1, SECONDS));
    // The desktop window beside it, in the same run: the program and the X server that draws
    // what it sends, the same throw made with X's pointer.
    const [drag, ...rest] = flight.steps;
    const desktop = drag[0] === 'drag' && !rest.length
        ? spawnSync(path.join(here, 'desktop_cpu.sh'), [String(2 * SECONDS), name, ...drag.slice(1).map(String)], { encoding: 'utf8' })
        : { status: 1, stdout: '', stderr: 'desktop_cpu.sh throws with one drag' };
    const [prog, xserver, ticks] = desktop.stdout.trim().split(/\s+/).map(Number);
    if (desktop.status === 0 && Number.isFinite(prog))
        console.log(`  desktop window under Xvfb, ${flight.flying}, ${2 * SECONDS} s: the program ${pc(prog).trim()}, ` +
            `the X server ${pc(xserver).trim()}, together ${pc(prog + xserver).trim()} (${ticks} ticks)`);
    else
        console.log(`  desktop window: not measured (${(desktop.stderr || '').trim().split('\n').pop()})`);
}
server.close();
