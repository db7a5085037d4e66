// The keyboard's focus on the page: the tab order (the order of the page's elements, no
// positive tabindex), the program's moves of the focus, and a drawn control's focus frame.
import {DRAWN, layer} from './aria.js';
import {record} from './records.js';
import {view} from './surface.js';

const state = {
    // Whether the user moves about with the keyboard: only then does a focus the program
    // moves show its ring, as the desktop draws focus frames only after Tab.
    byKeyboard: false,
    programMoves: false, // the program moves the focus: the form knows already
    tabbing: new Set(),  // the records of the elements that take the focus
    tabOrderStale: false,
    frame: null,         // the focus frame's element
    frameOf: 0,          // the element whose it is
};

export const programMoves = () => state.programMoves;
export const byKeyboard = () => state.byKeyboard;

export function setByKeyboard(on) {
    state.byKeyboard = on;
}

// The focus moved by the page itself, not reported back to the program.
export function focusQuietly(el) {
    state.programMoves = true;
    try {
        el.focus({preventScroll: true, focusVisible: state.byKeyboard});
    } finally {
        state.programMoves = false;
    }
}

// The program's focus: its ring shows only once the user moves with the keyboard.
export function focusRecord(rec) {
    const el = rec.input || rec.el;
    if (document.activeElement !== el)
        focusQuietly(el);
}

// A control's place in the tab order (n > 0), or out of it (-n, hidden or disabled):
// the page keeps the elements in that order, so Tab needs no positive tabindex.
export function setTabPlace(rec, n) {
    rec.tabPlace = Math.abs(n);
    rec.tabIndex = n > 0 ? 0 : -1;
    if (rec.el)
        (rec.input || rec.el).tabIndex = rec.tabIndex;
    state.tabbing.add(rec);
    state.tabOrderStale = true;
}

export function forgetTabPlace(rec) {
    state.tabbing.delete(rec);
}

// The elements that take the focus, kept among their siblings in the order of their places;
// a drawn one's leaves the layer for #form, unseen there as in the layer. Moving the
// focused element would blur it: it gets the focus back, as it had it.
export function orderTabs() {
    if (!state.tabOrderStale)
        return;
    state.tabOrderStale = false;
    const active = document.activeElement;
    const tabbing = state.tabbing;
    let moved = false;
    for (const rec of tabbing)
        if (rec.el && rec.el.parentNode === layer()) {
            rec.el.style.cssText += DRAWN + 'opacity:0;pointer-events:none;';
            view.form.insertBefore(rec.el, layer());
            moved = true;
        }
    const byParent = new Map();
    for (const rec of tabbing)
        if (rec.el && rec.el.parentNode) {
            const list = byParent.get(rec.el.parentNode) || [];
            list.push(rec);
            byParent.set(rec.el.parentNode, list);
        }
    for (const [parent, recs] of byParent) {
        const inDom = [...parent.children].filter((e) => e.rtId && tabbing.has(record(e.rtId)));
        const wanted = recs.sort((a, b) => a.tabPlace - b.tabPlace).map((r) => r.el);
        if (inDom.every((e, i) => e === wanted[i]))
            continue;
        // The same slots among the siblings, filled in the tab order.
        const slots = inDom.map((e) => {
            const mark = document.createComment('');
            parent.replaceChild(mark, e);
            return mark;
        });
        slots.forEach((mark, i) => parent.replaceChild(wanted[i], mark));
        moved = true;
    }
    if (moved && active && active !== document.activeElement && active.isConnected)
        focusQuietly(active);
}

// ---- A drawn control's focus frame -----------------------------------------------------

export function openFocusFrame(form) {
    const el = document.createElement('div');
    el.className = 'focus-frame';
    el.setAttribute('aria-hidden', 'true');
    el.style.cssText = 'position:absolute;left:0;top:0;display:none;';
    form.appendChild(el);
    state.frame = el;
}

export function focusFrame(id, x, y, w, h) {
    state.frameOf = id;
    const s = state.frame.style;
    s.transform = 'translate(' + x + 'px,' + y + 'px)';
    s.width = w + 'px';
    s.height = h + 'px';
    showFocusFrame();
}

// It shows while its element has the keyboard's focus.
export function showFocusFrame() {
    const rec = record(state.frameOf);
    const shown = !!rec && document.activeElement === rec.el && rec.el.matches(':focus-visible');
    state.frame.style.display = shown ? '' : 'none';
}
