// node page_calls_check.mjs GENERATOR WEB_SOURCE_DIR: the build step that makes the bridge
// from page_calls.h, run on copies of the real files with one side changed. A call on one
// side only fails it, naming the call; a call declared and handled on the page is generated.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {copyFileSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';

const [generator, web] = process.argv.slice(2);
const files = {
    header: 'page_calls.h', bridge: 'js/bridge.js', fake: 'unit/fake_page.js',
    page: 'js/forms-runtime.js',
};
// The page runtime's modules, as the build hands them: every script in js/ but the bridge's
// own and the pre-js.
const modules = readdirSync(join(web, 'js')).filter((f) => /\.m?js$/.test(f) && f !== 'bridge.js' &&
    f !== 'pre.js').map((f) => `js/${f}`);
assert.ok(modules.includes(files.page) && modules.length > 1, modules.join(' '));

function run(change) {
    const dir = mkdtempSync(join(tmpdir(), 'page-calls-'));
    try {
        mkdirSync(join(dir, 'js'));
        mkdirSync(join(dir, 'unit'));
        for (const f of new Set([...Object.values(files), ...modules]))
            copyFileSync(join(web, f), join(dir, f));
        for (const [key, edit] of Object.entries(change)) {
            const path = join(dir, files[key]);
            const before = readFileSync(path, 'utf8');
            const after = edit(before);
            assert.notEqual(after, before, `the case changes ${files[key]}`);
            writeFileSync(path, after);
        }
        const out = {bridge: join(dir, 'out-bridge.js'), fake: join(dir, 'out-fake.js')};
        const r = spawnSync(process.execPath, [generator,
            '--header', join(dir, files.header), '--bridge', join(dir, files.bridge),
            '--fake', join(dir, files.fake), '--page', ...modules.map((f) => join(dir, f)),
            '--out-bridge', out.bridge, '--out-fake', out.fake], {encoding: 'utf8'});
        const read = (p) => (r.status === 0 ? readFileSync(p, 'utf8') : '');
        return {status: r.status, stderr: r.stderr, bridge: read(out.bridge), fake: read(out.fake)};
    } finally {
        rmSync(dir, {recursive: true, force: true});
    }
}

const declare = (h) => h.replace('void rt_ended();', 'void rt_ended();\nvoid rt_beep(int id, const char* why);');
const handle = (js) => js.replace('    ended,\n', '    ended,\n\n    beep(id, why) {},\n');

const failing = [
    ['declared only', {header: declare}, /rt_beep: the page runtime has no method beep/],
    ['written in the bridge only',
     {bridge: (js) => js.replace('var RtBridge = {', 'var RtBridge = {\n    rt_beep: function(id) {},')},
     /bridge\.js: rt_beep is not declared/],
    ['written in the fake page only',
     {fake: (js) => js.replace('FakePage.rt_now', 'FakePage.rt_beep = function(id) {};\nFakePage.rt_now')},
     /fake_page\.js: rt_beep is not declared/],
    ['a hand-written call with a parameter fewer',
     {bridge: (js) => js.replace('rt_picture: function(id, w, h, argb)', 'rt_picture: function(id, w, h)')},
     /bridge\.js: rt_picture takes 3 parameters, page_calls\.h declares 4/],
    ['a page method renamed',
     {page: (js) => js.replace('    tabIndex(id, n) {', '    tabOrder(id, n) {')},
     /rt_tab_index: the page runtime has no method tabIndex/],
    ['a returned value the fake does not give',
     {fake: (js) => js.replace(/FakePage\.rt_now = .*\n/, '')},
     /fake_page\.js: rt_now returns double/],
];

const real = run({});
assert.equal(real.status, 0, real.stderr);
for (const name of ['rt_open', 'rt_now', 'rt_picture', 'rt_message'])
    assert.match(real.bridge, new RegExp(`\\b${name}: function`), `the bridge has ${name}`);
assert.match(real.bridge, /rt_caption: function\(caption\) \{\n\s+rtPage\(\)\.caption\(UTF8ToString\(caption\)\);/);
assert.match(real.bridge, /rt_now: function\(\) \{\n\s+return rtPage\(\)\.now\(\);/);
assert.match(real.fake, /"rt_update": "iiiiiiisi"/);
assert.doesNotMatch(real.fake, /"rt_now"/, 'the fake writes rt_now itself');

for (const [name, change, message] of failing) {
    const r = run(change);
    assert.notEqual(r.status, 0, `${name}: the build step passed`);
    assert.match(r.stderr, message, name);
}

const both = run({header: declare, page: handle});
assert.equal(both.status, 0, both.stderr);
assert.match(both.bridge, /rt_beep: function\(id, why\) \{\n\s+rtPage\(\)\.beep\(id, UTF8ToString\(why\)\);/);
assert.match(both.fake, /"rt_beep": "is"/);
console.log(`page calls: the real files pass, ${failing.length} one-sided changes fail, a call on both sides is generated`);
