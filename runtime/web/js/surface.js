// The form's client area on the page: #form, the canvas that the drawn controls paint on at
// the device-pixel ratio, its size, and the window fitted to a narrow viewport.
import {blocked, call, waiting} from './program.js';

// Read by the other modules, written here alone.
export const view = {
    form: null,   // #form
    canvas: null,
    ctx: null,
    width: 0,     // the client area in CSS pixels
    height: 0,
    ratio: 1,     // device pixels to a CSS pixel
    fit: 1,       // the window's zoom to fit the viewport
};
// A new ratio or size that came while a message box was open: sent when it closes.
let resizeHeld = false;

export const css = (color) => '#' + (color & 0xFFFFFF).toString(16).padStart(6, '0');
export const dev = (v) => Math.round(v * view.ratio);

// #form emptied, hidden until the faces its first frame needs are there (its box stands
// meanwhile), with the canvas in it.
export function openSurface(w, h, color) {
    const form = document.getElementById('form');
    form.textContent = '';
    form.style.position = 'relative';
    form.style.backgroundColor = css(color);
    form.style.opacity = '0';
    const canvas = document.createElement('canvas');
    canvas.style.position = 'absolute';
    canvas.style.left = '0';
    canvas.style.top = '0';
    canvas.style.touchAction = 'none';
    canvas.setAttribute('aria-hidden', 'true');
    form.appendChild(canvas);
    view.form = form;
    view.canvas = canvas;
    view.width = w;
    view.height = h;
    return form;
}

// Once the elements over the canvas are in place.
export function showSurface() {
    sizeCanvas();
    fitWindow();
    addEventListener('resize', fitWindow);
    watchRatio();
}

function sizeCanvas() {
    const {form, canvas, width, height} = view;
    view.ratio = window.devicePixelRatio || 1;
    canvas.width = Math.max(1, dev(width));
    canvas.height = Math.max(1, dev(height));
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
    form.style.width = width + 'px';
    form.style.height = height + 'px';
    // Desynchronized: a frame that changes only the canvas goes to the screen without a
    // main frame of the page (style, layout, paint, commit), which costs more than the
    // drawing itself.
    view.ctx = canvas.getContext('2d', {desynchronized: true});
    view.ctx.imageSmoothingEnabled = false;
}

// A window wider than the viewport (a phone's) is drawn smaller, whole, with no sideways
// scroll: zoomed, so that the page lays it out at its drawn size. The form keeps its own
// pixels; a point of the page is mapped back to them in formPixels alone.
export function fitWindow() {
    const win = document.getElementById('window');
    if (!win)
        return;
    win.style.zoom = '';
    const margin = parseFloat(getComputedStyle(document.body).paddingLeft) || 0;
    const room = document.documentElement.clientWidth - 2 * margin;
    let fit = Math.min(1, room / win.offsetWidth);
    if (!(fit > 0))
        fit = 1;
    view.fit = fit;
    win.style.zoom = fit < 1 ? String(fit) : '';
    win.style.setProperty('--fit', String(fit));
}

// The client area's pixels of a pointer event's place on the page.
export function formPixels(e) {
    const r = view.canvas.getBoundingClientRect();
    const kx = r.width > 0 ? view.width / r.width : 1, ky = r.height > 0 ? view.height / r.height : 1;
    return [(e.clientX - r.left) * kx, (e.clientY - r.top) * ky];
}

// A new ratio (zoom, another screen) or a new size: every pixel again. The canvas is
// cleared at once, so while a message box holds the program the request waits for it.
export function repaintAll() {
    sizeCanvas();
    fitWindow();
    if (waiting())
        resizeHeld = true;
    else
        call('web_resize', view.width, view.height);
}

// Everything drawn again (a face has loaded), but under a message box the form keeps what
// it shows until the box closes.
export function repaintWhenFree() {
    if (waiting())
        resizeHeld = true;
    else
        repaintAll();
}

// The user dragged the window's corner.
export function resizeTo(w, h) {
    if (w === view.width && h === view.height)
        return;
    view.width = w;
    view.height = h;
    repaintAll();
}

export function releaseResize() {
    if (resizeHeld && !blocked()) {
        resizeHeld = false;
        call('web_resize', view.width, view.height);
    }
}

function watchRatio() {
    const mq = matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    mq.addEventListener('change', () => {
        repaintAll();
        watchRatio();
    }, {once: true});
}
