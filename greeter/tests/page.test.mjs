// greeter's page: one strong path with real pointer and key events, read back from what the
// page shows (the canvas's pixels and the DOM).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import * as h from '../../runtime/web/tests/harness.mjs';
import { programAt } from '../../runtime/web/tests/uses.mjs';

const site = h.useSite();
const program = programAt(import.meta.url);

test(`${program}: a name, night and female student give the greeting in place of the inputs`, async () => {
    const page = await h.openProgram(site.context, site.server.url, program);
    assert.equal(await page.title(), 'Slozity pozdrav');
    assert.equal(await page.textContent('#caption'), 'Slozity pozdrav');
    await page.click('input[data-control="tbJmeno"]');
    await page.keyboard.type('Eva');
    await page.click('label[data-control="obNoc"]');
    await page.click('label[data-control="obStudentka"]');
    assert.equal(await page.isChecked('label[data-control="obDen"] input'), false);
    const before = await greetingInk(page);
    await page.click('button[data-control="cbPozdrav"]');
    await h.settle(page);

    for (const hidden of ['tbJmeno', 'fmCas', 'fmKdo', 'cbPozdrav'])
        assert.equal(await page.locator(`#form [data-control="${hidden}"]`).first().isVisible(), false, hidden);
    assert.equal(await page.isVisible('button[data-control="cbKonec"]'), true);
    assert.equal(await h.spoken(page, 'lbPozdrav'), 'Preji dobrou noc studentce jmenem Eva');
    const ink = await greetingInk(page);
    assert.ok(ink && !before, 'the greeting is drawn where the inputs were');
    await h.assertClean(page, site.server.url);
    await page.close();
});

// The dark pixels of the greeting label's middle, right of "Tvoje jmeno?": before the greeting
// only the frames and the text box stand there, and they are DOM elements, not canvas.
async function greetingInk(page) {
    return (await h.canvas(page, [90, 32, 247, 105])).box((p) => p[0] < 80 && p[1] < 80 && p[2] < 80);
}

test(`${program}: a name of any length leaves the greeting's own words legible`, async () => {
    const greetingFor = async (name) => {
        const page = await h.openProgram(site.context, site.server.url, program);
        await page.fill('input[data-control="tbJmeno"]', name);
        await page.click('button[data-control="cbPozdrav"]');
        await h.settle(page);
        assert.equal(await h.spoken(page, 'lbPozdrav'), `Preji dobry den studentu jmenem ${name}`);
        const line = await h.firstLine(page, [16, 32, 321, 105]); // lbPozdrav
        await page.close();
        return line;
    };
    const laidOut = await greetingFor('Eva');
    assert.ok(laidOut.height > 20, `the greeting's first line is ${laidOut.height} pixels high`);
    for (const length of [100, 2000]) {
        for (const name of ['Maximilian '.repeat(200).slice(0, length), 'W'.repeat(length)]) {
            // Shrunk to no less than about two thirds, the words reaching across the label.
            const line = await greetingFor(name);
            const what = `${length} letters (${name.slice(0, 3)}...): ${JSON.stringify(line)}`;
            assert.ok(line.height >= laidOut.height * 0.6 && line.height <= laidOut.height, what);
            assert.ok(line.width >= laidOut.width * 0.9, what);
        }
    }
});

test(`${program}: each option sits inside its group, and the arrow keys move within the group`, async () => {
    const page = await h.openProgram(site.context, site.server.url, program);
    for (const [option, group] of [['obDen', 'Jaky je cas?'], ['obNoc', 'Jaky je cas?'],
        ['obStudent', 'Kdo jsi?'], ['obStudentka', 'Kdo jsi?']]) {
        const ax = await h.axOf(page, `label[data-control="${option}"] input`);
        assert.equal(ax.role, 'radio', option);
        assert.ok(ax.ancestors.some((a) => a.role === 'group' && a.name === group),
            `${option} in the group ${group}: ${JSON.stringify(ax.ancestors)}`);
    }
    const checked = async () => Object.fromEntries(await Promise.all(
        ['obDen', 'obNoc', 'obStudent', 'obStudentka'].map(async (o) =>
            [o, await page.isChecked(`label[data-control="${o}"] input`)])));
    const start = await checked();
    await page.focus('label[data-control="obDen"] input');
    await page.keyboard.press('ArrowDown');
    await h.settle(page);
    assert.deepEqual(await checked(), { ...start, obDen: false, obNoc: true });
    await page.keyboard.press('ArrowDown'); // past the group's last: back to its first
    await h.settle(page);
    assert.deepEqual(await checked(), { ...start, obDen: true, obNoc: false });
    await page.close();
});

test(`${program}: the error box of style 16 has its icon and its title`, async () => {
    const page = await h.openProgram(site.context, site.server.url, program);
    await page.click('button[data-control="cbPozdrav"]');
    await page.waitForSelector('dialog#msgbox[open]');
    assert.deepEqual(await h.dialogState(page), { caption: 'Chyba', text: 'Nebylo zadano zadne jmeno!', ok: 'OK',
        icon: true, modal: true });
    await page.click('dialog#msgbox button.ok');
    assert.equal(await h.dialogState(page), false);
    assert.equal(await page.isVisible('button[data-control="cbPozdrav"]'), true);
    assert.equal(await page.isVisible('button[data-control="cbKonec"]'), false);
    await page.close();
});

test(`${program}: End leaves the ended page, which takes no input and links to the index`, async () => {
    const page = await h.openProgram(site.context, site.server.url, program);
    await page.fill('input[data-control="tbJmeno"]', 'Eva');
    await page.click('button[data-control="cbPozdrav"]');
    await page.click('button[data-control="cbKonec"]');
    assert.deepEqual(await h.ended(page), h.endedPage);
    // An ended program's timers and keys are gone with it.
    await page.keyboard.press('Enter');
    await page.evaluate(() => window.formsTest?.advance(1000));
    assert.deepEqual(await h.ended(page), h.endedPage);
    await page.click('#ended a');
    await page.waitForSelector('#programs');
    await page.close();
});
