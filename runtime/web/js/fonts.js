// Fonts on the page: the site's faces for the layout's fonts, text measured as the canvas
// draws it (the core lays captions out with these), and the form shown once the faces its
// first frame uses are loaded.
import {ended} from './program.js';
import {repaintAll, view} from './surface.js';

// f.families: the faces the wasm gives for the layout's font (the desktop's). The site
// carries Liberation Sans as "Formy Sans" (its licence reserves the name for the original),
// so that name stands for it, whatever the visitor's machine has installed.
export const siteFamilies = (families) => families.replace(/"Liberation Sans"/g, '"Formy Sans"');

export function fontString(f, px = f.px * view.ratio) {
    return (f.italic ? 'italic ' : '') + (f.bold ? 'bold ' : '') + px + 'px ' +
        siteFamilies(f.families);
}

const state = {
    // The form shows once the faces its first frame uses are loaded, and no others: a form
    // with no bold text does not wait for Bold. A face that comes later (the one with Greek
    // and Cyrillic, when a name typed needs it) has everything drawn again when it is there.
    shown: false,
    awaited: [],
    measure: null,        // a canvas's context to measure on
    loading: new Set(),   // fonts asked for while measuring
    // Line spacing per pixel of size, by face.
    spacings: new Map(),
};

// A text is about to be drawn in a font: its faces are fetched if they are not there.
export function useFace(font, text) {
    if (!document.fonts || document.fonts.check(font, text))
        return;
    const loading = document.fonts.load(font, text);
    if (!state.shown)
        state.awaited.push(loading);
}

// Run once the program's first frame is made (main has returned or waits on a box), with
// the fonts and texts of the DOM controls; arrived runs when faces it waited for are there.
export function showFirstFrame(uses, arrived) {
    for (const [font, text] of uses)
        useFace(fontString(font, font.px), text || ' ');
    const show = () => {
        state.shown = true;
        if (view.form)
            view.form.style.opacity = '';
    };
    if (!state.awaited.length) {
        show();
        return;
    }
    Promise.allSettled(state.awaited).then(() => {
        state.awaited.length = 0;
        facesArrived(arrived);
        show();
    });
}

// A face that loads after the first frame: arrived runs.
export function watchFaces(arrived) {
    if (document.fonts)
        document.fonts.addEventListener('loadingdone', () => {
            if (state.shown)
                facesArrived(arrived);
        });
}

// What was measured in another face is measured again.
function facesArrived(arrived) {
    if (!view.form || ended())
        return;
    state.spacings.clear();
    arrived();
}

// Kerning as the desktop has it: a canvas's 'auto' leaves out the pairs with a blank (" A").
export const kerning = 'normal';

function measuring() {
    if (!state.measure) {
        state.measure = document.createElement('canvas').getContext('2d');
        state.measure.fontKerning = kerning;
    }
    return state.measure;
}

// The font's ascent and descent in whole pixels at its size, as the page lays text out,
// and exact, from a size where rounding does not matter.
export function vertical(f) {
    const measure = measuring();
    const at = (px) => {
        measure.font = fontString(f, px);
        const m = measure.measureText('Ág');
        return [m.fontBoundingBoxAscent, m.fontBoundingBoxDescent];
    };
    const [a, d] = at(f.px), [a1, d1] = at(1000);
    return {a, d, exact: (a1 - d1) / 1000 * f.px};
}

// Text as the canvas draws it, for the program's layout of its captions, in CSS pixels
// at the screen's ratio. A font that is still loading is measured as its fallback, and
// everything is measured and painted again once it has loaded.
function measured(f) {
    const measure = measuring();
    measure.font = fontString(f);
    if (document.fonts && !state.loading.has(measure.font) && !document.fonts.check(measure.font)) {
        state.loading.add(measure.font);
        document.fonts.load(measure.font).then(() => repaintAll(), () => {});
    }
    return measure;
}

export function textWidth(text, f) {
    return measured(f).measureText(text).width / view.ratio;
}

// The line spacing is ascent, descent and line gap, as the desktop's is; canvas metrics
// have no line gap, a line box of normal height has it. Measured once per face, at a
// size where rounding does not matter.
export function fontVertical(f) {
    const m = measured(f).measureText('Ág');
    const key = fontString(f, 1000);
    let perPx = state.spacings.get(key);
    if (perPx === undefined) {
        const probe = document.createElement('div');
        probe.style.cssText = 'position:absolute;visibility:hidden;line-height:normal;' +
            'white-space:pre;left:0;top:0';
        probe.style.font = key;
        probe.textContent = 'Ág';
        document.body.appendChild(probe);
        perPx = probe.getBoundingClientRect().height / 1000;
        probe.remove();
        state.spacings.set(key, perPx);
    }
    const ascent = (m.fontBoundingBoxAscent || m.actualBoundingBoxAscent) / view.ratio;
    const descent = (m.fontBoundingBoxDescent || m.actualBoundingBoxDescent) / view.ratio;
    return {ascent, descent, lineSpacing: perPx * f.px || ascent + descent};
}
