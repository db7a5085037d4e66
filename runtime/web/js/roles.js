// What each element the program asks for is on the page, by its role, in two tables: a
// native control's DOM element by its record's role (page_form.cpp's nativeElement), and the
// element over a drawn control's pixels by its ARIA role (ariaRole). Every role says every
// part of it; a role a table lacks is refused (nativeRole, drawnRole throw), never shown as
// something else.
import {blocked, call, callWithText} from './program.js';

const none = () => {};
// A button's and a text box's frame (forms.css).
const FRAME = 1;

// A drawn control's element carries its spoken name and state as ARIA attributes.
const drawn = (click) => ({
    native: false,
    make: null,
    input: () => null,
    showText(rec, text) {
        rec.el.setAttribute('aria-label', text);
    },
    joinGroup: none,
    showValue: none,
    enable(rec, on) {
        rec.el.setAttribute('aria-disabled', on ? 'false' : 'true');
    },
    click,
    type: none,
    change: none,
    centred: null,
});
const press = (rec, id) => call('web_click', id);

const disableInput = (rec, on) => {
    rec.input.disabled = !on;
};

const NATIVE = {
    button: {
        native: true,
        make() {
            const el = document.createElement('button');
            el.type = 'button';
            return el;
        },
        input: () => null,
        joinGroup: none,
        showText(rec, text) {
            rec.el.textContent = text;
        },
        showValue: none,
        enable(rec, on) {
            rec.el.disabled = !on;
        },
        click: press,
        type: none,
        change: none,
        // Its caption's baseline where the desktop puts it (controls.js places the line):
        // its middle plus half of ascent less descent, rounded.
        centred: (h, v) => Math.round(h / 2 + v.exact / 2),
    },
    textbox: {
        native: true,
        make() {
            const el = document.createElement('input');
            el.type = 'text';
            return el;
        },
        input: (el) => el,
        joinGroup: none,
        showText: none, // its value, below
        showValue(rec, text) {
            if (rec.input.value !== text)
                rec.input.value = text;
        },
        enable: disableInput,
        click: none,
        type(rec, id) {
            callWithText('web_text', id, rec.input.value);
        },
        change: none,
        // Its text's line where the desktop's puts it: centred inside the frame, whole
        // pixels of ascent and descent, half a pixel left over going down.
        centred: (h, v) => FRAME + Math.floor((h - 2 * FRAME - v.a - v.d + 1) / 2) + v.a,
    },
    option: {
        native: true,
        make() {
            const el = document.createElement('label');
            const input = document.createElement('input');
            input.type = 'radio';
            el.append(input, document.createTextNode(''));
            return el;
        },
        input: (el) => el.firstChild,
        // The options of one container are one group of radio buttons; a frame's group holds
        // them for assistive technology, as the desktop's does (the page keeps them beside
        // the frame, where they are placed).
        joinGroup(rec, id, group, frame) {
            rec.input.name = 'group' + group;
            if (frame) {
                rec.el.id = 'rt-control-' + id;
                const owns = frame.el.getAttribute('aria-owns');
                frame.el.setAttribute('aria-owns', owns ? owns + ' ' + rec.el.id : rec.el.id);
            }
        },
        showText(rec, text) {
            rec.el.lastChild.textContent = text;
        },
        showValue(rec, text, value) {
            rec.value = !!value;
            rec.input.checked = rec.value;
        },
        enable: disableInput,
        // Keep what the program says, not what the browser toggled, when it refuses.
        click(rec, id, e) {
            if (e.target === rec.input && blocked())
                rec.input.checked = rec.value;
        },
        type: none,
        change(rec, id) {
            call('web_select', id);
        },
        centred: null,
    },
    group: {
        native: true,
        make() {
            const el = document.createElement('fieldset');
            el.appendChild(document.createElement('legend'));
            return el;
        },
        input: () => null,
        joinGroup: none,
        showText(rec, text) {
            rec.el.firstChild.textContent = text;
        },
        showValue: none,
        enable(rec, on) {
            rec.el.disabled = !on;
        },
        click: none,
        type: none,
        change: none,
        centred: null,
    },
};

const DRAWN = {
    // A drawn button is pressed only by assistive technology: the pointer passes it.
    button: drawn(press),
    note: drawn(none),
    img: drawn(none),
    separator: drawn(none),
    // The native kinds' roles, which no drawn control has today.
    textbox: drawn(none),
    radio: drawn(none),
    group: drawn(none),
};

function lookUp(table, what, role) {
    if (!Object.hasOwn(table, role))
        throw new Error(`the page has no element for a ${what} control of role "${role}"`);
    return table[role];
}

export const nativeRole = (role) => lookUp(NATIVE, 'native', role);
export const drawnRole = (role) => lookUp(DRAWN, 'drawn', role);
