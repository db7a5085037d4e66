// What the drawn controls paint on the canvas, in CSS pixels of the client area scaled to
// the device's: a region's background, lines of captions as the core laid them out, borders,
// pictures and lines, each call clipped to the region being painted.
import {fontString, useFace} from './fonts.js';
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

export function paintBegin(x, y, w, h, color) {
    const ctx = view.ctx;
    ctx.save();
    ctx.beginPath();
    ctx.rect(dev(x), dev(y), dev(x + w) - dev(x), dev(y + h) - dev(y));
    ctx.clip();
    ctx.fillStyle = css(color);
    fillDev(x, y, x + w, y + h);
    ctx.fillStyle = '#000';
}

export function paintEnd() {
    view.ctx.restore();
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

// A one-pixel border on the rectangle's inner edge.
export function paintBorder(x, y, w, h) {
    fillDev(x, y, x + w, y + 1);
    fillDev(x, y + h - 1, x + w, y + h);
    fillDev(x, y, x + 1, y + h);
    fillDev(x + w - 1, y, x + w, y + h);
}

// The picture's top left w by h pixels (no more than its control shows).
export function paintPicture(id, x, y, w, h) {
    const pic = pictures.get(id);
    if (pic && w > 0 && h > 0)
        view.ctx.drawImage(pic, 0, 0, w, h, dev(x), dev(y), dev(x + w) - dev(x), dev(y + h) - dev(y));
}

export function paintLine(x1, y1, x2, y2, color) {
    const l = clipLine(x1, y1, x2, y2);
    if (l) {
        view.ctx.fillStyle = css(color);
        drawLine(...l);
        view.ctx.fillStyle = '#000';
    }
}

// Whole CSS pixels of a Bresenham line, in runs along its major axis, clipped to the
// client area first (a line's ends may lie far outside it).
function clipLine(x1, y1, x2, y2) {
    const {width, height} = view;
    let t0 = 0, t1 = 1;
    const dx = x2 - x1, dy = y2 - y1;
    const edges = [[-dx, x1 + 1], [dx, width + 1 - x1], [-dy, y1 + 1], [dy, height + 1 - y1]];
    for (const [p, q] of edges) {
        if (p === 0) {
            if (q < 0)
                return null;
        } else {
            const t = q / p;
            if (p < 0) {
                if (t > t1)
                    return null;
                t0 = Math.max(t0, t);
            } else {
                if (t < t0)
                    return null;
                t1 = Math.min(t1, t);
            }
        }
    }
    return [Math.round(x1 + t0 * dx), Math.round(y1 + t0 * dy), Math.round(x1 + t1 * dx),
            Math.round(y1 + t1 * dy)];
}

function drawLine(x1, y1, x2, y2) {
    const dx = Math.abs(x2 - x1), dy = -Math.abs(y2 - y1);
    const sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    let err = dx + dy, x = x1, y = y1, runX = x, runY = y;
    const flush = (ex, ey) => fillDev(Math.min(runX, ex), Math.min(runY, ey),
                                      Math.max(runX, ex) + 1, Math.max(runY, ey) + 1);
    for (;;) {
        if (x === x2 && y === y2) {
            flush(x, y);
            return;
        }
        const e2 = 2 * err;
        let nx = x, ny = y;
        if (e2 >= dy) {
            err += dy;
            nx += sx;
        }
        if (e2 <= dx) {
            err += dx;
            ny += sy;
        }
        // A run goes on while the step keeps to one row (or one column).
        if ((dx >= -dy && ny !== y) || (dx < -dy && nx !== x)) {
            flush(x, y);
            runX = nx;
            runY = ny;
        }
        x = nx;
        y = ny;
    }
}
