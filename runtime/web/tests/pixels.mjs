// The web side of the comparison with the desktop window: each program's #form at pixel
// ratio 1 in the states its use.json declares and desktop/web_compare.cpp renders offscreen
// (the same events, the same test clock), written as <dir>/<program>-<state>.png; then that
// tool's comparison.
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import * as h from './harness.mjs';
import { states, play } from './uses.mjs';

// program -> state -> its steps, locale, clock and limits, from each program's use.json.
export { states };

// Shoots one state; `alter(page)`, if given, changes the page before the shot (a test's
// deliberate fault).
export async function shoot(context, url, dir, program, state, alter = null) {
    const set = states[program][state];
    const own = set.locale && await h.newContext(context.browser(), { locale: set.locale });
    const page = await h.openProgram(own || context, url, program, set.testclock ? { testclock: set.testclock } : {});
    await play(page, set.steps);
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
