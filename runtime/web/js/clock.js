// Time on the page: the program's timers, and the test-only clock.
//
// NAME.html?testclock=<ms since epoch, as local time> gives the program the tests' manual
// clock, which the wasm keeps (as the desktop tests' driver does), and
// window.formsTest = { advance(ms) }, which moves it on and runs the ticks due in its order.
// Without it none of this exists: the page uses the browser's clock and setInterval.
import {blocked, ended, waiting, wasm} from './program.js';

const query = new URLSearchParams(location.search);
const testClockStart = query.has('testclock') ? Number(query.get('testclock')) : NaN;
export const manual = Number.isFinite(testClockStart);

// The test clock's entry of the page's own deadline (placing lagging ARIA elements).
const DEADLINE_KEY = 0;

const state = {
    held: [],            // timers that fell due while a message box was open
    intervals: new Map(), // timer id -> setInterval handle (not under the test clock)
    manualNow: testClockStart, // the test clock's time, as the wasm last gave it
    ticking: false,      // a timer's tick runs
    deadline: null,      // what runs at the page's deadline
    deadlineTimer: 0,
};

export const pageNow = () => (manual ? state.manualNow : performance.now());
export const isTicking = () => state.ticking;

function runTick(id) {
    state.ticking = true;
    try {
        wasm()._web_tick(id);
    } finally {
        state.ticking = false;
    }
}

function tick(id) {
    if (ended() || !wasm())
        return;
    // Held while a message box is open, one tick of a timer at most, as on the desktop.
    if (waiting()) {
        if (!state.held.includes(id))
            state.held.push(id);
        return;
    }
    runTick(id);
}

// The ticks that fell due under a message box, once it has closed.
export function releaseHeld() {
    while (state.held.length && !blocked())
        runTick(state.held.shift());
}

// fn runs at due (the page's clock): one deadline at a time, a new one replacing it.
export function setDeadline(due, fn) {
    state.deadline = fn;
    // Under the test clock, advance() runs it when it passes due.
    if (manual) {
        wasm()._web_clock_once(DEADLINE_KEY, due);
    } else {
        clearTimeout(state.deadlineTimer);
        state.deadlineTimer = setTimeout(() => {
            state.deadlineTimer = 0;
            fn();
        }, Math.max(0, due - performance.now()));
    }
}

// The test clock's entries fall due in its order, each a top-level call into the wasm
// (a tick's handler may wait on a message box).
export function advance(ms) {
    if (!(ms >= 0))
        throw new RangeError('time runs forward');
    const M = wasm();
    if (!M)
        throw new Error('the program has not started');
    const until = state.manualNow + ms;
    for (let key; (key = M._web_clock_next(until)) >= 0;) {
        state.manualNow = M._web_clock_now();
        if (key === DEADLINE_KEY)
            state.deadline?.();
        else
            tick(key);
    }
    state.manualNow = until;
}

export function timerStart(id, interval) {
    timerStop(id);
    if (!manual)
        state.intervals.set(id, setInterval(() => tick(id), interval));
}

export function timerStop(id) {
    if (!manual && state.intervals.has(id))
        clearInterval(state.intervals.get(id));
    state.intervals.delete(id);
    const i = state.held.indexOf(id);
    if (i >= 0)
        state.held.splice(i, 1);
}

// The program has ended: no timer runs again.
export function stopAll() {
    for (const h of state.intervals.values())
        clearInterval(h);
    state.intervals.clear();
    state.held.length = 0;
    clearTimeout(state.deadlineTimer);
    state.deadline = null;
}

// Local date and time as a date value: days since 30 December 1899.
export function now() {
    const d = new Date();
    return (d.getTime() - d.getTimezoneOffset() * 60000) / 86400000 + 25569;
}

export function testClock() {
    return manual ? testClockStart : NaN;
}
