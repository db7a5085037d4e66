// Tabulka's page: one strong path with real pointer and key events, read back from what the
// page shows (the canvas's pixels and the DOM).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import * as h from '../../runtime/web/tests/harness.mjs';
import { programAt } from '../../runtime/web/tests/uses.mjs';

const site = h.useSite();
const program = programAt(import.meta.url);

test(`${program}: entries typed with the keyboard are ranked into the top three`, async () => {
    const page = await h.openProgram(site.context, site.server.url, program);
    assert.equal(await page.title(), 'Tabulka');
    for (const place of ['lbMisto1', 'lbMisto2', 'lbMisto3']) assert.equal(await h.spoken(page, place), 'nikdo');
    // The focus starts in the name box; Tab goes to the points, then to the button; Enter presses it.
    for (const [name, points] of [['Ana', '10'], ['Bob', '30'], ['Cyril', '20'], ['Dana', '5']]) {
        await page.keyboard.type(name);
        await page.keyboard.press('Tab');
        await page.keyboard.type(points);
        await page.keyboard.press('Tab');
        await page.keyboard.press('Enter');
        await h.settle(page);
        assert.equal(await page.inputValue('input[data-control="tbJmeno"]'), '');
        assert.equal(await page.inputValue('input[data-control="tbBodu"]'), '');
        await page.click('input[data-control="tbJmeno"]');
    }
    assert.equal(await h.spoken(page, 'lbMisto1'), 'Bob - 30');
    assert.equal(await h.spoken(page, 'lbMisto2'), 'Cyril - 20');
    assert.equal(await h.spoken(page, 'lbMisto3'), 'Ana - 10');
    await h.assertClean(page, site.server.url);
    await page.close();
});

test(`${program}: an entry with no name is drawn with its leading blank`, async () => {
    // " - 5" and "- - 5" in the first place: the one dash starts a blank further in.
    const dashAt = async (name) => {
        const page = await h.openProgram(site.context, site.server.url, program);
        await page.fill('input[data-control="tbJmeno"]', name);
        await page.fill('input[data-control="tbBodu"]', '5');
        await page.click('button[data-control="cbVlozit"]');
        await h.settle(page);
        // Its element carries the caption as it is, too.
        assert.equal(await h.spoken(page, 'lbMisto1'), `${name} - 5`);
        const line = await h.firstLine(page, [136, 48, 145, 25]); // lbMisto1
        await page.close();
        return line.left;
    };
    const blank = await dashAt(''), flush = await dashAt('-');
    assert.ok(blank - flush >= 4, `" - 5" starts ${blank} pixels in, "- - 5" ${flush}`);
});
