// node page_calls.mjs --header page_calls.h --bridge js/bridge.js --fake unit/fake_page.js
//     --page FILE... --out-bridge OUT --out-fake OUT
//
// The page's calls are declared once, in page_calls.h. From it this writes the emscripten
// library that hands each call to the page runtime, and the fake page's list of what it
// logs. A call whose glue is more than decoding its texts is written by hand in bridge.js
// (or in fake_page.js for the fake); every such call must be declared in the header with the
// same parameters, and every call the page runtime is handed must be a method of it. Any
// mismatch fails the build, naming the call.
import {readFileSync, realpathSync, writeFileSync} from 'node:fs';
import {pathToFileURL} from 'node:url';

export function parseHeader(text) {
    const code = text.replace(/\/\/.*$/gm, '').replace(/\/\*[\s\S]*?\*\//g, '');
    const open = code.indexOf('extern "C" {');
    if (open < 0)
        throw new Error('page_calls.h: no extern "C" block');
    const body = code.slice(open + 'extern "C" {'.length, code.lastIndexOf('}'));
    const calls = [];
    for (const raw of body.split(';')) {
        const decl = raw.replace(/\s+/g, ' ').trim();
        if (!decl)
            continue;
        const m = /^(.+?)\s*\b(rt_\w+)\s*\((.*)\)$/.exec(decl);
        if (!m)
            throw new Error(`page_calls.h: not a call: ${decl}`);
        const params = m[3].trim() === '' || m[3].trim() === 'void' ? [] :
            m[3].split(',').map((p) => {
                const pm = /^(.*?)\s*\b(\w+)$/.exec(p.trim());
                if (!pm)
                    throw new Error(`page_calls.h: ${m[2]}: a parameter without a name: ${p}`);
                return {type: pm[1].replace(/\s+/g, ''), name: pm[2]};
            });
        calls.push({ret: m[1].trim(), name: m[2], params});
    }
    return calls;
}

// rt_paint_text -> paintText: the page runtime's method.
export const methodOf = (name) => name.slice(3).replace(/_(\w)/g, (_, c) => c.toUpperCase());

// The calls a library file defines by hand, with their parameter names: `rt_x: function(a,
// b)` in an object, or `Obj.rt_x = function(a, b)`.
export function handWritten(text) {
    const found = new Map();
    const re = /(?:^|[\s.])(rt_\w+)\s*[:=]\s*function\s*\(([^)]*)\)/g;
    for (let m; (m = re.exec(text));)
        found.set(m[1], m[2].split(',').map((s) => s.trim()).filter(Boolean));
    return found;
}

function glue(call) {
    const args = call.params.map((p) => (p.type === 'constchar*' ? `UTF8ToString(${p.name})` : p.name));
    const names = call.params.map((p) => p.name).join(', ');
    const result = `rtPage().${methodOf(call.name)}(${args.join(', ')})`;
    return `    ${call.name}__deps: ['$rtPage'],\n` +
        `    ${call.name}: function(${names}) {\n` +
        `        ${call.ret === 'void' ? '' : 'return '}${result};\n    },\n`;
}

// Every problem found, one line each; none when the three sides agree.
export function check(calls, bridge, fake, pageSources) {
    const problems = [];
    const declared = new Map(calls.map((c) => [c.name, c]));
    const against = (file, defined) => {
        for (const [name, params] of defined) {
            const call = declared.get(name);
            if (!call)
                problems.push(`${file}: ${name} is not declared in page_calls.h`);
            else if (params.length !== call.params.length)
                problems.push(`${file}: ${name} takes ${params.length} parameters, ` +
                              `page_calls.h declares ${call.params.length}`);
        }
    };
    against('bridge.js', bridge);
    against('fake_page.js', fake);
    for (const call of calls) {
        const method = methodOf(call.name);
        const defined = new RegExp(`(^|[\\s,{])(function\\s+)?${method}\\s*\\([^()]*\\)\\s*\\{`, 'm');
        if (!pageSources.some((s) => defined.test(s)))
            problems.push(`${call.name}: the page runtime has no method ${method}(...)`);
        if (call.ret !== 'void' && !fake.has(call.name))
            problems.push(`fake_page.js: ${call.name} returns ${call.ret}; the fake must give one`);
    }
    return problems;
}

// The bridge: the generated calls, then bridge.js's own; the fake page: its list, then
// fake_page.js. One file each, as emscripten evaluates a library on its own.
export function generate(calls, bridge, fake, bridgeText, fakeText) {
    let lib = '// Generated from page_calls.h: each call hands its arguments, texts decoded, to\n' +
        '// the page runtime (forms-runtime.js, loaded before this); bridge.js follows.\n' +
        'var RtBridgeCalls = {\n' +
        '    $rtPage: function() {\n        return globalThis.FormsRuntime;\n    },\n';
    for (const call of calls)
        if (!bridge.has(call.name))
            lib += glue(call);
    lib += '};\nmergeInto(LibraryManager.library, RtBridgeCalls);\n\n' + bridgeText;
    const kinds = {};
    for (const call of calls)
        if (!fake.has(call.name))
            kinds[call.name] = call.params.map((p) => (p.type === 'constchar*' ? 's' : 'i')).join('');
    const fakeList = '// Generated from page_calls.h: the calls the fake page logs, "s" where a\n' +
        '// parameter is a text; fake_page.js follows.\nvar FAKE_CALLS = ' +
        JSON.stringify(kinds, null, 1) + ';\n\n' + fakeText;
    return {lib, fakeList};
}

function main(argv) {
    const opt = {page: []};
    for (let i = 0; i < argv.length; ++i) {
        const key = argv[i].replace(/^--/, '');
        if (key === 'page')
            while (i + 1 < argv.length && !argv[i + 1].startsWith('--'))
                opt.page.push(argv[++i]);
        else
            opt[key] = argv[++i];
    }
    const calls = parseHeader(readFileSync(opt.header, 'utf8'));
    const bridgeText = readFileSync(opt.bridge, 'utf8');
    const fakeText = readFileSync(opt.fake, 'utf8');
    const bridge = handWritten(bridgeText);
    const fake = handWritten(fakeText);
    const problems = check(calls, bridge, fake, opt.page.map((f) => readFileSync(f, 'utf8')));
    if (problems.length) {
        process.stderr.write('The page\'s calls disagree with page_calls.h:\n  ' +
                             problems.join('\n  ') + '\n');
        process.exit(1);
    }
    const {lib, fakeList} = generate(calls, bridge, fake, bridgeText, fakeText);
    writeFileSync(opt['out-bridge'], lib);
    writeFileSync(opt['out-fake'], fakeList);
}

if (process.argv[1] && import.meta.url === pathToFileURL(realpathSync(process.argv[1])).href)
    main(process.argv.slice(2));
