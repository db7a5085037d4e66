// The native controls' DOM elements (buttons, text boxes, options, groups), made and updated
// from the core's records of them: at the layout's pixels, in the font the layout gives.
import {siteFamilies, vertical} from './fonts.js';
import {addRecord, allRecords, record, resizeElement} from './records.js';
import {view} from './surface.js';

const PLACED = 'position:absolute;box-sizing:border-box;margin:0;';

// A new element of a role and control name, copied from the first one made: parsing its
// styles once, not for each of a control array's thousands of elements. It takes the size
// the first one is given, which a control array's elements mostly keep.
const templates = new Map();
function template(role, roleName, name) {
    const key = roleName + ' ' + name;
    let t = templates.get(key);
    if (t)
        return t;
    const el = role.make();
    el.setAttribute('data-control', name);
    el.style.cssText = PLACED;
    t = {el, w: -1, h: -1};
    templates.set(key, t);
    return t;
}

// Elements made since the last commit, which join #form in one insertion.
let pending = null;

export function addControl(id, roleName, role, name, index, group) {
    const t = template(role, roleName, name);
    const el = t.el.cloneNode(true);
    el.rtId = id;
    if (index >= 0)
        el.setAttribute('data-index', String(index));
    const rec = {el, input: role.input(el), role, name, font: null, text: null,
                 value: false, x: 0, y: 0, w: t.w, h: t.h, placed: false, visible: true,
                 enabled: true, template: t};
    role.joinGroup(rec, id, group, group ? record(group) : null);
    addRecord(id, rec);
    (pending ??= document.createDocumentFragment()).appendChild(el);
}

// The elements made meanwhile, in the order they were made, before `before`.
export function joinControls(before) {
    if (pending) {
        view.form.insertBefore(pending, before);
        pending = null;
    }
}

export function updateControl(rec, x, y, w, h, visible, enabled, text, value) {
    const s = rec.el.style;
    if (x !== rec.x || y !== rec.y || !rec.placed) {
        s.left = x + 'px';
        s.top = y + 'px';
    }
    rec.x = x;
    rec.y = y;
    rec.placed = true;
    if (resizeElement(rec, w, h) && rec.role.centred)
        centreCaption(rec);
    if (visible !== rec.visible) {
        rec.visible = visible;
        s.display = visible ? '' : 'none';
    }
    if (enabled !== rec.enabled) {
        rec.enabled = enabled;
        rec.role.enable(rec, enabled);
    }
    if (rec.text !== text) {
        rec.text = text;
        rec.role.showText(rec, text);
    }
    rec.role.showValue(rec, text, value);
}

export function fontControl(rec, families, px, bold, italic, underline) {
    rec.font = {families, px, bold, italic, underline};
    rec.vertical = null;
    const s = rec.el.style;
    s.fontFamily = siteFamilies(families);
    s.fontSize = px + 'px';
    s.fontWeight = bold ? 'bold' : 'normal';
    s.fontStyle = italic ? 'italic' : 'normal';
    s.textDecoration = underline ? 'underline' : 'none';
    if (rec.role.centred)
        centreCaption(rec);
    if (rec.input && rec.input !== rec.el) {
        rec.input.style.font = 'inherit';
        rec.input.style.textDecoration = 'inherit';
    }
}

// Named by the layout (aria-label), or by another control's element.
export function nameControl(rec, label, labelledBy) {
    const el = rec.input || rec.el;
    if (label)
        el.setAttribute('aria-label', label);
    else
        el.removeAttribute('aria-label');
    const by = record(labelledBy);
    if (by) {
        by.domId = 'control-' + labelledBy;
        if (by.el)
            by.el.id = by.domId;
        el.setAttribute('aria-labelledby', by.domId);
    } else {
        el.removeAttribute('aria-labelledby');
    }
}

// The fonts and texts of the controls, which the first frame waits for.
export function fontsInUse() {
    const uses = [];
    for (const rec of allRecords())
        if (rec.role.native && rec.font)
            uses.push([rec.font, rec.text]);
    return uses;
}

// A face has loaded: captions are placed anew in it.
export function remeasure() {
    for (const rec of allRecords()) {
        rec.vertical = null;
        if (rec.role.centred)
            centreCaption(rec);
    }
}

// A button's caption or a text box's text on the baseline where the desktop puts it (its
// role's centred). The browser centres the line in the content box; the line box holds
// ascent and descent only, and the padding moves its centre there.
const FRAME = 1;
function centreCaption(rec) {
    if (!rec.font || rec.h < 0)
        return;
    const v = rec.vertical || (rec.vertical = vertical(rec.font));
    const h = rec.h, line = v.a + v.d;
    const baseline = rec.role.centred(h, v);
    const shift = 2 * (baseline - v.a - FRAME) - (h - 2 * FRAME - line);
    const s = rec.el.style;
    s.lineHeight = line + 'px';
    s.paddingTop = Math.max(0, shift) + 'px';
    s.paddingBottom = Math.max(0, -shift) + 'px';
}
