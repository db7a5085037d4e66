// What a screen reader hears as each program's result appears on its page: the live region's
// text in Chromium's own accessibility tree (CDP), after the same uses as on the desktop, with
// real pointer and key events. The texts are the forms' own, as the desktop announces them.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import * as h from './harness.mjs';

const site = h.useSite();

// The page's live regions, as the browser exposes them: each with its politeness and text.
async function liveRegions(page) {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Accessibility.enable');
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    const byId = new Map(nodes.map((n) => [n.nodeId, n]));
    const text = (n) => (n.role?.value === 'StaticText' ? n.name?.value ?? '' :
        (n.childIds ?? []).map((id) => byId.get(id)).filter(Boolean).map(text).join(''));
    const live = nodes.filter((n) => !n.ignored && n.role?.value === 'status').map((n) => ({
        live: n.properties?.find((p) => p.name === 'live')?.value?.value,
        text: text(n),
    }));
    await cdp.detach();
    return live;
}

async function heard(page) {
    await h.settle(page);
    const regions = await liveRegions(page);
    assert.equal(regions.length, 1, 'one live region');
    assert.equal(regions[0].live, 'polite');
    return regions[0].text;
}

async function typeInto(page, control, text) {
    await page.click(`input[data-control="${control}"]`);
    await page.keyboard.type(text);
}

test('greeter: the greeting is heard as it appears', async () => {
    const page = await h.openProgram(site.context, site.server.url, 'greeter');
    assert.equal(await heard(page), '', 'nothing before a result');
    await typeInto(page, 'tbJmeno', 'Eva');
    await page.click('button[data-control="cbPozdrav"]');
    assert.equal(await heard(page), await h.spoken(page, 'lbPozdrav'));
    assert.match(await heard(page), /Eva/);
    await page.close();
});

test('Tabulka: each entry is heard with its place', async () => {
    const page = await h.openProgram(site.context, site.server.url, 'Tabulka');
    for (const [name, points, said] of [['Eva', '50', 'Eva - 50 na 1. místě.'],
        ['Jan', '20', 'Jan - 20 na 2. místě.'], ['Ota', '5', 'Ota - 5 na 3. místě.'],
        ['Iva', '1', 'Na místo v tabulce to nestačí.']]) {
        await typeInto(page, 'tbJmeno', name);
        await typeInto(page, 'tbBodu', points);
        await page.click('button[data-control="cbVlozit"]');
        assert.equal(await heard(page), said);
    }
    await page.close();
});

test('brickfall: the bricks built, the brick gone and those fallen are heard', async () => {
    const page = await h.openProgram(site.context, site.server.url, 'brickfall');
    await typeInto(page, 'tbPocet', '3');
    await page.click('button[data-control="cbZobraz"]');
    assert.equal(await heard(page), 'Postaveno 6 cihel.');
    for (const [i, said] of [[5, 'Cihla 5 zmizela, žádná nespadla.'], [4, 'Cihla 4 zmizela, spadla cihla 2.']]) {
        const b = await page.locator(`#form [data-control="imCihla"][data-index="${i}"]`).boundingBox();
        await page.mouse.click(b.x + b.width / 2, b.y + b.height / 2);
        assert.equal(await heard(page), said);
    }
    await page.close();
});

test('carcrash: the crash is heard', async () => {
    const page = await h.openProgram(site.context, site.server.url, 'carcrash');
    const p = await h.formPoint(page, 300, 278);
    await page.mouse.click(p.x, p.y);
    await h.advance(page, 37 * 50);
    await page.click('button[data-control="Command1"]');
    await h.advance(page, 20 * 20);
    assert.equal(await heard(page), '', 'no crash yet');
    await h.advance(page, 30 * 20);
    assert.equal(await heard(page), 'Auta se srazila.');
    await page.close();
});

test('lapwatch: the focused button\'s new caption is heard, the running count is not', async () => {
    const page = await h.openProgram(site.context, site.server.url, 'lapwatch');
    await page.click('button[data-control="cbStop"]');
    assert.equal(await heard(page), 'Stop');
    await h.advance(page, 3000);
    assert.equal(await heard(page), 'Stop');
    await page.close();
});

// The AX node of an element, with its ancestors' roles and names (fetchRelatives).
async function axOf(page, selector) {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Accessibility.enable');
    const { root } = await cdp.send('DOM.getDocument', { depth: 0 });
    const { nodeId } = await cdp.send('DOM.querySelector', { nodeId: root.nodeId, selector });
    assert.ok(nodeId, `an element for ${selector}`);
    const { node: { backendNodeId } } = await cdp.send('DOM.describeNode', { nodeId });
    const { nodes } = await cdp.send('Accessibility.getPartialAXTree', { nodeId, fetchRelatives: true });
    await cdp.detach();
    const byId = new Map(nodes.map((n) => [n.nodeId, n]));
    const node = nodes.find((n) => n.backendDOMNodeId === backendNodeId);
    assert.ok(node, `an accessibility node for ${selector}`);
    const chain = [];
    for (let n = byId.get(node.parentId); n; n = byId.get(n.parentId))
        if (!n.ignored)
            chain.push({ role: n.role?.value, name: n.name?.value ?? '' });
    return { role: node.role?.value, name: node.name?.value ?? '', ancestors: chain };
}

test('lapwatch: the clock\'s actions are buttons that show the date and the time again', async () => {
    const page = await h.openProgram(site.context, site.server.url, 'lapwatch');
    const action = (name) => page.locator('#form [data-control="lbCas"] button', { hasText: name });
    for (const name of ['Ukázat datum', 'Ukázat čas']) {
        const ax = await axOf(page, `#form [data-control="lbCas"] button:nth-of-type(${name === 'Ukázat datum' ? 1 : 2})`);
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

test('greeter: each option sits inside its group, and the arrow keys move within the group', async () => {
    const page = await h.openProgram(site.context, site.server.url, 'greeter');
    for (const [option, group] of [['obDen', 'Jaky je cas?'], ['obNoc', 'Jaky je cas?'],
        ['obStudent', 'Kdo jsi?'], ['obStudentka', 'Kdo jsi?']]) {
        const ax = await axOf(page, `label[data-control="${option}"] input`);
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
