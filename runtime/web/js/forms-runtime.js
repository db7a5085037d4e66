// The page side of a forms program: fills #form with one canvas and the DOM controls, brings
// pointer, keyboard, timer and window input to the program (wasm), shows message boxes as a
// modal <dialog>, and the ended state. The program's side decides what stands where.
//
// This is what the program calls (page_calls.h declares each call; the bridge hands it
// here as a method of globalThis.FormsRuntime). The parts live in the modules it imports,
// bundled into one script for the site.
import * as aria from './aria.js';
import * as clock from './clock.js';
import * as controls from './controls.js';
import {ended, message} from './dialog.js';
import * as drawing from './drawing.js';
import * as focus from './focus.js';
import * as fonts from './fonts.js';
import * as input from './input.js';
import {language, locale} from './locale.js';
import {attach} from './program.js';
import {dropRecord, record} from './records.js';
import {drawnRole, nativeRole} from './roles.js';
import {css, fitWindow, openSurface, repaintWhenFree, showSurface, view} from './surface.js';

// A face has loaded after the first frame: captions are measured again, and drawn again.
function facesArrived() {
    controls.remeasure();
    repaintWhenFree();
}

const page = {
    attach(module) {
        attach(module);
    },

    open(caption, w, h, color) {
        const form = openSurface(w, h, color);
        queueMicrotask(() => fonts.showFirstFrame(controls.fontsInUse(), facesArrived));
        fonts.watchFaces(facesArrived);
        focus.openFocusFrame(form);
        aria.openLayer(form);
        showSurface();
        page.caption(caption);
        input.listenPointer();
        input.listenControls();
        input.listenWindow();
    },

    caption(text) {
        document.title = text;
        const el = document.getElementById('caption');
        if (el)
            el.textContent = text;
        if (view.form)
            view.form.setAttribute('aria-label', text);
    },

    backColor(color) {
        view.form.style.backgroundColor = css(color);
    },

    announce(text) {
        aria.announce(text);
    },

    actions(id, press, release) {
        const rec = record(id);
        if (rec)
            aria.actions(rec, id, press, release);
    },

    // A native control's DOM element, or a drawn one's element in the ARIA layer; a role
    // the page has no element for throws.
    native(id, role, name, index, group) {
        controls.addControl(id, role, nativeRole(role), name, index, group);
    },

    drawn(id, role, name, index) {
        aria.addDrawn(id, role, drawnRole(role), name, index);
    },

    ariaLater() {
        aria.askAria();
    },

    // The elements made meanwhile join the page, in the order they were made; those that
    // take the focus stand in the tab order.
    commit() {
        controls.joinControls(aria.layer());
        aria.joinDrawn();
        focus.orderTabs();
    },

    update(id, x, y, w, h, visible, enabled, text, value) {
        const rec = record(id);
        if (!rec)
            return;
        // Only what changed: the element of a moving picture gets its new place alone.
        if (rec.role.native)
            controls.updateControl(rec, x, y, w, h, visible, enabled, text, value);
        else
            aria.updateDrawn(rec, x, y, w, h, visible, enabled, text);
    },

    focusFrame(id, x, y, w, h) {
        focus.focusFrame(id, x, y, w, h);
    },

    // A DOM control named by the layout (aria-label), or by another control's element.
    name(id, label, labelledBy) {
        const rec = record(id);
        if (rec)
            controls.nameControl(rec, label, labelledBy);
    },

    font(id, families, px, bold, italic, underline) {
        const rec = record(id);
        if (rec)
            controls.fontControl(rec, families, px, bold, italic, underline);
    },

    remove(id) {
        const rec = record(id);
        if (!rec)
            return;
        if (rec.el)
            rec.el.remove();
        else
            rec.removed = true; // left out at the commit
        aria.forgetDrawn(rec);
        focus.forgetTabPlace(rec);
        dropRecord(id);
    },

    // The program's focus, on an element that has joined the page.
    focus(id) {
        const rec = record(id);
        if (rec) {
            page.commit();
            focus.focusRecord(rec);
        }
    },

    tabIndex(id, n) {
        const rec = record(id);
        if (rec)
            focus.setTabPlace(rec, n);
    },

    picture: drawing.picture,
    paintBegin: drawing.paintBegin,
    paintEnd: drawing.paintEnd,
    fill: drawing.fill,
    paintText: drawing.paintText,
    paintPicture: drawing.paintPicture,
    paintRuns: drawing.paintRuns,
    textWidth: fonts.textWidth,
    fontVertical: fonts.fontVertical,
    timerStart: clock.timerStart,
    timerStop: clock.timerStop,
    now: clock.now,
    testClock: clock.testClock,
    language,
    locale,
    message,
    ended,
};

globalThis.FormsRuntime = page;
// A phone's narrow viewport: the window fitted to it from the box the page reserves, before
// the first frame (the page's script tag blocks rendering until this has run), so that
// nothing moves when the program opens.
fitWindow();
if (clock.manual)
    window.formsTest = {advance: clock.advance};
