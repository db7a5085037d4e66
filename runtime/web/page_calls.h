#pragma once
// The page's side (js/bridge.js, then js/forms-runtime.js): what the C++ side asks of it.
// Coordinates are CSS pixels of the client area; texts are UTF-8.
#include <cstdint>

extern "C" {
void rt_open(const char* caption, int width, int height, std::uint32_t color);
void rt_caption(const char* caption);
void rt_back_color(std::uint32_t color);
// A native control's DOM element, by its record's role ("button", "textbox", "option",
// "group"); group: the element of the frame it stands in (0: the form's), an option's group.
void rt_native(int id, const char* role, const char* name, int index, int group);
// The element over a drawn control's pixels, with its ARIA role ("note", "img", "button",
// "separator"; "textbox", "radio", "group" for the native kinds' roles).
void rt_drawn(int id, const char* role, const char* name, int index);
void rt_update(int id, int x, int y, int w, int h, bool visible, bool enabled, const char* text,
               bool value);
// A DOM control's name for assistive technology where its content does not give it: an
// aria-label ("" for none), or the element (id) that names it, as a label names a text box.
void rt_name(int id, const char* label, int labelledBy);
// The elements made since the last commit join the page, all at once.
void rt_commit();
// Asks for web_aria() in a task after the next frame: ARIA elements are left to make.
void rt_aria_later();
// The focus frame of the drawn control whose element is id (0: none) at x, y, w by h; the
// page shows it while that element has the keyboard's focus.
void rt_focus_frame(int id, int x, int y, int w, int h);
// families: a CSS font-family list, the runtime's faces for the layout's font.
void rt_font(int id, const char* families, double px, bool bold, bool italic, bool underline);
void rt_remove(int id);
void rt_focus(int id);
// The place of a control that can take the focus among all of them, by tab order: n > 0
// while it is in the order, -n while it is out (hidden or disabled).
void rt_tab_index(int id, int n);
void rt_picture(int id, int width, int height, const std::uint32_t* argb);
// A repaint of the box: what follows, the display list's primitives, is clipped to it.
void rt_paint_begin(int x, int y, int w, int h);
void rt_paint_end();
void rt_fill(int x, int y, int w, int h, std::uint32_t color);
// One line of a caption laid out by the core, its baseline's left end at x, y, within the
// box left, top, w by h; width is its advance (for an underline).
void rt_paint_text(int left, int top, int w, int h, double x, double y, const char* text,
                   const char* families, int px, bool bold, bool italic, bool underline,
                   double width);
// Text as the page draws it (the core's text layout measures through these): the advance of
// a line of text, and the font's ascent, descent and line spacing, out[0..2].
double rt_text_width(const char* text, const char* families, int px, bool bold, bool italic);
void rt_font_vertical(const char* families, int px, bool bold, bool italic, double* out);
// The picture's top left w by h pixels at x, y.
void rt_paint_picture(int id, int x, int y, int w, int h);
// Whole pixels in one colour (a line's, a border's): count runs of x, y, w, h.
void rt_paint_runs(std::uint32_t color, const int* runs, int count);
void rt_timer_start(int id, int interval);
void rt_timer_stop(int id);
double rt_now();
// The test clock's start (NAME.html?testclock=: ms since the epoch, as local time); NaN
// without one. With it the wasm keeps the time and the timers on the tests' manual clock.
double rt_test_clock();
// The browser's language (navigator.language); then, only for a language the runtime's
// table lacks, "LANGUAGE\tSEPARATOR\tTIME\tDATE" from the browser's own conventions (Intl,
// whose first use costs a page's start-up some 15 ms).
void rt_language(char* buffer, int size);
void rt_locale(char* buffer, int size);
void rt_ended();
// A result the form announces, into the page's live region (role=status).
void rt_announce(const char* text);
// A drawn control's press and release actions (Control::pressAction, releaseAction), as
// buttons of its element for assistive technology; "" for none.
void rt_actions(int id, const char* press, const char* release);
// Returns when the user has closed the box; the wasm is suspended meanwhile (ASYNCIFY).
void rt_message(const char* title, const char* text, int style);
}
