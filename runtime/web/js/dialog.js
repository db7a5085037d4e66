// The message box, a modal <dialog> that the program's handler waits on (its wasm
// suspended meanwhile), and the page of a program that has ended.
import {releaseAria, stopPlacing} from './aria.js';
import {releaseHeld, stopAll} from './clock.js';
import {byKeyboard, focusQuietly} from './focus.js';
import {markEnded, setWaiting} from './program.js';
import {releaseResize} from './surface.js';

const ERROR_STYLE = 16; // the box with the error icon

function makeBox() {
    const box = document.createElement('dialog');
    box.id = 'msgbox';
    const h = document.createElement('h2');
    h.className = 'caption';
    h.id = 'msgbox-caption';
    const p = document.createElement('p');
    p.className = 'text';
    p.id = 'msgbox-text';
    // Named by its caption and described by its text, as a screen reader announces a
    // desktop message box.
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
    return box;
}

// While the box is open nothing calls into the program: input is dropped, and a timer that
// falls due is held (once) until it closes, as on the desktop.
export function message(title, text, style, done) {
    const box = document.getElementById('msgbox') || makeBox();
    box.querySelector('.caption').textContent = title;
    box.querySelector('.text').textContent = text;
    const icon = box.querySelector('.icon-error');
    if (style === ERROR_STYLE && !icon) {
        const i = document.createElement('span');
        i.className = 'icon-error';
        i.setAttribute('role', 'img');
        i.setAttribute('aria-label', 'Chyba');
        box.insertBefore(i, box.querySelector('.text'));
    } else if (style !== ERROR_STYLE && icon) {
        icon.remove();
    }
    const before = document.activeElement;
    setWaiting(true);
    box.addEventListener('close', () => {
        setWaiting(false);
        // Back where the form's focus still is; the suspended handler is not called.
        if (before && before.isConnected && before.focus)
            focusQuietly(before);
        done();
        // The handler has run on to its end, or waits on another box.
        releaseResize();
        releaseHeld();
        releaseAria();
    }, {once: true});
    box.showModal();
    box.querySelector('.ok').focus({focusVisible: byKeyboard()});
}

export function ended() {
    markEnded();
    stopAll();
    stopPlacing();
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
}
