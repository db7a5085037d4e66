// A page for the C++ side's tests under node: each call the backend makes is written as one
// line of a log ("name arg arg ..."), which the test takes and reads. FAKE_CALLS, the calls
// logged, is generated from page_calls.h and put before this; those that return something
// are written here.
var FakePage = {
    $fakeLog: [],
    $fakeCall__deps: ['$fakeLog'],
    $fakeCall: function(name, args) {
        fakeLog.push([name].concat(args).join(' '));
    },
    fake_page_take__deps: ['$fakeLog', 'malloc'],
    fake_page_take: function() {
        var text = fakeLog.join('\n');
        fakeLog.length = 0;
        var size = lengthBytesUTF8(text) + 1;
        var ptr = _malloc(size);
        stringToUTF8(text, ptr, size);
        return ptr;
    },
};
Object.keys(FAKE_CALLS).forEach(function(name) {
    var kinds = FAKE_CALLS[name];
    FakePage[name + '__deps'] = ['$fakeCall'];
    // Texts are decoded; every other argument is logged as given.
    FakePage[name] = new Function('return function() { var a = [];' +
        ' for (var i = 0; i < arguments.length; ++i) a.push("' + kinds + '".charAt(i) === "s" ?' +
        ' JSON.stringify(UTF8ToString(arguments[i])) : arguments[i]);' +
        ' fakeCall("' + name.slice(3) + '", a); }')();
});
FakePage.rt_now = function() { return 46378.5; };
// A line's or a border's pixels: the colour, the number of runs, then each run's x y w h.
FakePage.rt_paint_runs__deps = ['$fakeCall'];
FakePage.rt_paint_runs = function(color, runs, count) {
    fakeCall('paint_runs', [color, count].concat(Array.from(HEAP32.subarray(runs >> 2, (runs >> 2) + 4 * count))));
};
// Text as wide as half its pixel size a code point; ascent three quarters of it, descent a
// quarter, lines a quarter apart.
FakePage.rt_text_width = function(text, families, px, bold, italic) {
    return Array.from(UTF8ToString(text)).length * px / 2;
};
FakePage.rt_font_vertical = function(families, px, bold, italic, out) {
    HEAPF64[out >> 3] = 0.75 * px;
    HEAPF64[(out >> 3) + 1] = 0.25 * px;
    HEAPF64[(out >> 3) + 2] = 1.25 * px;
};
FakePage.rt_test_clock = function() { return NaN; };
// A Czech browser, whose own conventions the runtime's row overrides.
FakePage.rt_language = function(buffer, size) { stringToUTF8('cs-CZ', buffer, size); };
FakePage.rt_locale = function(buffer, size) { stringToUTF8('cs-CZ\t.\tHH:mm\tyyyy/M/d', buffer, size); };
mergeInto(LibraryManager.library, FakePage);
