// The accessibility layer: an element for each drawn control over its pixels, with its ARIA
// role and spoken name, in one layer after the DOM controls (unseen, the pointer passes
// through it); the form's announcements in a live region; a drawn control's press and
// release actions as unseen buttons.
import {isTicking, pageNow, setDeadline} from './clock.js';
import {blocked, call, ended} from './program.js';
import {addRecord, resizeElement} from './records.js';
import {view} from './surface.js';

// A drawn control's element, empty, placed by a transform from the corner, so that a moving
// picture costs no layout, and with no more style than that, so that thousands cost little.
export const DRAWN = 'position:absolute;left:0;top:0;';
const LAYER = 'position:absolute;left:0;top:0;opacity:0;pointer-events:none;';
// What only assistive technology meets: one pixel, clipped away.
const UNSEEN = 'position:absolute;left:0;top:0;width:1px;height:1px;overflow:hidden;' +
    'clip-path:inset(50%);white-space:nowrap;';

const state = {
    layer: null,
    status: null, // the live region of the form's announcements
    // A drawn control's element is only a record until the commit: a control array's
    // thousands are made from one string of markup and styled once each, not node by node
    // and property by property.
    pending: [],
    moving: new Set(), // records whose element lags behind the control
    placeDue: Infinity,
    ariaAsked: false,  // web_aria is asked for
    ariaHeld: false,   // and waits for a message box to close
};

export const layer = () => state.layer;

// The live region (there before its first text, so that a screen reader hears each one)
// and the layer, at the end of #form.
export function openLayer(form) {
    state.status = document.createElement('div');
    state.status.className = 'announcement';
    state.status.setAttribute('role', 'status');
    state.status.setAttribute('aria-live', 'polite');
    state.status.style.cssText = UNSEEN;
    form.appendChild(state.status);
    state.layer = document.createElement('div');
    state.layer.style.cssText = LAYER;
    state.layer.className = 'aria';
    form.appendChild(state.layer);
}

export function announce(text) {
    // A new node each time: the same result twice in a row is heard twice.
    if (state.status) {
        const said = document.createElement('span');
        said.textContent = text;
        state.status.replaceChildren(said);
    }
}

export function addDrawn(id, ariaRole, role, name, index) {
    const rec = {id, el: null, input: null, ariaRole, role, name, index, font: null, text: '',
                 x: 0, y: 0, w: 0, h: 0, placed: false, visible: true, enabled: true,
                 placedAt: -Infinity, tabIndex: null, domId: null};
    addRecord(id, rec);
    state.pending.push(rec);
}

export function updateDrawn(rec, x, y, w, h, visible, enabled, text) {
    if (!rec.el) {
        // Not on the page yet: its element is made with all of this at the commit.
        Object.assign(rec, {x, y, w, h, visible, enabled, text});
        return;
    }
    const moved = x !== rec.x || y !== rec.y || !rec.placed;
    rec.x = x;
    rec.y = y;
    if (!rec.placed)
        placeDrawn(rec);
    else if (moved)
        moveDrawn(rec);
    rec.placed = true;
    resizeElement(rec, w, h);
    if (visible !== rec.visible) {
        rec.visible = visible;
        rec.el.style.display = visible ? '' : 'none';
        if (visible && state.moving.has(rec))
            placeDrawn(rec); // shown where it is, not where it was
    }
    if (enabled !== rec.enabled) {
        rec.enabled = enabled;
        rec.role.enable(rec, enabled);
    }
    if (rec.text !== text) {
        rec.text = text;
        rec.role.showText(rec, text); // its spoken name
    }
}

export function forgetDrawn(rec) {
    state.moving.delete(rec);
}

// ---- Places ----------------------------------------------------------------------------

// A drawn control that a tick moves within PLACE_EVERY ms of its element's last move
// (a flying ball, every tick) has its element moved once in that time, and last to where
// the control stands: each move restyles the page and makes it run a main frame, which a
// frame that changes only the (desynchronized) canvas does not need. What input moves is
// placed at once: the user looks for it there next.
const PLACE_EVERY = 250;
const translate = (rec) => 'translate(' + rec.x + 'px,' + rec.y + 'px)';

function placeDrawn(rec) {
    rec.el.style.transform = translate(rec);
    rec.placedAt = pageNow();
    state.moving.delete(rec);
}

function moveDrawn(rec) {
    if (!isTicking() || pageNow() - rec.placedAt >= PLACE_EVERY) {
        placeDrawn(rec);
        return;
    }
    state.moving.add(rec);
    const due = rec.placedAt + PLACE_EVERY;
    if (due < state.placeDue) {
        state.placeDue = due;
        setDeadline(due, placeMoving);
    }
}

// All the lagging elements at once, in one restyle.
function placeMoving() {
    state.placeDue = Infinity;
    for (const rec of state.moving)
        placeDrawn(rec);
}

// The program has ended: nothing moves again.
export function stopPlacing() {
    state.moving.clear();
}

// ---- Joining the page ------------------------------------------------------------------

const escapeAttr = (v) => (/[&"<]/.test(v) ?
    v.replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;') : v);

// The size of drawn controls' elements as a class of the page's style sheet, one for each
// size: a control array's thousands share one, and each element's own style is its place.
const sizes = new Map();
let sizeSheet;
function sizeClass(w, h) {
    const key = Math.max(0, w) + 'x' + Math.max(0, h);
    let name = sizes.get(key);
    if (name === undefined) {
        if (sizeSheet === undefined) {
            sizeSheet = null;
            try {
                sizeSheet = new CSSStyleSheet();
                document.adoptedStyleSheets = [...document.adoptedStyleSheets, sizeSheet];
            } catch (e) { /* no constructed sheets: each element gets its size */ }
        }
        name = sizeSheet ? 'rt-size' + sizes.size : null;
        if (name)
            sizeSheet.insertRule('.' + name + '{width:' + Math.max(0, w) + 'px;height:' +
                                 Math.max(0, h) + 'px}', sizeSheet.cssRules.length);
        sizes.set(key, name);
    }
    return name;
}

// The drawn controls' elements made since the last commit, as the update calls left their
// records: one string of markup parsed at once into the layer, then each placed by one
// style text (the page's policy allows no style in markup).
export function joinDrawn() {
    const recs = state.pending.filter((r) => !r.removed);
    state.pending = [];
    if (!recs.length)
        return;
    let html = '';
    for (const r of recs) {
        r.size = sizeClass(r.w, r.h);
        html += '<div role="' + r.ariaRole + '" data-control="' + escapeAttr(r.name) + '"';
        if (r.size)
            html += ' class="' + r.size + '"';
        if (r.index >= 0)
            html += ' data-index="' + r.index + '"';
        if (r.domId)
            html += ' id="' + r.domId + '"';
        if (r.tabIndex !== null)
            html += ' tabindex="' + r.tabIndex + '"';
        if (!r.enabled)
            html += ' aria-disabled="true"';
        html += ' aria-label="' + escapeAttr(r.text) + '"></div>';
    }
    const layer = state.layer;
    const last = layer.lastElementChild;
    layer.insertAdjacentHTML('beforeend', html);
    let n = last ? last.nextElementSibling : layer.firstElementChild;
    const now = pageNow();
    for (const r of recs) {
        r.el = n;
        n.rtId = r.id;
        const s = n.style;
        s.transform = translate(r);
        if (!r.size) {
            s.width = Math.max(0, r.w) + 'px';
            s.height = Math.max(0, r.h) + 'px';
        }
        if (!r.visible)
            s.display = 'none';
        r.placed = true;
        r.placedAt = now;
        const next = n.nextElementSibling;
        if (r.actions)
            addActions(r, r.id, ...r.actions);
        n = next;
    }
}

// ARIA elements that a mass change left for later: made in a task after the frame that
// shows the change (or in 100 ms, where no frame comes), a part each task; held while a
// message box is open.
export function askAria() {
    if (state.ariaAsked)
        return;
    state.ariaAsked = true;
    let done = false;
    const go = () => {
        if (done)
            return;
        done = true;
        state.ariaAsked = false;
        if (blocked())
            state.ariaHeld = !ended();
        else
            call('web_aria');
    };
    requestAnimationFrame(() => setTimeout(go, 0));
    setTimeout(go, 100);
}

export function releaseAria() {
    if (state.ariaHeld && !blocked()) {
        state.ariaHeld = false;
        call('web_aria');
    }
}

// ---- Actions ---------------------------------------------------------------------------

// What a held press does, and letting go, as buttons a screen reader's user presses
// (a clock that shows the date while held): unseen, and out of the Tab order.
export function actions(rec, id, press, release) {
    if (!rec.el)
        rec.actions = [press, release]; // made with its element at the commit
    else
        addActions(rec, id, press, release);
}

function addActions(rec, id, press, release) {
    [[press, 0], [release, 1]].forEach(([label, which]) => {
        if (!label)
            return;
        const b = document.createElement('button');
        b.type = 'button';
        b.tabIndex = -1;
        b.className = 'action';
        b.textContent = label;
        b.style.cssText = UNSEEN;
        b.addEventListener('click', () => call('web_action', id, which));
        rec.el.appendChild(b);
    });
}
