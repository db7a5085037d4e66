// The page side of a forms program: fills #form with one canvas and the DOM controls, brings
// pointer, keyboard, timer and window input to the program (wasm), shows message boxes as a
// modal <dialog>, and the ended state. The program's side decides what stands where.
//
// Test-only switch: NAME.html?testclock=<ms since epoch, as local time> gives the program the
// tests' manual clock, which the wasm keeps (as the desktop tests' driver does), and
// window.formsTest = { advance(ms) }, which moves it on and runs the ticks due in its order.
// Without it none of this exists.
(function() {
    'use strict';

    const DOM_KINDS = new Set(['commandbutton', 'textbox', 'optionbutton', 'frame']);
    const PLACED = 'position:absolute;box-sizing:border-box;margin:0;';
    // A drawn control's element, empty, in the layer over the canvas that is there for
    // assistive technology only (unseen, the pointer passes through it): placed by a
    // transform from the corner, so that a moving picture costs no layout, and with no more
    // style than that, so that thousands of them cost little.
    const DRAWN = 'position:absolute;left:0;top:0;';
    const LAYER = 'position:absolute;left:0;top:0;opacity:0;pointer-events:none;';
    const query = new URLSearchParams(location.search);
    const testClock = query.has('testclock') ? Number(query.get('testclock')) : NaN;
    const manual = Number.isFinite(testClock);

    let M = null;                  // the program's module
    let formEl = null, canvas = null, ctx = null;
    let width = 0, height = 0, ratio = 1;
    let dialogOpen = false, isEnded = false;
    // Whether the user moves about with the keyboard: only then does a focus the program
    // moves show its ring, as the desktop draws focus frames only after Tab.
    let byKeyboard = false;
    const elements = new Map();    // element id -> {el, input, kind, font, text}
    // Elements made since the last commit, joined to the page in one insertion each: the DOM
    // controls to #form, the drawn controls' to the layer after them (as the desktop tells
    // assistive technology of its widgets, then of what it draws). A drawn control's element
    // is only a record until then: a control array's thousands are made from one string of
    // markup and styled once each, not node by node and property by property.
    let pending = null, pendingDrawn = [], layer = null;
    // The focus frame of a drawn control (a picture box): the element, and whose it is.
    let frameEl = null, frameOf = 0;
    let statusEl = null; // the live region of the form's announcements
    // What only assistive technology meets: one pixel, clipped away.
    const UNSEEN = 'position:absolute;left:0;top:0;width:1px;height:1px;overflow:hidden;' +
        'clip-path:inset(50%);white-space:nowrap;';
    let focusing = false; // the program moves the focus: the form knows already
    const pictures = new Map();    // picture id -> canvas with its pixels
    const held = [];               // timers that fell due while a message box was open
    const intervals = new Map();   // timer id -> setInterval handle (not under the test clock)
    let manualNow = testClock;     // the test clock's time, as the wasm last gave it
    const PLACE_KEY = 0;           // the placing of lagging elements on the test clock
    // A new ratio or size that came while a message box was open: sent when it closes.
    let resizeHeld = false;

    const blocked = () => !M || dialogOpen || isEnded;

    // Calls into the program, never while it waits on a message box (its wasm is suspended
    // then) or after it has ended.
    function call(name, ...args) {
        if (!blocked())
            M['_' + name](...args);
    }

    function withText(text, fn) {
        const size = M.lengthBytesUTF8(text) + 1;
        const ptr = M._malloc(size);
        M.stringToUTF8(text, ptr, size);
        try {
            fn(ptr);
        } finally {
            M._free(ptr);
        }
    }

    const css = (color) => '#' + (color & 0xFFFFFF).toString(16).padStart(6, '0');
    const dev = (v) => Math.round(v * ratio);

    function place(el, x, y, w, h) {
        el.style.left = x + 'px';
        el.style.top = y + 'px';
        el.style.width = Math.max(0, w) + 'px';
        el.style.height = Math.max(0, h) + 'px';
    }

    // ---- The canvas ---------------------------------------------------------------------

    function sizeCanvas() {
        ratio = window.devicePixelRatio || 1;
        canvas.width = Math.max(1, dev(width));
        canvas.height = Math.max(1, dev(height));
        canvas.style.width = width + 'px';
        canvas.style.height = height + 'px';
        formEl.style.width = width + 'px';
        formEl.style.height = height + 'px';
        // Desynchronized: a frame that changes only the canvas goes to the screen without a
        // main frame of the page (style, layout, paint, commit), which costs more than the
        // drawing itself.
        ctx = canvas.getContext('2d', {desynchronized: true});
        ctx.imageSmoothingEnabled = false;
    }

    // ---- The window fitted to a narrow viewport --------------------------------------------

    // A window wider than the viewport (a phone's) is drawn smaller, whole, with no sideways
    // scroll: zoomed, so that the page lays it out at its drawn size. The form keeps its own
    // pixels; a point of the page is mapped back to them here alone.
    let fit = 1;
    function fitWindow() {
        const win = document.getElementById('window');
        if (!win)
            return;
        win.style.zoom = '';
        const margin = parseFloat(getComputedStyle(document.body).paddingLeft) || 0;
        const room = document.documentElement.clientWidth - 2 * margin;
        fit = Math.min(1, room / win.offsetWidth);
        if (!(fit > 0))
            fit = 1;
        win.style.zoom = fit < 1 ? String(fit) : '';
        win.style.setProperty('--fit', String(fit));
    }

    // The client area's pixels of a pointer event's place on the page.
    function formPixels(e) {
        const r = canvas.getBoundingClientRect();
        const kx = r.width > 0 ? width / r.width : 1, ky = r.height > 0 ? height / r.height : 1;
        return [(e.clientX - r.left) * kx, (e.clientY - r.top) * ky];
    }

    // A new ratio (zoom, another screen) or a new size: every pixel again. The canvas is
    // cleared at once, so while a message box holds the program the request waits for it.
    function repaintAll() {
        sizeCanvas();
        fitWindow();
        if (dialogOpen)
            resizeHeld = true;
        else
            call('web_resize', width, height);
    }

    function releaseResize() {
        if (resizeHeld && !blocked()) {
            resizeHeld = false;
            M._web_resize(width, height);
        }
    }

    // ---- The drawn controls' places in the ARIA layer ----------------------------------------

    // A drawn control that a tick moves within PLACE_EVERY ms of its element's last move
    // (a flying ball, every tick) has its element moved once in that time, and last to where
    // the control stands: each move restyles the page and makes it run a main frame, which a
    // frame that changes only the (desynchronized) canvas does not need. What input moves is
    // placed at once: the user looks for it there next.
    const PLACE_EVERY = 250;
    let ticking = false;
    const moving = new Set();      // records whose element lags behind the control
    let placeDue = Infinity, placeTimer = 0;
    const pageNow = () => (manual ? manualNow : performance.now());
    const translate = (rec) => 'translate(' + rec.x + 'px,' + rec.y + 'px)';

    function placeDrawn(rec) {
        rec.el.style.transform = translate(rec);
        rec.placedAt = pageNow();
        moving.delete(rec);
    }

    function moveDrawn(rec) {
        if (!ticking || pageNow() - rec.placedAt >= PLACE_EVERY) {
            placeDrawn(rec);
            return;
        }
        moving.add(rec);
        const due = rec.placedAt + PLACE_EVERY;
        if (due < placeDue) {
            placeDue = due;
            // Under the test clock, its advance() places them when it passes placeDue.
            if (manual) {
                M._web_clock_once(PLACE_KEY, due);
            } else {
                clearTimeout(placeTimer);
                placeTimer = setTimeout(placeMoving, Math.max(0, due - performance.now()));
            }
        }
    }

    // All the lagging elements at once, in one restyle.
    function placeMoving() {
        placeDue = Infinity;
        placeTimer = 0;
        for (const rec of moving)
            placeDrawn(rec);
    }

    function watchRatio() {
        const mq = matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
        mq.addEventListener('change', () => {
            repaintAll();
            watchRatio();
        }, {once: true});
    }

    function fillDev(x0, y0, x1, y1) {
        ctx.fillRect(dev(x0), dev(y0), dev(x1) - dev(x0), dev(y1) - dev(y0));
    }

    // f.families: the faces the wasm gives for the layout's font (the desktop's). The site
    // carries Liberation Sans as "Formy Sans" (its licence reserves the name for the original),
    // so that name stands for it, whatever the visitor's machine has installed.
    const siteFamilies = (families) => families.replace(/"Liberation Sans"/g, '"Formy Sans"');

    function fontString(f, px = f.px * ratio) {
        return (f.italic ? 'italic ' : '') + (f.bold ? 'bold ' : '') + px + 'px ' +
            siteFamilies(f.families);
    }

    // ---- Fonts ----------------------------------------------------------------------------

    // The form shows once the faces its first frame uses are loaded, and no others: a form
    // with no bold text does not wait for Bold. A face that comes later (the one with Greek
    // and Cyrillic, when a name typed needs it) has everything drawn again when it is there.
    let shown = false;
    const awaited = [];

    // A text is about to be drawn in a font: its faces are fetched if they are not there.
    function useFace(font, text) {
        if (!document.fonts || document.fonts.check(font, text))
            return;
        const loading = document.fonts.load(font, text);
        if (!shown)
            awaited.push(loading);
    }

    // Run once the program's first frame is made (main has returned or waits on a box).
    function showFirstFrame() {
        for (const rec of elements.values())
            if (!rec.drawn && rec.font)
                useFace(fontString(rec.font, rec.font.px), rec.text || ' ');
        const show = () => {
            shown = true;
            if (formEl)
                formEl.style.opacity = '';
        };
        if (!awaited.length) {
            show();
            return;
        }
        Promise.allSettled(awaited).then(() => {
            awaited.length = 0;
            fontsArrived();
            show();
        });
    }

    // What was measured in another face is measured again, and everything drawn again.
    function fontsArrived() {
        if (!formEl || isEnded)
            return;
        spacings.clear();
        for (const rec of elements.values()) {
            rec.vertical = null;
            if (rec.kind === 'commandbutton')
                centreCaption(rec);
        }
        // Under a message box the form keeps what it shows until the box closes.
        if (dialogOpen)
            resizeHeld = true;
        else
            repaintAll();
    }

    // The font's ascent and descent in whole pixels at its size, as the page lays text out,
    // and exact, from a size where rounding does not matter.
    let measure = null;
    function vertical(f) {
        measure = measure || document.createElement('canvas').getContext('2d');
        const at = (px) => {
            measure.font = fontString(f, px);
            const m = measure.measureText('Ág');
            return [m.fontBoundingBoxAscent, m.fontBoundingBoxDescent];
        };
        const [a, d] = at(f.px), [a1, d1] = at(1000);
        return {a, d, exact: (a1 - d1) / 1000 * f.px};
    }

    // A button's caption on the baseline where the desktop puts it: its middle plus half of
    // ascent less descent, rounded. The line box holds ascent and descent only, and the
    // padding moves its centre there.
    const BUTTON_BORDER = 1;
    function centreCaption(rec) {
        if (!rec.font || rec.h < 0)
            return;
        const v = rec.vertical || (rec.vertical = vertical(rec.font));
        const h = rec.h, line = v.a + v.d;
        const baseline = Math.round(h / 2 + v.exact / 2);
        const shift = 2 * (baseline - v.a - BUTTON_BORDER) - (h - 2 * BUTTON_BORDER - line);
        const s = rec.el.style;
        s.lineHeight = line + 'px';
        s.paddingTop = Math.max(0, shift) + 'px';
        s.paddingBottom = Math.max(0, -shift) + 'px';
    }

    // Text as the canvas draws it, for the program's layout of its captions, in CSS pixels
    // at the screen's ratio. A font that is still loading is measured as its fallback, and
    // everything is measured and painted again once it has loaded.
    const loading = new Set();
    function measured(f) {
        measure = measure || document.createElement('canvas').getContext('2d');
        measure.font = fontString(f);
        if (document.fonts && !loading.has(measure.font) && !document.fonts.check(measure.font)) {
            loading.add(measure.font);
            document.fonts.load(measure.font).then(() => repaintAll(), () => {});
        }
        return measure;
    }
    function textWidth(text, f) {
        return measured(f).measureText(text).width / ratio;
    }
    // The line spacing is ascent, descent and line gap, as the desktop's is; canvas metrics
    // have no line gap, a line box of normal height has it. Measured once per face, at a
    // size where rounding does not matter.
    const spacings = new Map();
    function fontVertical(f) {
        const m = measured(f).measureText('Ág');
        const key = fontString(f, 1000);
        let perPx = spacings.get(key);
        if (perPx === undefined) {
            const probe = document.createElement('div');
            probe.style.cssText = 'position:absolute;visibility:hidden;line-height:normal;' +
                'white-space:pre;left:0;top:0';
            probe.style.font = key;
            probe.textContent = 'Ág';
            document.body.appendChild(probe);
            perPx = probe.getBoundingClientRect().height / 1000;
            probe.remove();
            spacings.set(key, perPx);
        }
        const ascent = (m.fontBoundingBoxAscent || m.actualBoundingBoxAscent) / ratio;
        const descent = (m.fontBoundingBoxDescent || m.actualBoundingBoxDescent) / ratio;
        return {ascent, descent, lineSpacing: perPx * f.px || ascent + descent};
    }

    // Whole CSS pixels of a Bresenham line, in runs along its major axis, clipped to the
    // client area first (a line's ends may lie far outside it).
    function clipLine(x1, y1, x2, y2) {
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

    // A new element of a kind and control name, copied from the first one made: parsing its
    // styles once, not for each of a control array's thousands of elements. It takes the size
    // the first one is given, which a control array's elements mostly keep.
    const templates = new Map();
    function template(kind, name) {
        const key = kind + ' ' + name;
        let t = templates.get(key);
        if (t)
            return t;
        let el;
        if (kind === 'commandbutton') {
            el = document.createElement('button');
            el.type = 'button';
        } else if (kind === 'textbox') {
            el = document.createElement('input');
            el.type = 'text';
        } else if (kind === 'optionbutton') {
            el = document.createElement('label');
            const input = document.createElement('input');
            input.type = 'radio';
            el.append(input, document.createTextNode(''));
        } else if (kind === 'frame') {
            el = document.createElement('fieldset');
            el.appendChild(document.createElement('legend'));
        } else {
            // A drawn control: an element for assistive technology over its pixels.
            el = document.createElement('div');
            el.setAttribute('role', kind);
        }
        el.setAttribute('data-control', name);
        el.style.cssText = DOM_KINDS.has(kind) ? PLACED : DRAWN;
        t = {el, w: -1, h: -1};
        templates.set(key, t);
        return t;
    }

    // The elements that take the focus, kept among their siblings in the order of their places;
    // a drawn one's leaves the layer for #form, unseen there as in the layer. Moving the
    // focused element would blur it: it gets the focus back, as it had it.
    const tabbing = new Set();
    let tabOrderStale = false;
    function orderTabs() {
        tabOrderStale = false;
        const active = document.activeElement;
        let moved = false;
        for (const rec of tabbing)
            if (rec.el && rec.el.parentNode === layer) {
                rec.el.style.cssText += DRAWN + 'opacity:0;pointer-events:none;';
                formEl.insertBefore(rec.el, layer);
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
            const inDom = [...parent.children].filter((e) => e.rtId && tabbing.has(elements.get(e.rtId)));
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
        if (moved && active && active !== document.activeElement && active.isConnected) {
            focusing = true;
            try {
                active.focus({preventScroll: true, focusVisible: byKeyboard});
            } finally {
                focusing = false;
            }
        }
    }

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
    function joinDrawn() {
        const recs = pendingDrawn.filter((r) => !r.removed);
        pendingDrawn = [];
        if (!recs.length)
            return;
        let html = '';
        for (const r of recs) {
            r.size = sizeClass(r.w, r.h);
            html += '<div role="' + r.kind + '" data-control="' + escapeAttr(r.name) + '"';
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

    // ---- Input ----------------------------------------------------------------------------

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
        if (target === canvas)
            return 0;
        const [id, rec] = recordOf(target);
        return rec && !rec.drawn ? id : -1;
    }

    // The canvas and the DOM controls alike: every press in the form is reported, and until
    // all its buttons are up every move and release too, wherever the pointer goes; the
    // program decides where they belong (a press that slides off a button reaches nothing
    // else). A DOM control still does its own part: its click, caret and selection.
    function listenPointer() {
        let buttons = 0; // held since a press in the form
        formEl.addEventListener('pointerdown', (e) => {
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
        formEl.addEventListener('contextmenu', (e) => e.preventDefault());
        canvas.addEventListener('mousedown', (e) => e.preventDefault());
    }

    function listenWindow() {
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
            start = {x: e.clientX, y: e.clientY, w: width, h: height};
        });
        handle.addEventListener('pointermove', (e) => {
            if (!start || blocked())
                return;
            const w = Math.max(1, Math.round(start.w + (e.clientX - start.x) / fit));
            const h = Math.max(1, Math.round(start.h + (e.clientY - start.y) / fit));
            if (w !== width || h !== height) {
                width = w;
                height = h;
                repaintAll();
            }
        });
        const end = () => {
            start = null;
        };
        handle.addEventListener('pointerup', end);
        handle.addEventListener('pointercancel', end);
    }

    // The record of the element an event reached, from the control's element or inside it.
    function recordOf(target) {
        for (let n = target; n && n !== formEl; n = n.parentNode)
            if (n.rtId)
                return [n.rtId, elements.get(n.rtId)];
        return [0, null];
    }

    // One listener of each kind on #form for every control: a form may have thousands.
    function listenControls() {
        formEl.addEventListener('click', (e) => {
            const [id, rec] = recordOf(e.target);
            if (!rec)
                return;
            // A drawn button is pressed only by assistive technology: the pointer passes it.
            if (rec.kind === 'commandbutton' || rec.kind === 'button')
                call('web_click', id);
            // Keep what the program says, not what the browser toggled, when it refuses.
            if (rec.kind === 'optionbutton' && e.target === rec.input && blocked())
                rec.input.checked = rec.value;
        });
        const typed = (e) => {
            const [id, rec] = recordOf(e.target);
            if (rec && rec.kind === 'textbox' && !blocked())
                withText(rec.input.value, (ptr) => M._web_text(id, ptr));
        };
        formEl.addEventListener('input', (e) => {
            if (!e.isComposing)
                typed(e);
        });
        formEl.addEventListener('compositionend', typed);
        formEl.addEventListener('change', (e) => {
            const [id, rec] = recordOf(e.target);
            if (rec && rec.kind === 'optionbutton')
                call('web_select', id);
        });
        formEl.addEventListener('focusin', (e) => {
            const [id] = recordOf(e.target);
            if (id && !focusing)
                call('web_focus', id);
            showFocusFrame();
        });
        formEl.addEventListener('focusout', () => queueMicrotask(showFocusFrame));
        // Tab, or the arrows among options: from now on the focus shows where it goes.
        document.addEventListener('keydown', (e) => {
            if (e.key === 'Tab' || e.key.startsWith('Arrow'))
                byKeyboard = true;
        }, true);
        document.addEventListener('pointerdown', () => {
            byKeyboard = false;
        }, true);
    }

    // A drawn control's focus frame shows while its element has the keyboard's focus.
    function showFocusFrame() {
        const rec = elements.get(frameOf);
        const shown = !!rec && document.activeElement === rec.el && rec.el.matches(':focus-visible');
        frameEl.style.display = shown ? '' : 'none';
    }

    // ---- Timers ---------------------------------------------------------------------------

    function tick(id) {
        if (isEnded || !M)
            return;
        // Held while a message box is open, one tick of a timer at most, as on the desktop.
        if (dialogOpen) {
            if (!held.includes(id))
                held.push(id);
            return;
        }
        runTick(id);
    }

    function runTick(id) {
        ticking = true;
        try {
            M._web_tick(id);
        } finally {
            ticking = false;
        }
    }

    // ARIA elements that a mass change left for later: made in a task after the frame that
    // shows the change (or in 100 ms, where no frame comes), a part each task; held while a
    // message box is open.
    let ariaAsked = false, ariaHeld = false;
    function askAria() {
        if (ariaAsked)
            return;
        ariaAsked = true;
        let done = false;
        const go = () => {
            if (done)
                return;
            done = true;
            ariaAsked = false;
            if (blocked())
                ariaHeld = !isEnded;
            else
                M._web_aria();
        };
        requestAnimationFrame(() => setTimeout(go, 0));
        setTimeout(go, 100);
    }

    function releaseAria() {
        if (ariaHeld && !blocked()) {
            ariaHeld = false;
            M._web_aria();
        }
    }

    function releaseHeld() {
        while (held.length && !blocked())
            runTick(held.shift());
    }

    // The test clock's entries fall due in its order, each a top-level call into the wasm
    // (a tick's handler may wait on a message box).
    function advance(ms) {
        if (!(ms >= 0))
            throw new RangeError('time runs forward');
        if (!M)
            throw new Error('the program has not started');
        const until = manualNow + ms;
        for (let key; (key = M._web_clock_next(until)) >= 0;) {
            manualNow = M._web_clock_now();
            if (key === PLACE_KEY)
                placeMoving();
            else
                tick(key);
        }
        manualNow = until;
    }

    // ---- Locale ---------------------------------------------------------------------------

    // The browser's conventions for its language, for the languages the runtime's own table
    // (read by the wasm, as by the desktop) lacks.
    function intlLocale(lang) {
        const quote = (v) => (/[A-Za-z']/.test(v) ? "'" + v.replace(/'/g, '') + "'" : v);
        const when = new Date(2006, 0, 2, 9, 4, 5);
        const sep = new Intl.NumberFormat(lang).formatToParts(1.5)
            .find((p) => p.type === 'decimal');
        const tf = new Intl.DateTimeFormat(lang, {hour: 'numeric', minute: '2-digit',
                                                  second: '2-digit'});
        const h12 = tf.resolvedOptions().hour12;
        const time = tf.formatToParts(when).map((p) => {
            if (p.type === 'hour')
                return (h12 ? 'h' : 'H').repeat(p.value.length);
            return {minute: 'mm', second: 'ss', dayPeriod: 'AP'}[p.type] || quote(p.value);
        }).join('');
        const date = new Intl.DateTimeFormat(lang, {year: 'numeric', month: 'numeric',
                                                    day: 'numeric'})
            .formatToParts(when).map((p) => {
                if (p.type === 'year')
                    return 'yyyy';
                if (p.type === 'month' || p.type === 'day')
                    return (p.type === 'month' ? 'M' : 'd').repeat(p.value.length);
                return quote(p.value);
            }).join('');
        return [sep ? sep.value.charAt(0) : '.', time, date];
    }

    function localeOf(lang) {
        try {
            return [lang].concat(intlLocale(lang));
        } catch (e) {
            return [lang];
        }
    }

    // ---- What the program calls -----------------------------------------------------------

    // A drawn control's press and release actions (lapwatch's clock shows the date while
    // held), as buttons a screen reader's user presses: unseen, and out of the Tab order.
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

    const page = {
        attach(module) {
            M = module;
        },

        open(caption, w, h, color) {
            formEl = document.getElementById('form');
            formEl.textContent = '';
            formEl.style.position = 'relative';
            formEl.style.backgroundColor = css(color);
            // Hidden until the faces its first frame needs are there; its box stands meanwhile.
            formEl.style.opacity = '0';
            queueMicrotask(showFirstFrame);
            if (document.fonts)
                document.fonts.addEventListener('loadingdone', () => {
                    if (shown)
                        fontsArrived();
                });
            canvas = document.createElement('canvas');
            canvas.style.position = 'absolute';
            canvas.style.left = '0';
            canvas.style.top = '0';
            canvas.style.touchAction = 'none';
            canvas.setAttribute('aria-hidden', 'true');
            formEl.appendChild(canvas);
            frameEl = document.createElement('div');
            frameEl.className = 'focus-frame';
            frameEl.setAttribute('aria-hidden', 'true');
            frameEl.style.cssText = 'position:absolute;left:0;top:0;display:none;';
            formEl.appendChild(frameEl);
            // The form's announcements: a polite live region, there before its first text
            // so that a screen reader hears each one; unseen, as it only speaks.
            statusEl = document.createElement('div');
            statusEl.className = 'announcement';
            statusEl.setAttribute('role', 'status');
            statusEl.setAttribute('aria-live', 'polite');
            statusEl.style.cssText = UNSEEN;
            formEl.appendChild(statusEl);
            layer = document.createElement('div');
            layer.style.cssText = LAYER;
            layer.className = 'aria';
            formEl.appendChild(layer);
            width = w;
            height = h;
            sizeCanvas();
            fitWindow();
            addEventListener('resize', fitWindow);
            page.caption(caption);
            listenPointer();
            listenControls();
            listenWindow();
            watchRatio();
        },

        caption(text) {
            document.title = text;
            const el = document.getElementById('caption');
            if (el)
                el.textContent = text;
            if (formEl)
                formEl.setAttribute('aria-label', text);
        },

        backColor(color) {
            formEl.style.backgroundColor = css(color);
        },

        announce(text) {
            // A new node each time: the same result twice in a row is heard twice.
            if (statusEl) {
                const said = document.createElement('span');
                said.textContent = text;
                statusEl.replaceChildren(said);
            }
        },

        // What a held press does, and letting go, as buttons a screen reader's user presses
        // (lapwatch's clock shows the date while held): unseen, and out of the Tab order.
        actions(id, press, release) {
            const rec = elements.get(id);
            if (rec && !rec.el)
                rec.actions = [press, release]; // made with its element at the commit
            else if (rec)
                addActions(rec, id, press, release);
        },

        element(id, kind, name, index, group) {
            if (!DOM_KINDS.has(kind)) {
                const rec = {id, el: null, input: null, kind, name, index, drawn: true, font: null,
                             text: '', x: 0, y: 0, w: 0, h: 0, placed: false, visible: true,
                             enabled: true, placedAt: -Infinity, tabIndex: null, domId: null};
                elements.set(id, rec);
                pendingDrawn.push(rec);
                return;
            }
            const t = template(kind, name);
            const el = t.el.cloneNode(true);
            const input = kind === 'textbox' ? el : kind === 'optionbutton' ? el.firstChild : null;
            if (kind === 'optionbutton') {
                input.name = 'group' + group;
                // Its frame's group holds it for assistive technology, as the desktop's does;
                // the page keeps it beside the frame, where it is placed.
                const frame = group ? elements.get(group) : null;
                if (frame) {
                    el.id = 'rt-control-' + id;
                    const owns = frame.el.getAttribute('aria-owns');
                    frame.el.setAttribute('aria-owns', owns ? owns + ' ' + el.id : el.id);
                }
            }
            el.rtId = id;
            if (index >= 0)
                el.setAttribute('data-index', String(index));
            const rec = {el, input, kind, name, drawn: !DOM_KINDS.has(kind), font: null, text: null,
                         value: false, x: 0, y: 0, w: t.w, h: t.h, placed: false, visible: true,
                         enabled: true, template: t, placedAt: -Infinity};
            elements.set(id, rec);
            (pending ??= document.createDocumentFragment()).appendChild(el);
        },

        ariaLater() {
            askAria();
        },

        // The elements made meanwhile join the page, in the order they were made; those that
        // take the focus stand in the tab order.
        commit() {
            if (pending) {
                formEl.insertBefore(pending, layer);
                pending = null;
            }
            if (pendingDrawn.length)
                joinDrawn();
            if (tabOrderStale)
                orderTabs();
        },

        update(id, x, y, w, h, visible, enabled, text, value) {
            const rec = elements.get(id);
            if (!rec)
                return;
            if (!rec.el) {
                // Not on the page yet: its element is made with all of this at the commit.
                Object.assign(rec, {x, y, w, h, visible, enabled, text});
                return;
            }
            const el = rec.el, s = el.style;
            // Only what changed: the element of a moving picture gets its new place alone.
            const moved = x !== rec.x || y !== rec.y || !rec.placed;
            rec.x = x;
            rec.y = y;
            if (rec.drawn) {
                if (!rec.placed)
                    placeDrawn(rec);
                else if (moved)
                    moveDrawn(rec);
            } else if (moved) {
                s.left = x + 'px';
                s.top = y + 'px';
            }
            rec.placed = true;
            const t = rec.template;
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
            if (resized && rec.kind === 'commandbutton')
                centreCaption(rec);
            if (visible !== rec.visible) {
                rec.visible = visible;
                s.display = visible ? '' : 'none';
                if (visible && moving.has(rec))
                    placeDrawn(rec); // shown where it is, not where it was
            }
            if (enabled !== rec.enabled) {
                rec.enabled = enabled;
                if (rec.kind === 'commandbutton' || rec.kind === 'frame')
                    el.disabled = !enabled;
                else if (rec.input)
                    rec.input.disabled = !enabled;
                else
                    el.setAttribute('aria-disabled', enabled ? 'false' : 'true');
            }
            if (rec.text !== text) {
                rec.text = text;
                if (rec.drawn)
                    el.setAttribute('aria-label', text); // its spoken name
                else if (rec.kind === 'commandbutton')
                    el.textContent = text;
                else if (rec.kind === 'optionbutton')
                    el.lastChild.textContent = text;
                else if (rec.kind === 'frame')
                    el.firstChild.textContent = text;
            }
            if (rec.kind === 'textbox' && rec.input.value !== text)
                rec.input.value = text;
            if (rec.kind === 'optionbutton') {
                rec.value = !!value;
                rec.input.checked = rec.value;
            }
        },

        focusFrame(id, x, y, w, h) {
            frameOf = id;
            const s = frameEl.style;
            s.transform = 'translate(' + x + 'px,' + y + 'px)';
            s.width = w + 'px';
            s.height = h + 'px';
            showFocusFrame();
        },

        // A DOM control named by the layout (aria-label), or by another control's element.
        name(id, label, labelledBy) {
            const rec = elements.get(id);
            if (!rec)
                return;
            const el = rec.input || rec.el;
            if (label)
                el.setAttribute('aria-label', label);
            else
                el.removeAttribute('aria-label');
            const by = elements.get(labelledBy);
            if (by) {
                by.domId = 'control-' + labelledBy;
                if (by.el)
                    by.el.id = by.domId;
                el.setAttribute('aria-labelledby', by.domId);
            } else {
                el.removeAttribute('aria-labelledby');
            }
        },

        font(id, families, px, bold, italic, underline) {
            const rec = elements.get(id);
            if (!rec)
                return;
            rec.font = {families, px, bold, italic, underline};
            rec.vertical = null;
            const s = rec.el.style;
            s.fontFamily = siteFamilies(families);
            s.fontSize = px + 'px';
            s.fontWeight = bold ? 'bold' : 'normal';
            s.fontStyle = italic ? 'italic' : 'normal';
            s.textDecoration = underline ? 'underline' : 'none';
            if (rec.kind === 'commandbutton')
                centreCaption(rec);
            if (rec.input && rec.input !== rec.el) {
                rec.input.style.font = 'inherit';
                rec.input.style.textDecoration = 'inherit';
            }
        },

        remove(id) {
            const rec = elements.get(id);
            if (rec) {
                if (rec.el)
                    rec.el.remove();
                else
                    rec.removed = true; // left out at the commit
                moving.delete(rec);
                tabbing.delete(rec);
                elements.delete(id);
            }
        },

        // The program's focus: its ring shows only once the user moves with the keyboard.
        focus(id) {
            const rec = elements.get(id);
            if (rec) {
                page.commit();
                const el = rec.input || rec.el;
                if (document.activeElement !== el) {
                    focusing = true;
                    try {
                        el.focus({preventScroll: true, focusVisible: byKeyboard});
                    } finally {
                        focusing = false;
                    }
                }
            }
        },

        // A control's place in the tab order (n > 0), or out of it (-n, hidden or disabled):
        // the page keeps the elements in that order, so Tab needs no positive tabindex.
        tabIndex(id, n) {
            const rec = elements.get(id);
            if (!rec)
                return;
            rec.tabPlace = Math.abs(n);
            rec.tabIndex = n > 0 ? 0 : -1;
            if (rec.el)
                (rec.input || rec.el).tabIndex = rec.tabIndex;
            tabbing.add(rec);
            tabOrderStale = true;
        },

        picture(id, w, h, argb) {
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
        },

        paintBegin(x, y, w, h, color) {
            ctx.save();
            ctx.beginPath();
            ctx.rect(dev(x), dev(y), dev(x + w) - dev(x), dev(y + h) - dev(y));
            ctx.clip();
            ctx.fillStyle = css(color);
            fillDev(x, y, x + w, y + h);
            ctx.fillStyle = '#000';
        },

        paintEnd() {
            ctx.restore();
        },

        // One line of a caption as the program laid it out: its baseline's left end at x, y,
        // nothing of it outside the label's box.
        paintText(left, top, w, h, x, y, text, f, width) {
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
        },

        textWidth,
        fontVertical,

        // A one-pixel border on the rectangle's inner edge.
        paintBorder(x, y, w, h) {
            fillDev(x, y, x + w, y + 1);
            fillDev(x, y + h - 1, x + w, y + h);
            fillDev(x, y, x + 1, y + h);
            fillDev(x + w - 1, y, x + w, y + h);
        },

        // The picture's top left w by h pixels (no more than its control shows).
        paintPicture(id, x, y, w, h) {
            const pic = pictures.get(id);
            if (pic && w > 0 && h > 0)
                ctx.drawImage(pic, 0, 0, w, h, dev(x), dev(y), dev(x + w) - dev(x),
                              dev(y + h) - dev(y));
        },

        paintLine(x1, y1, x2, y2, color) {
            const l = clipLine(x1, y1, x2, y2);
            if (l) {
                ctx.fillStyle = css(color);
                drawLine(...l);
                ctx.fillStyle = '#000';
            }
        },

        timerStart(id, interval) {
            page.timerStop(id);
            if (!manual)
                intervals.set(id, setInterval(() => tick(id), interval));
        },

        timerStop(id) {
            if (!manual && intervals.has(id))
                clearInterval(intervals.get(id));
            intervals.delete(id);
            const i = held.indexOf(id);
            if (i >= 0)
                held.splice(i, 1);
        },

        // Local date and time as a date value: days since 30 December 1899.
        now() {
            const d = new Date();
            return (d.getTime() - d.getTimezoneOffset() * 60000) / 86400000 + 25569;
        },

        testClock() {
            return manual ? testClock : NaN;
        },

        language() {
            return navigator.language || 'cs';
        },

        locale() {
            return localeOf(page.language()).join('\t');
        },

        message(title, text, style, done) {
            let box = document.getElementById('msgbox');
            if (!box) {
                box = document.createElement('dialog');
                box.id = 'msgbox';
                const h = document.createElement('h2');
                h.className = 'caption';
                h.id = 'msgbox-caption';
                const p = document.createElement('p');
                p.className = 'text';
                p.id = 'msgbox-text';
                // Named by its caption and described by its text, as a screen reader
                // announces a desktop message box.
                box.setAttribute('aria-labelledby', h.id);
                box.setAttribute('aria-describedby', p.id);
                const ok = document.createElement('button');
                ok.type = 'button';
                ok.className = 'ok';
                ok.textContent = 'OK';
                ok.addEventListener('click', () => box.close());
                box.addEventListener('keydown', (e) => {
                    if (e.key === 'Enter') {
                        e.preventDefault();
                        box.close();
                    }
                });
                box.append(h, p, ok);
                document.body.appendChild(box);
            }
            box.querySelector('.caption').textContent = title;
            box.querySelector('.text').textContent = text;
            const icon = box.querySelector('.icon-error');
            if (style === 16 && !icon) {
                const i = document.createElement('span');
                i.className = 'icon-error';
                i.setAttribute('role', 'img');
                i.setAttribute('aria-label', 'Chyba');
                box.insertBefore(i, box.querySelector('.text'));
            } else if (style !== 16 && icon) {
                icon.remove();
            }
            const before = document.activeElement;
            dialogOpen = true;
            box.addEventListener('close', () => {
                dialogOpen = false;
                // Back where the form's focus still is; the suspended handler is not called.
                if (before && before.isConnected && before.focus) {
                    focusing = true;
                    try {
                        before.focus({preventScroll: true, focusVisible: byKeyboard});
                    } finally {
                        focusing = false;
                    }
                }
                done();
                // The handler has run on to its end, or waits on another box.
                releaseResize();
                releaseHeld();
                releaseAria();
            }, {once: true});
            box.showModal();
            box.querySelector('.ok').focus({focusVisible: byKeyboard});
        },

        ended() {
            isEnded = true;
            for (const h of intervals.values())
                clearInterval(h);
            intervals.clear();
            held.length = 0;
            clearTimeout(placeTimer);
            moving.clear();
            const win = document.getElementById('window') || document.body;
            for (const id of ['form', 'resize']) {
                const el = document.getElementById(id);
                if (el)
                    el.remove();
            }
            const p = document.createElement('p');
            p.id = 'ended';
            const a = document.createElement('a');
            a.href = 'index.html';
            a.textContent = 'Zpět na seznam programů';
            p.append('Program skončil. ', a);
            win.appendChild(p);
        },
    };

    globalThis.FormsRuntime = page;
    // A phone's narrow viewport: the window fitted to it from the box the page reserves,
    // before the first frame, so that nothing moves when the program opens.
    fitWindow();
    if (manual)
        window.formsTest = {advance};
})();
