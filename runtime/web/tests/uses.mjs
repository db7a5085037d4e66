// Each program's typical use, declared once in its own directory (use.json; desktop/use.h
// says what a step is) and read here as every desktop harness reads it: the programs of
// programs.list, and the steps played on a page with real pointer and key events.
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import * as h from './harness.mjs';

// [{ name, dir, use }] in the order of programs.list.
export const programs = readFileSync(path.join(h.root, 'programs.list'), 'utf8').split('\n')
    .filter((l) => l.trim() && !l.trim().startsWith('#'))
    .map((l) => {
        const [name, dir] = l.trim().split(/\s+/);
        const file = path.join(h.root, dir, 'use.json');
        let use;
        try {
            use = JSON.parse(readFileSync(file, 'utf8'));
        } catch (e) {
            throw new Error(`${file}: every program declares its typical use there (${e.message})`);
        }
        return { name, dir, file, use };
    });

export const useOf = (name) => programs.find((p) => p.name === name)?.use;
export const directoryOf = (name) => programs.find((p) => p.name === name)?.dir;

// A program's heard moments, each with the steps it plays: the typical use's next ones
// ("use": n) or its own.
export function heardOf(name) {
    const use = useOf(name);
    let taken = 0;
    return (use.heard ?? []).map((moment) => {
        const steps = 'use' in moment ? use.use.slice(taken, taken + moment.use) : moment.steps ?? [];
        taken += moment.use ?? 0;
        return { ...moment, steps };
    });
}

// The program whose directory holds this module (import.meta.url of a program's own test).
export function programAt(url) {
    const dir = path.relative(h.root, path.dirname(fileURLToPath(url)));
    const p = programs.find((q) => dir === q.dir || dir.startsWith(`${q.dir}/`));
    if (!p) throw new Error(`${dir} is no program's directory in programs.list`);
    return p.name;
}

// The states compared with the desktop window: program -> state -> { steps, locale, testclock,
// limit, largestRegion }. "used" is the typical use.
export const states = Object.fromEntries(programs.map(({ name, use }) => [name,
    Object.fromEntries(Object.entries(use.compare ?? {}).map(([state, s]) => [state, {
        steps: state === 'start' ? [] : state === 'used' ? use.use : s.steps ?? [],
        locale: s.locale === 'en' ? 'en-US' : undefined,
        testclock: s.clock && Date.UTC(...clockParts(s.clock)),
        limit: s.limit,
        largestRegion: s.largestRegion,
    }]))]));

function clockParts(text) {
    const m = text.match(/^(\d{4})-(\d\d)-(\d\d) (\d\d):(\d\d):(\d\d)$/);
    if (!m) throw new Error(`a clock is "yyyy-mm-dd hh:mm:ss": ${text}`);
    const [y, mo, d, hh, mm, ss] = m.slice(1).map(Number);
    return [y, mo - 1, d, hh, mm, ss];
}

const selector = (control, index) =>
    `#form [data-control="${control}"]${index === undefined ? '' : `[data-index="${index}"]`}`;

// The centre of a control's element, in page coordinates.
async function centre(page, control, index) {
    const box = await page.locator(selector(control, index)).first().boundingBox();
    if (!box) throw new Error(`no ${control}${index === undefined ? '' : `(${index})`} shown on the page`);
    return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

// Plays the steps on the page, with the pointer and the keyboard; the test clock for time.
// Beside the use's steps, a program's heard moments (use.json's "heard") take ["key", key...]
// and ["action", control, (index,) name].
export async function play(page, steps) {
    for (const [verb, ...args] of steps) {
        switch (verb) {
        case 'click':
        case 'select': {
            const p = await centre(page, args[0], args[1]);
            await page.mouse.click(p.x, p.y);
            break;
        }
        case 'type': {
            const p = await centre(page, args[0]);
            await page.mouse.click(p.x, p.y);
            await page.keyboard.press('Control+A');
            await page.keyboard.press('Delete');
            await page.keyboard.type(args[1]);
            break;
        }
        case 'clickAt': {
            const p = await h.formPoint(page, args[0], args[1]);
            await page.mouse.click(p.x, p.y);
            break;
        }
        case 'drag': {
            const a = await h.formPoint(page, args[0], args[1]), z = await h.formPoint(page, args[2], args[3]);
            await page.mouse.move(a.x, a.y);
            await page.mouse.down();
            await page.mouse.move(z.x, z.y, { steps: 4 });
            await page.mouse.up();
            break;
        }
        case 'press':
        case 'move':
        case 'release': {
            await h.mouseAt(page, args[0], args[1]);
            if (verb === 'press') await page.mouse.down();
            if (verb === 'release') await page.mouse.up();
            break;
        }
        case 'advance':
            await h.advance(page, args[0]);
            break;
        case 'key':
            for (const key of args) await page.keyboard.press(key.replace(/^ctrl\+/, 'Control+'));
            break;
        case 'action': {
            // A screen reader's action: the unseen button of that name inside the control's
            // element where the page gives the control its actions, else the element's own
            // press or focus.
            const [control, ...rest] = args, name = rest.pop();
            const element = page.locator(selector(control, rest[0])).first();
            const button = element.locator('button', { hasText: name });
            if (await button.count()) await button.first().evaluate((b) => b.click());
            else if (name === 'SetFocus') await element.evaluate((e) => e.focus());
            else await element.evaluate((e) => e.click());
            break;
        }
        default:
            throw new Error(`an unknown step: ${verb}`);
        }
        await h.settle(page);
    }
}
