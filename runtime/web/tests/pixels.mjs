// The web side of the comparison with the desktop window: each program's #form at pixel
// ratio 1 in the states desktop/web_compare.cpp renders offscreen (the same events, the same
// test clock), written as <dir>/<program>-<state>.png; then that tool's comparison.
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import * as h from './harness.mjs';

const fill = (control, text) => (page) => page.fill(`input[data-control="${control}"]`, text);
const click = (control) => (page) => page.click(`#form [data-control="${control}"]`);
const advance = (ms) => (page) => h.advance(page, ms);

// program -> state -> the events after the page opens.
export const states = {
    carcrash: { start: [] },
    brickfall: { start: [], used: [fill('tbPocet', '6'), click('cbZobraz')] },
    bounceball: { start: [] },
    Micek: { start: [] },
    lapwatch: { start: [], used: [click('cbStop'), advance(3500)], english: [advance(1000)] },
    greeter: { start: [], used: [click('obNoc'), click('obStudentka'), fill('tbJmeno', 'Eva'), click('cbPozdrav')] },
    Tabulka: {
        start: [], used: [fill('tbJmeno', 'Eva'), fill('tbBodu', '42'), click('cbVlozit')],
        blank: [fill('tbBodu', '5'), click('cbVlozit')],
    },
};

// The states not shown in Czech at the test clock's start: the page's locale and clock.
const setting = {
    'lapwatch-english': { locale: 'en-US', testclock: Date.UTC(2026, 11, 22, 10, 45, 6) },
};

// Shoots one state; `alter(page)`, if given, changes the page before the shot (a test's
// deliberate fault).
export async function shoot(context, url, dir, program, state, alter = null) {
    const set = setting[`${program}-${state}`];
    const own = set && await h.newContext(context.browser(), { locale: set.locale });
    const page = await h.openProgram(own || context, url, program, set ? { testclock: set.testclock } : {});
    for (const step of states[program][state]) await step(page);
    if (alter) await alter(page);
    // Nothing the desktop image has no counterpart of: no pointer over a control, no focus
    // (the caret), no corner handle.
    await page.mouse.move(0, 0);
    await page.evaluate(() => {
        document.activeElement?.blur();
        document.getElementById('resize')?.style.setProperty('display', 'none');
    });
    await h.settle(page);
    const file = path.join(dir, `${program}-${state}.png`);
    // The client area where Chromium paints it: a centred window may stand at half a pixel,
    // which painting rounds to the nearest whole one (an element shot would take one more).
    const box = await page.locator('#form').boundingBox();
    const clip = Object.fromEntries(Object.entries(box).map(([k, v]) => [k, Math.round(v)]));
    await page.screenshot({ path: file, clip });
    await page.close();
    await own?.close();
    return file;
}

export async function shootAll(context, url, dir) {
    for (const [program, list] of Object.entries(states))
        for (const state of Object.keys(list)) await shoot(context, url, dir, program, state);
}

// The desktop tool over the shots (all, or those named "program-state"): its table, and its
// report (one entry per state).
export function compare(tool, webDir, outDir, only = []) {
    const run = spawnSync(tool, [webDir, outDir, ...only], { encoding: 'utf8' });
    if (run.status !== 0) throw new Error(`${tool}: ${run.stderr || run.stdout}`);
    return { table: run.stdout, report: JSON.parse(readFileSync(path.join(outDir, 'report.json'), 'utf8')) };
}
