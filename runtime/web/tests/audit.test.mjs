// Outside auditors over the built site, with no network: Lighthouse (its mobile preset, one run
// a page) on every page, axe-core in every page as it opens and with a message box open, and
// html-validate on every page's markup as served and as the runtime has built it. Every
// page's four scores, its layout shift and what it loaded are printed.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { readFileSync, mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import lighthouse from 'lighthouse';
import { HtmlValidate } from 'html-validate';
import * as h from './harness.mjs';

const programs = readFileSync(path.join(h.root, 'programs.list'), 'utf8')
    .split('\n').filter((l) => l.trim() && !l.startsWith('#')).map((l) => l.split(/\s+/)[0]);
const pages = ['index', ...programs];
const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

// What each category reaches on every page; a lower score fails. Performance is held below
// what the pages reach (98 to 100 with other builds running) by a margin for the spread: its
// simulated throttling scales the page's own tasks, which a loaded machine stretches. In the
// other categories every audit that counts must pass, but for those known below.
const floors = { performance: 85, accessibility: 100, 'best-practices': 100, seo: 100 };
// Audits that still fail on the program pages, Lighthouse's and axe's alike, each with why;
// one that passes everywhere must leave this list.
const known = {};

const site = h.useSite();

// Chromium with a debugging port for Lighthouse, as the tests' browser: the system's, headless.
async function debuggingChromium() {
    const profile = mkdtempSync(path.join(os.tmpdir(), 'lighthouse-'));
    const args = ['--headless=new', '--remote-debugging-port=0', `--user-data-dir=${profile}`, '--disable-gpu',
        '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update',
        '--disable-sync', '--disable-default-apps', '--disable-extensions', 'about:blank'];
    if (process.getuid?.() === 0) args.unshift('--no-sandbox');
    const proc = spawn(h.findChromium(), args, { stdio: ['ignore', 'ignore', 'pipe'] });
    const port = await new Promise((resolve, reject) => {
        let err = '';
        proc.stderr.on('data', (d) => {
            err += d;
            const m = err.match(/DevTools listening on ws:\/\/[^:]+:(\d+)\//);
            if (m) resolve(Number(m[1]));
        });
        proc.on('exit', (code) => reject(new Error(`chromium exited with ${code}: ${err}`)));
    });
    const exited = new Promise((resolve) => proc.on('exit', resolve));
    return {
        port,
        async close() {
            proc.kill();
            await exited;
            rmSync(profile, { recursive: true, force: true });
        },
    };
}

const url = (name) => `${site.server.url}${name === 'index' ? '' : `${name}.html`}`;

let chrome;
before(async () => { chrome = await debuggingChromium(); });
after(async () => chrome?.close());

test('Lighthouse, mobile: every page reaches each category\'s floor', async () => {
    const rows = [], failures = [], seen = new Set();
    for (const name of pages) {
        const { lhr } = await lighthouse(url(name), { port: chrome.port, output: 'json', logLevel: 'error',
            onlyCategories: Object.keys(floors) });
        assert.equal(lhr.runtimeError, undefined, `${name}: ${JSON.stringify(lhr.runtimeError)}`);
        const scores = Object.fromEntries(Object.keys(floors).map((c) => [c, Math.round(lhr.categories[c].score * 100)]));
        // What fails in the categories held to every audit, less what is known to.
        const counted = ['accessibility', 'best-practices', 'seo'].flatMap((c) => lhr.categories[c].auditRefs)
            .filter((r) => r.weight > 0 && lhr.audits[r.id].score !== null && lhr.audits[r.id].score < 1)
            .map((r) => r.id);
        for (const id of counted) {
            if (name !== 'index' && known[id]) seen.add(id);
            else failures.push(`${name}: ${id} fails`);
        }
        const audits = Object.values(lhr.audits);
        // An audit that could not run here is told, not counted as passed.
        const errored = audits.filter((a) => a.scoreDisplayMode === 'error').map((a) => `${a.id}: ${a.errorMessage}`);
        const failing = audits.filter((a) => a.score !== null && a.score < 1 &&
            ['binary', 'numeric', 'metricSavings'].includes(a.scoreDisplayMode)).map((a) => `${a.id} ${a.score}`);
        rows.push({ name, ...scores, cls: lhr.audits['cumulative-layout-shift'].numericValue,
            kib: lhr.audits['total-byte-weight'].numericValue / 1024, failing, errored });
        if (scores.performance < floors.performance)
            failures.push(`${name}: performance ${scores.performance} < ${floors.performance} (${failing.join(', ')})`);
    }
    console.log('| page | performance | accessibility | best practices | SEO | worst CLS | KiB loaded |');
    console.log('|---|---|---|---|---|---|---|');
    for (const r of rows)
        console.log(`| ${r.name} | ${r.performance} | ${r.accessibility} | ${r['best-practices']} | ${r.seo} | ` +
            `${r.cls.toFixed(3)} | ${r.kib.toFixed(1)} |`);
    for (const r of rows) {
        if (r.failing.length) console.log(`${r.name}: below 1: ${r.failing.join(', ')}`);
        if (r.errored.length) console.log(`${r.name}: could not run headless: ${r.errored.join('; ')}`);
    }
    for (const id of Object.keys(known))
        if (!seen.has(id)) failures.push(`${id} passes now: take it off the known list`);
    assert.deepEqual(failures, []);
});

// axe's violations on the page as it stands, as "rule: target".
async function axe(page) {
    await page.evaluate(axeSource);
    const violations = await page.evaluate(async () => (await window.axe.run(document)).violations
        .map((v) => `${v.id}: ${v.nodes.slice(0, 3).map((n) => n.target.join(' ')).join(', ')}`));
    return violations;
}

test('axe-core: no violations on any page, nor with a message box open', async () => {
    const found = {}, seen = new Set();
    for (const name of pages) {
        let page;
        if (name === 'index') {
            page = await site.context.newPage();
            await page.goto(url(name));
            await page.waitForLoadState('load');
        } else {
            page = await h.openProgram(site.context, site.server.url, name, { testclock: null });
        }
        const violations = (await axe(page)).filter((v) => {
            const id = v.split(':')[0];
            if (name === 'index' || !known[id]) return true;
            seen.add(id);
            return false;
        });
        if (violations.length) found[name] = violations;
        await page.close();
    }
    for (const id of Object.keys(known))
        if (!seen.has(id)) found[id] = ['passes now: take it off the known list'];
    // The runtime's message box, over the fixture's form.
    const page = await h.openProgram(site.context, site.server.url, 'webfixture');
    await page.click('button[data-control="Command1"]');
    await page.waitForSelector('dialog#msgbox[open]');
    const violations = await axe(page);
    if (violations.length) found['a message box'] = violations;
    await page.close();
    assert.deepEqual(found, {});
});

test('html-validate: every page\'s markup, as served and as the runtime builds it, has no error', async () => {
    const validator = new HtmlValidate({ extends: ['html-validate:recommended'] });
    // The page as the runtime built it, serialized by the browser: each control placed and sized
    // through its style (CSSOM, which the policy allows), boolean attributes written as ="" and
    // a drawn control's stand-in a <div> with its role over the canvas's pixels, which the
    // pointer passes through to the canvas; the rest of the rules as for the served markup.
    const built = new HtmlValidate({ extends: ['html-validate:recommended'], rules: { 'no-inline-style': 'off',
        'attribute-boolean-style': 'off', 'attribute-empty-style': 'off', 'prefer-native-element': 'off' } });
    const errors = {};
    const report = async (v, what, html) => {
        const result = await v.validateString(html, what);
        const messages = result.results.flatMap((r) => r.messages)
            .map((m) => `${m.ruleId} ${m.line}:${m.column} ${m.message}`);
        if (messages.length) errors[what] = messages;
    };
    for (const name of pages) {
        await report(validator, `${name}.html`, readFileSync(path.join(h.siteDir, `${name}.html`), 'utf8'));
        if (name === 'index') continue;
        const page = await h.openProgram(site.context, site.server.url, name, { testclock: null });
        await report(built, `${name}.html as built`,
            await page.evaluate(() => `<!DOCTYPE html>\n${document.documentElement.outerHTML}`));
        await page.close();
    }
    assert.deepEqual(errors, {});
});
