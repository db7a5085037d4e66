// What the page keeps of each control's element, by the id the program gave it.
import {view} from './surface.js';

const records = new Map(); // element id -> its record

export const record = (id) => records.get(id);
export const allRecords = () => records.values();

export function addRecord(id, rec) {
    records.set(id, rec);
}

export function dropRecord(id) {
    records.delete(id);
}

// The record of the element an event reached, from the control's element or inside it.
export function recordOf(target) {
    for (let n = target; n && n !== view.form; n = n.parentNode)
        if (n.rtId)
            return [n.rtId, records.get(n.rtId)];
    return [0, null];
}

// A new size for a control's element (and for its template while that has none yet, so that
// the next of a control array's elements is cloned with it): whether its height changed.
export function resizeElement(rec, w, h) {
    const s = rec.el.style, t = rec.template;
    if (w !== rec.w) {
        s.width = Math.max(0, w) + 'px';
        if (t && t.w < 0) {
            t.w = w;
            t.el.style.width = s.width;
        }
    }
    const resized = h !== rec.h;
    if (resized) {
        s.height = Math.max(0, h) + 'px';
        if (t && t.h < 0) {
            t.h = h;
            t.el.style.height = s.height;
        }
    }
    rec.w = w;
    rec.h = h;
    return resized;
}
