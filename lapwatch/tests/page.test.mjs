// lapwatch's page: one strong path with real pointer and key events, read back from what the
// page shows (the canvas's pixels and the DOM).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import * as h from '../../runtime/web/tests/harness.mjs';
import { programAt } from '../../runtime/web/tests/uses.mjs';

const site = h.useSite();
const program = programAt(import.meta.url);

test(`${program}: counts ticks while running, split freezes the count, the clock shows the date while pressed`, async () => {
    const page = await h.openProgram(site.context, site.server.url, program);
    const count = () => h.spoken(page, 'lbPocet');
    const countPixels = async () => {
        const b = await page.locator('#form [data-control="lbPocet"]').first().boundingBox();
        const f = await page.locator('#form').boundingBox();
        return (await h.canvas(page, [b.x - f.x, b.y - f.y, b.width, b.height])).box(h.is(0, 0, 0));
    };
    assert.match(await h.spoken(page, 'lbCas'), /^0?9:05:07$/);
    assert.equal(await count(), '00:00:00');

    await page.click('button[data-control="cbStop"]');
    assert.equal(await page.textContent('button[data-control="cbStop"]'), 'Stop');
    assert.equal(await page.textContent('button[data-control="cbStart"]'), 'Mezičas');
    await h.advance(page, 3000);
    assert.equal(await count(), '00:00:03');
    assert.match(await h.spoken(page, 'lbCas'), /^0?9:05:10$/);
    const three = await countPixels();
    assert.ok(three, 'the count is drawn');

    // Split: the display stands while the count goes on; the split button's caption blinks.
    await page.click('button[data-control="cbStart"]');
    await h.advance(page, 1000);
    assert.equal(await page.textContent('button[data-control="cbStart"]'), '');
    await h.advance(page, 1000);
    assert.equal(await page.textContent('button[data-control="cbStart"]'), 'Mezičas');
    assert.equal(await count(), '00:00:03');
    assert.deepEqual(await countPixels(), three);
    await page.click('button[data-control="cbStop"]');
    assert.equal(await count(), '00:00:05');
    assert.equal(await page.textContent('button[data-control="cbStop"]'), 'Start');
    await h.advance(page, 2000);
    assert.equal(await count(), '00:00:05', 'stopped: no more counting');

    // The clock shows today's date while a button is held on it.
    const clock = await page.locator('#form [data-control="lbCas"]').first().boundingBox();
    await page.mouse.move(clock.x + clock.width / 2, clock.y + clock.height / 2);
    await page.mouse.down();
    assert.match(await h.spoken(page, 'lbCas'), /^22\. ?12\. ?2026$/);
    await h.advance(page, 1000);
    assert.match(await h.spoken(page, 'lbCas'), /^22\. ?12\. ?2026$/);
    await page.mouse.up();
    assert.match(await h.spoken(page, 'lbCas'), /^0?9:05:15$/);
    await h.assertClean(page, site.server.url);
    await page.close();
});

test(`${program}: the clock's actions are buttons that show the date and the time again`, async () => {
    const page = await h.openProgram(site.context, site.server.url, program);
    const action = (name) => page.locator('#form [data-control="lbCas"] button', { hasText: name });
    for (const name of ['Ukázat datum', 'Ukázat čas']) {
        const ax = await h.axOf(page, `#form [data-control="lbCas"] button:nth-of-type(${name === 'Ukázat datum' ? 1 : 2})`);
        assert.equal(ax.role, 'button', name);
        assert.equal(ax.name, name);
    }
    // A screen reader presses a button as a click on its element.
    await action('Ukázat datum').evaluate((b) => b.click());
    await h.settle(page);
    assert.match(await h.spoken(page, 'lbCas'), /^22\. ?12\. ?2026$/);
    await h.advance(page, 2000);
    assert.match(await h.spoken(page, 'lbCas'), /^22\. ?12\. ?2026$/, 'the date stays until the time is asked for');
    await action('Ukázat čas').evaluate((b) => b.click());
    await h.settle(page);
    assert.match(await h.spoken(page, 'lbCas'), /^0?9:05:09$/);
    // Out of the Tab order: the keyboard's path through the form is as it was.
    assert.deepEqual(await action('Ukázat datum').evaluate((b) => b.tabIndex), -1);
    await h.assertClean(page, site.server.url);
    await page.close();
});

test(`${program}: the layout's fonts are drawn with the runtime's faces, Liberation Sans from the site`, async () => {
    // The site's Liberation Sans is "Formy Sans" (renamed, as its licence asks).
    const faces = Object.fromEntries(h.runtimeTable('fonts.inc').map(([face, ...drawn]) =>
        [face, drawn.map((f) => `"${f === 'Liberation Sans' ? 'Formy Sans' : f}"`).concat('sans-serif').join(', ')]));
    const context = await h.newContext(site.browser);
    // Every font the canvas draws text with.
    await context.addInitScript(() => {
        window.textFonts = new Set();
        const fill = CanvasRenderingContext2D.prototype.fillText;
        CanvasRenderingContext2D.prototype.fillText = function (...a) {
            window.textFonts.add(this.font);
            return fill.apply(this, a);
        };
    });
    // The labels are in Arial, the buttons in MS Sans Serif.
    const page = await h.openProgram(context, site.server.url, program, { testclock: null });
    const button = await page.$eval('button[data-control="cbStart"]', (e) => e.style.fontFamily);
    assert.equal(button, faces['MS Sans Serif']);
    const drawn = await page.evaluate(() => [...window.textFonts]);
    assert.ok(drawn.length > 0, 'the labels are drawn');
    for (const font of drawn)
        assert.ok(font.endsWith(`px ${faces.Arial}`), font);
    const widths = await page.evaluate(async (fonts) => {
        const c = document.createElement('canvas').getContext('2d');
        const out = [];
        for (const f of fonts) {
            c.font = f;
            await document.fonts.load(c.font);
            out.push(c.measureText('Mezičas 00:00:00').width);
        }
        return out;
    }, ['40px "Formy Sans"', `40px ${faces.Arial}`, '40px serif']);
    assert.equal(widths[1], widths[0], 'the first face is the site\'s');
    assert.notEqual(widths[2], widths[0], 'the probe tells faces apart');
    assert.equal(Math.round(widths[0]), 314, 'Liberation Sans\'s widths, Arial\'s');
    assert.ok(page.log.requests.some((u) => u.endsWith('/fonts/FormySans-Regular-latin.woff2')));
    await h.assertClean(page, site.server.url);
    await context.close();
});

// 2 January 2027 09:05:07 in a pattern of the table: a day and month below ten show whether
// the pattern pads them.
function shown(pattern) {
    const f = { yyyy: '2027', dd: '02', d: '2', MM: '01', M: '1', HH: '09', H: '9', hh: '09', h: '9',
        mm: '05', ss: '07', AP: 'AM' };
    return pattern.replace(/yyyy|dd|d|MM|M|HH|H|hh|h|mm|ss|AP/g, (t) => f[t]);
}

test(`${program}: the clock shows the runtime's time and date for the browser's language, as the desktop does`, async () => {
    const table = h.runtimeTable('locales.inc');
    assert.ok(table.some(([tag]) => tag === 'cs'));
    for (const [tag, , time, date] of table) {
        const context = await h.newContext(site.browser, { locale: tag });
        const page = await h.openProgram(context, site.server.url, program,
            { testclock: Date.UTC(2027, 0, 2, 9, 5, 7) });
        assert.equal(await h.spoken(page, 'lbCas'), shown(time), tag);
        const clock = await page.locator('#form [data-control="lbCas"]').first().boundingBox();
        await page.mouse.move(clock.x + clock.width / 2, clock.y + clock.height / 2);
        await page.mouse.down();
        assert.equal(await h.spoken(page, 'lbCas'), shown(date), tag);
        await page.mouse.up();
        await h.assertClean(page, site.server.url);
        await context.close();
    }
});

test(`${program}: for a language the runtime's table lacks, the clock shows the browser's own time and date`, async () => {
    const tag = 'pl-PL';
    assert.ok(!h.runtimeTable('locales.inc').some(([t]) => t === tag || t === tag.split('-')[0]));
    const context = await h.newContext(site.browser, { locale: tag });
    const page = await h.openProgram(context, site.server.url, program,
        { testclock: Date.UTC(2027, 0, 2, 9, 5, 7) });
    const intl = await page.evaluate((tag) => {
        const at = new Date(Date.UTC(2027, 0, 2, 9, 5, 7));
        const f = (o) => new Intl.DateTimeFormat(tag, { ...o, timeZone: 'UTC' }).format(at);
        return { time: f({ hour: 'numeric', minute: '2-digit', second: '2-digit' }),
            date: f({ year: 'numeric', month: 'numeric', day: 'numeric' }) };
    }, tag);
    assert.equal(await h.spoken(page, 'lbCas'), intl.time);
    const clock = await page.locator('#form [data-control="lbCas"]').first().boundingBox();
    await page.mouse.move(clock.x + clock.width / 2, clock.y + clock.height / 2);
    await page.mouse.down();
    assert.equal(await h.spoken(page, 'lbCas'), intl.date);
    await page.mouse.up();
    await h.assertClean(page, site.server.url);
    await context.close();
});
