// The program on the page: its wasm module, and whether it may be called now. Not while it
// waits on a message box (its wasm is suspended then), nor after it has ended.
const state = {module: null, waiting: false, ended: false};

export function attach(module) {
    state.module = module;
}

// The module itself, for the calls that the test clock's bookkeeping makes whatever else
// holds the program.
export const wasm = () => state.module;
export const waiting = () => state.waiting;
export const ended = () => state.ended;
export const blocked = () => !state.module || state.waiting || state.ended;

// A message box opens (the handler waits on it) or closes.
export function setWaiting(on) {
    state.waiting = on;
}

export function markEnded() {
    state.ended = true;
}

export function call(name, ...args) {
    if (!blocked())
        state.module['_' + name](...args);
}

// A call whose last argument is a text, handed over in the module's memory.
export function callWithText(name, id, text) {
    if (blocked())
        return;
    const M = state.module;
    const size = M.lengthBytesUTF8(text) + 1;
    const ptr = M._malloc(size);
    M.stringToUTF8(text, ptr, size);
    try {
        M['_' + name](id, ptr);
    } finally {
        M._free(ptr);
    }
}
