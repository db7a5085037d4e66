// The page's calls whose glue is more than decoding texts (emscripten --js-library). The
// others are generated from page_calls.h, which declares every call, and put before these.
var RtBridge = {
    rt_picture__deps: ['$rtPage'],
    rt_picture: function(id, w, h, argb) {
        rtPage().picture(id, w, h, HEAPU32.subarray(argb >> 2, (argb >> 2) + w * h));
    },
    rt_paint_text__deps: ['$rtPage'],
    rt_paint_text: function(left, top, w, h, x, y, text, families, px, bold, italic, underline, width) {
        rtPage().paintText(left, top, w, h, x, y, UTF8ToString(text),
                           {families: UTF8ToString(families), px, bold, italic, underline}, width);
    },
    rt_paint_runs__deps: ['$rtPage'],
    rt_paint_runs: function(color, runs, count) {
        rtPage().paintRuns(color, HEAP32.subarray(runs >> 2, (runs >> 2) + 4 * count));
    },
    rt_text_width__deps: ['$rtPage'],
    rt_text_width: function(text, families, px, bold, italic) {
        return rtPage().textWidth(UTF8ToString(text), {families: UTF8ToString(families), px, bold, italic});
    },
    rt_font_vertical__deps: ['$rtPage'],
    rt_font_vertical: function(families, px, bold, italic, out) {
        var v = rtPage().fontVertical({families: UTF8ToString(families), px, bold, italic});
        HEAPF64[out >> 3] = v.ascent;
        HEAPF64[(out >> 3) + 1] = v.descent;
        HEAPF64[(out >> 3) + 2] = v.lineSpacing;
    },
    rt_language__deps: ['$rtPage'],
    rt_language: function(buffer, size) {
        stringToUTF8(rtPage().language(), buffer, size);
    },
    rt_locale__deps: ['$rtPage'],
    rt_locale: function(buffer, size) {
        stringToUTF8(rtPage().locale(), buffer, size);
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
