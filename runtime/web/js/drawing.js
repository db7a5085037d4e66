// The core's display list of the drawn controls, replayed on the canvas in CSS pixels of the
// client area scaled to the device's: fills, lines of captions as the core laid them out,
// pictures and runs of whole pixels (lines, borders), clipped to the region being painted.
import {fontString, kerning, useFace} from './fonts.js';
import {css, dev, view} from './surface.js';

const pictures = new Map(); // picture id -> canvas with its pixels

function fillDev(x0, y0, x1, y1) {
    view.ctx.fillRect(dev(x0), dev(y0), dev(x1) - dev(x0), dev(y1) - dev(y0));
}

export function picture(id, w, h, argb) {
    const c = document.createElement('canvas');
    c.width = w;
    c.height = h;
    const g = c.getContext('2d');
    const img = g.createImageData(w, h);
    for (let i = 0; i < w * h; ++i) {
        const p = argb[i];
        img.data[4 * i] = (p >>> 16) & 255;
        img.data[4 * i + 1] = (p >>> 8) & 255;
        img.data[4 * i + 2] = p & 255;
        img.data[4 * i + 3] = p >>> 24;
    }
    g.putImageData(img, 0, 0);
    pictures.set(id, c);
}

export function paintBegin(x, y, w, h) {
    const ctx = view.ctx;
    ctx.save();
    ctx.beginPath();
    ctx.rect(dev(x), dev(y), dev(x + w) - dev(x), dev(y + h) - dev(y));
    ctx.clip();
}

export function paintEnd() {
    view.ctx.restore();
}

export function fill(x, y, w, h, color) {
    view.ctx.fillStyle = css(color);
    fillDev(x, y, x + w, y + h);
}

// One line of a caption as the program laid it out: its baseline's left end at x, y,
// nothing of it outside the label's box.
export function paintText(left, top, w, h, x, y, text, f, width) {
    const {ctx, ratio} = view;
    ctx.save();
    ctx.beginPath();
    ctx.rect(dev(left), dev(top), dev(left + w) - dev(left), dev(top + h) - dev(top));
    ctx.clip();
    ctx.font = fontString(f);
    ctx.fontKerning = kerning;
    useFace(ctx.font, text);
    ctx.fillStyle = '#000';
    ctx.textBaseline = 'alphabetic';
    ctx.fillText(text, x * ratio, y * ratio);
    if (f.underline) {
        const thick = Math.max(1, Math.round(ratio));
        ctx.fillRect(Math.round(x * ratio), Math.round(y * ratio) + thick,
                     Math.round(width * ratio), thick);
    }
    ctx.restore();
}


// The picture's top left w by h pixels (no more than its control shows).
export function paintPicture(id, x, y, w, h) {
    const pic = pictures.get(id);
    if (pic && w > 0 && h > 0)
        view.ctx.drawImage(pic, 0, 0, w, h, dev(x), dev(y), dev(x + w) - dev(x), dev(y + h) - dev(y));
}

// runs: x, y, w, h of each run, as the core found them.
export function paintRuns(color, runs) {
    view.ctx.fillStyle = css(color);
    for (let i = 0; i + 3 < runs.length; i += 4)
        fillDev(runs[i], runs[i + 1], runs[i] + runs[i + 2], runs[i + 1] + runs[i + 3]);
}
