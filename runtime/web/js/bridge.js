// The calls the C++ side makes into the page (emscripten --js-library). Each one hands its
// arguments, texts decoded, to the page runtime (forms-runtime.js, loaded before this).
var RtBridge = {
    $rtPage: function() {
        return globalThis.FormsRuntime;
    },
    rt_open__deps: ['$rtPage'],
    rt_open: function(caption, width, height, color) {
        rtPage().open(UTF8ToString(caption), width, height, color);
    },
    rt_caption__deps: ['$rtPage'],
    rt_caption: function(caption) {
        rtPage().caption(UTF8ToString(caption));
    },
    rt_back_color__deps: ['$rtPage'],
    rt_back_color: function(color) {
        rtPage().backColor(color);
    },
    rt_element__deps: ['$rtPage'],
    rt_element: function(id, kind, name, index, group) {
        rtPage().element(id, UTF8ToString(kind), UTF8ToString(name), index, group);
    },
    rt_update__deps: ['$rtPage'],
    rt_update: function(id, x, y, w, h, visible, enabled, text, value) {
        rtPage().update(id, x, y, w, h, visible, enabled, UTF8ToString(text), value);
    },
    rt_name__deps: ['$rtPage'],
    rt_name: function(id, label, labelledBy) {
        rtPage().name(id, UTF8ToString(label), labelledBy);
    },
    rt_aria_later__deps: ['$rtPage'],
    rt_aria_later: function() {
        rtPage().ariaLater();
    },
    rt_commit__deps: ['$rtPage'],
    rt_commit: function() {
        rtPage().commit();
    },
    rt_focus_frame__deps: ['$rtPage'],
    rt_focus_frame: function(id, x, y, w, h) {
        rtPage().focusFrame(id, x, y, w, h);
    },
    rt_font__deps: ['$rtPage'],
    rt_font: function(id, name, px, bold, italic, underline) {
        rtPage().font(id, UTF8ToString(name), px, bold, italic, underline);
    },
    rt_remove__deps: ['$rtPage'],
    rt_remove: function(id) {
        rtPage().remove(id);
    },
    rt_focus__deps: ['$rtPage'],
    rt_focus: function(id) {
        rtPage().focus(id);
    },
    rt_tab_index__deps: ['$rtPage'],
    rt_tab_index: function(id, n) {
        rtPage().tabIndex(id, n);
    },
    rt_picture__deps: ['$rtPage'],
    rt_picture: function(id, w, h, argb) {
        rtPage().picture(id, w, h, HEAPU32.subarray(argb >> 2, (argb >> 2) + w * h));
    },
    rt_paint_begin__deps: ['$rtPage'],
    rt_paint_begin: function(x, y, w, h, color) {
        rtPage().paintBegin(x, y, w, h, color);
    },
    rt_paint_end__deps: ['$rtPage'],
    rt_paint_end: function() {
        rtPage().paintEnd();
    },
    rt_paint_text__deps: ['$rtPage'],
    rt_paint_text: function(x, y, w, h, text, font, px, bold, italic, underline, align) {
        rtPage().paintText(x, y, w, h, UTF8ToString(text),
                           {name: UTF8ToString(font), px, bold, italic, underline}, align);
    },
    rt_paint_border__deps: ['$rtPage'],
    rt_paint_border: function(x, y, w, h) {
        rtPage().paintBorder(x, y, w, h);
    },
    rt_paint_picture__deps: ['$rtPage'],
    rt_paint_picture: function(id, x, y, w, h) {
        rtPage().paintPicture(id, x, y, w, h);
    },
    rt_paint_line__deps: ['$rtPage'],
    rt_paint_line: function(x1, y1, x2, y2, color) {
        rtPage().paintLine(x1, y1, x2, y2, color);
    },
    rt_timer_start__deps: ['$rtPage'],
    rt_timer_start: function(id, interval) {
        rtPage().timerStart(id, interval);
    },
    rt_timer_stop__deps: ['$rtPage'],
    rt_timer_stop: function(id) {
        rtPage().timerStop(id);
    },
    rt_now__deps: ['$rtPage'],
    rt_now: function() {
        return rtPage().now();
    },
    rt_locale__deps: ['$rtPage'],
    rt_locale: function(buffer, size) {
        stringToUTF8(rtPage().locale(), buffer, size);
    },
    rt_ended__deps: ['$rtPage'],
    rt_ended: function() {
        rtPage().ended();
    },
    // The handler waits here, its wasm suspended, until the dialog closes.
    rt_message__deps: ['$rtPage'],
    rt_message: function(title, text, style) {
        var t = UTF8ToString(title), m = UTF8ToString(text);
        return Asyncify.handleSleep(function(wakeUp) {
            rtPage().message(t, m, style, function() {
                wakeUp(0);
            });
        });
    },
};
mergeInto(LibraryManager.library, RtBridge);
