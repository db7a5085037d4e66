// Input to the program: the pointer over the form (button mask, Shift/Ctrl/Alt, pointer
// capture, no context menu), what the DOM controls report (clicks, typing, a chosen option,
// the focus), the window's close button and corner handle. One listener of each kind on
// #form serves every control: a form may have thousands.
import {programMoves, setByKeyboard, showFocusFrame} from './focus.js';
import {blocked, call} from './program.js';
import {recordOf} from './records.js';
import {formPixels, resizeTo, view} from './surface.js';

const BUTTONS = [1, 4, 2]; // DOM button 0 left, 1 middle, 2 right
const buttonOf = (b) => BUTTONS[b] || 0;
const shiftOf = (e) => (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0);

// id: the DOM control whose element took a press, 0 for the canvas.
function pointer(phase, e, button, id = 0) {
    const [x, y] = formPixels(e);
    call('web_pointer', phase, button, e.buttons & 7, shiftOf(e), x, y, id);
}

// Where the pointer is as the form sees it: the canvas (0), a DOM control's element (its
// id), or nothing of the form's (-1: the corner handle, the page around the form).
function formTarget(target) {
    if (target === view.canvas)
        return 0;
    const [id, rec] = recordOf(target);
    return rec && rec.role.native ? id : -1;
}

// The canvas and the DOM controls alike: every press in the form is reported, and until
// all its buttons are up every move and release too, wherever the pointer goes; the
// program decides where they belong (a press that slides off a button reaches nothing
// else). A DOM control still does its own part: its click, caret and selection.
export function listenPointer() {
    const {form, canvas} = view;
    let buttons = 0; // held since a press in the form
    form.addEventListener('pointerdown', (e) => {
        const b = buttonOf(e.button);
        const id = formTarget(e.target);
        if (!b || id < 0 || blocked())
            return;
        if (id === 0) {
            e.preventDefault();
            // A drag that starts on the canvas reaches it outside the canvas too.
            canvas.setPointerCapture(e.pointerId);
        }
        buttons = e.buttons & 7;
        pointer(0, e, b, id);
    });
    // What the form reports of a move: all of a press of its own, and a pointer that
    // hovers over it. A drag that began on the page around it is none of its, as a
    // desktop's pointer grab keeps a drag from outside away from a window.
    const ours = (e) => buttons !== 0 || ((e.buttons & 7) === 0 && formTarget(e.target) >= 0);
    document.addEventListener('pointermove', (e) => {
        if (blocked() || !ours(e))
            return;
        const now = e.buttons & 7;
        // A second button pressed or let go while one is held comes as a move.
        if (e.button >= 0 && buttonOf(e.button) && now !== buttons) {
            const b = buttonOf(e.button);
            buttons = now;
            pointer(now & b ? 0 : 2, e, b, Math.max(0, formTarget(e.target)));
            return;
        }
        buttons = now;
        pointer(1, e, 0);
    });
    document.addEventListener('pointerup', (e) => {
        const b = buttonOf(e.button);
        if (!b || blocked() || buttons === 0)
            return;
        buttons = e.buttons & 7;
        pointer(2, e, b);
    });
    document.addEventListener('pointercancel', (e) => {
        // The browser took the gesture (a drag of a text box's selection): let go of
        // whatever was held.
        for (const b of [1, 2, 4])
            if (buttons & b)
                pointer(2, e, b);
        buttons = 0;
    });
    form.addEventListener('contextmenu', (e) => e.preventDefault());
    canvas.addEventListener('mousedown', (e) => e.preventDefault());
}

export function listenControls() {
    const form = view.form;
    form.addEventListener('click', (e) => {
        const [id, rec] = recordOf(e.target);
        if (rec)
            rec.role.click(rec, id, e);
    });
    const typed = (e) => {
        const [id, rec] = recordOf(e.target);
        if (rec)
            rec.role.type(rec, id);
    };
    form.addEventListener('input', (e) => {
        if (!e.isComposing)
            typed(e);
    });
    form.addEventListener('compositionend', typed);
    form.addEventListener('change', (e) => {
        const [id, rec] = recordOf(e.target);
        if (rec)
            rec.role.change(rec, id);
    });
    form.addEventListener('focusin', (e) => {
        const [id] = recordOf(e.target);
        if (id && !programMoves())
            call('web_focus', id);
        showFocusFrame();
    });
    form.addEventListener('focusout', () => queueMicrotask(showFocusFrame));
    // Tab, or the arrows among options: from now on the focus shows where it goes.
    document.addEventListener('keydown', (e) => {
        if (e.key === 'Tab' || e.key.startsWith('Arrow'))
            setByKeyboard(true);
    }, true);
    document.addEventListener('pointerdown', () => {
        setByKeyboard(false);
    }, true);
}

export function listenWindow() {
    const close = document.getElementById('close');
    if (close)
        close.addEventListener('click', () => call('web_close'));
    const handle = document.getElementById('resize');
    if (!handle)
        return;
    let start = null;
    handle.addEventListener('pointerdown', (e) => {
        if (e.button !== 0 || blocked())
            return;
        e.preventDefault();
        handle.setPointerCapture(e.pointerId);
        start = {x: e.clientX, y: e.clientY, w: view.width, h: view.height};
    });
    handle.addEventListener('pointermove', (e) => {
        if (!start || blocked())
            return;
        const w = Math.max(1, Math.round(start.w + (e.clientX - start.x) / view.fit));
        const h = Math.max(1, Math.round(start.h + (e.clientY - start.y) / view.fit));
        resizeTo(w, h);
    });
    const end = () => {
        start = null;
    };
    handle.addEventListener('pointerup', end);
    handle.addEventListener('pointercancel', end);
}
