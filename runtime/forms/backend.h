#pragma once
// The contract between a form and a backend that puts it on a real screen (runtime/qt with
// Qt Widgets, runtime/web in a browser) or on none (runtime/testing). A backend realises:
//
//  1. The outside world, as an Environment: a Scheduler that ticks the timers, a
//     MessagePresenter that shows message boxes, a Clock for the time of day, and the user's
//     Locale. main() wires the real ones; tests wire manual ones.
//  2. A FormBackend, told of every change the form makes, so that the screen follows it.
//  3. The controls of the native kinds (Control::isNative: command buttons, text boxes,
//     option buttons, frames) as toolkit widgets that show their properties and report the
//     user's clicks, typing and choices back through FormHost.
//  4. A Canvas on which the other kinds (labels, images, lines, picture boxes) paint
//     themselves, back to front in FormHost::stacking(), over the form's BackColor, and the
//     TextMetrics that the core lays captions out with (text_layout.h).
//  5. The user's mouse input, in scale units, through FormHost: every press, move and
//     release in the client area, those over native widgets too. A press on the drawn
//     surface is hit-tested by the form, so that what is on top is decided once, for
//     painting, presses and assistive technology alike; one that a native widget took is
//     that widget's control's. The form decides where what follows goes; a native widget
//     still clicks itself (clickControl), as its toolkit decides.
//  6. Each control to assistive technology with its Role, and named by
//     Control::accessibleName() where that is not "" (a picture's Czech name from the layout,
//     a text box by the label laid out for it), else by its text, else by its name.
//
// What differs by kind is said once, in the kind's class (controls.h): its KindTraits (layer,
// focus, presses), Role, text(), paint() and describe(). A backend maps scale units to
// pixels (Form::unitsPerPixel) and clamps what no screen can show; nothing else is its
// decision.
#include "controls.h"
#include "library/dates.h"
#include "library/interaction.h"
#include "library/locale.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <string>
#include <utility>
#include <vector>

namespace rt {

class Form;
class Timer;
struct FormLayout;
namespace testing {
class Driver;
}

// A measure in pixels as a backend hands it to its screen: to the nearest, NaN as 0, and
// no further out than 2^24, past which no screen shows anything (so it fits any int).
inline int clampPixel(double pixels) {
    constexpr double kPixelLimit = 1 << 24;
    if (std::isnan(pixels))
        return 0;
    return int(std::lround(std::clamp(pixels, -kPixelLimit, kPixelLimit)));
}

// Where a backend shows the focus frame of a drawn control that covers the pixels [x, x + w)
// by [y, y + h) of a client area width by height: about its part inside, or, for one beyond
// an edge (a picture before it moves in), a strip along that edge beside it, so that
// the focus is never unseen.
struct FocusFrame {
    int x, y, w, h;
    bool operator==(const FocusFrame&) const = default;
};
inline constexpr int kFocusStrip = 4;
inline FocusFrame focusFrameFor(int x, int y, int w, int h, int width, int height) {
    // [from, to) brought into [0, size), at least kFocusStrip long where the client area is.
    auto within = [](int from, int to, int size) {
        const int s = std::max(size, kFocusStrip);
        const int a = std::clamp(from, 0, s - kFocusStrip);
        return std::pair{a, std::max(std::clamp(to, kFocusStrip, s), a + kFocusStrip)};
    };
    const auto [left, right] = within(x, x + w, width);
    const auto [top, bottom] = within(y, y + h, height);
    return {left, top, right - left, bottom - top};
}

// Starts and stops the ticks of timers. A tick is delivered by FormHost::timerTick.
class Scheduler {
public:
    virtual ~Scheduler() = default;
    virtual void start(Timer& timer) = 0; // tick every Interval ms from now on
    virtual void stop(Timer& timer) = 0;
};

// The outside world a form runs in.
struct Environment {
    Scheduler& scheduler;
    MessagePresenter& messages;
    const Clock& clock;
    Locale locale;
    std::string programName; // the title of a message box given none
};

// What a form tells its screen. Each call comes once the change is made.
class FormBackend {
public:
    virtual ~FormBackend() = default;
    // A control loaded into a control array after the backend was set; those made before
    // are in Form::controls().
    virtual void controlAdded(Control& control) = 0;
    // Called as the control goes: it may be read no further than its address.
    virtual void controlRemoved(Control& control) = 0;
    virtual void controlChanged(Control& control, Aspect aspect) = 0;
    virtual void formChanged(Aspect aspect) = 0; // Caption or BackColor
    virtual void focusChanged(Control* control) = 0;
    virtual void closeForm() = 0; // End: the window goes and the program ends
    // A result the form announces (Form::Announce): told to assistive technology as it
    // appears, politely, without moving the focus; nothing on the screen changes.
    virtual void announce(const std::string& text) = 0;
};

// Where a drawn control paints itself. Places are in the form's scale units from the client
// area's top left, as Control::bounds() gives them; the backend maps them to pixels.
class Canvas {
public:
    // Black text in a box; alignment 0 left, 1 right, 2 centre. The backend lays it out in
    // the box's pixels with the core's layOutText (text_layout.h; a TextLayouts keeps them),
    // measured by its own TextMetrics, and draws each line's text, blanks included, with
    // its baseline's left end at the line's point and at the layout's pixel size, nothing
    // of it outside the box. What wraps where, the size (never below the legible floor) and
    // which lines show are the layout's, not the backend's.
    virtual void text(const Rect& box, const std::string& text, const Font& font,
                      int alignment) = 0;
    // A black border one pixel wide just inside a box.
    virtual void border(const Rect& box) = 0;
    // A picture at its own size in pixels from a box's top left; nothing of it past the box.
    virtual void picture(const Rect& box, const Picture& picture) = 0;
    // A line one pixel wide between two points.
    virtual void line(double x1, double y1, double x2, double y2, Color colour) = 0;

protected:
    ~Canvas() = default;
};

// What a backend may do to a form: start it, pass it the user's input and the timers' ticks,
// and read what it needs to draw it. The program's own side of the form is Form itself.
class FormHost {
public:
    explicit FormHost(Form& form) : form_(&form) {}
    Form& form() const { return *form_; }

    // Raises Load, then starts the timers enabled in the layout and sets the first focus.
    void start();
    void setBackend(FormBackend* backend);
    FormBackend* backend() const;
    // The window's client area changed size (scale units).
    void resizeClient(Single scaleWidth, Single scaleHeight);

    // Every drawn and native control, back to front: labels beneath, then pictures and
    // lines, then native controls; a control in a frame just above its frame.
    const std::vector<Control*>& stacking() const;
    // The frontmost shown, enabled control under a point that takes presses, or nullptr.
    Control* hitTest(Single x, Single y) const;

    // Mouse input in scale units from the client area's top left; `buttons` are all those
    // held now, as the toolkit says (a press's own included). A press goes to the topmost
    // control under the pointer that takes presses, else to the form; while any button is
    // held, moves and the release go where the first press went, and nowhere else: a press
    // that slides off a control reaches neither the form nor what it is released over. A
    // release with no press seen goes where a press there would have gone. A release the
    // toolkit never passed on (a popup menu took it) ends the capture at the next press or
    // move with no other button held.
    void mousePress(Integer button, Integer buttons, Integer shift, Single x, Single y);
    // A press that a native widget took itself: as mousePress, but the press is its
    // control's (the toolkit found the widget under the pointer), or, where that control
    // takes no press now (disabled), what lies beneath it.
    void nativePress(Control& control, Integer button, Integer buttons, Integer shift, Single x,
                     Single y);
    void mouseMove(Integer buttons, Integer shift, Single x, Single y);
    void mouseRelease(Integer button, Integer shift, Single x, Single y);
    // The control that holds the pointer now (the one the held buttons' first press went
    // to), or nullptr: the form has it, none is held, or the control is gone.
    Control* pointerOwner() const;
    // A click on a control by any means (a native widget, the keyboard, assistive
    // technology): false when the control cannot take it now (hidden, disabled, ended).
    bool clickControl(Control& control);
    // The user typed into a text box or chose an option: false when the control cannot
    // take it now.
    bool userSetText(TextBox& box, const std::string& text);
    bool userSelect(OptionButton& option);
    // Qt's or the browser's focus moved to a control.
    void setFocus(Control* control);
    // Assistive technology runs a drawn control's press or release action (pressAction(),
    // releaseAction()): its MouseDown or MouseUp with the left button at its centre, with
    // no button held and no click; false when it cannot take it now.
    bool actionPress(Control& control);
    bool actionRelease(Control& control);
    // A timer's tick, from the scheduler. A tick due while a handler runs waits for it.
    void timerTick(Timer& timer);

private:
    friend class testing::Driver;
    // A press and a release at the centre of a control, wherever it lies in the stacking;
    // ignored for a control that is not shown.
    void pressOnControl(Control& control, Integer button, Integer shift);
    void releaseOnControl(Control& control, Integer button, Integer shift);
    void press(Control* took, Integer button, Integer buttons, Integer shift, Single x, Single y);
    // A press and a release that reached a control: its own events, and the click of a
    // drawn one (a native widget clicks itself).
    void pressControl(Control& control, Integer button, Integer shift, Single x, Single y);
    void releaseControl(Control& control, Integer button, Integer shift, Single x, Single y);

    Form* form_;
};

} // namespace rt
