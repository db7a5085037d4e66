// What a backend does to a form (backend.h): its start, the user's input, the timers' ticks.
#include "form.h"

#include <algorithm>

namespace rt {
namespace {

// Appends a container's controls back to front, each frame's own just above it.
void stack(const Container& container, std::vector<Control*>& out) {
    // One pass for each layer, so that the layer decides first and the order of children() only
    // within it.
    for (Layer layer : {Layer::Beneath, Layer::Drawn, Layer::Native})
        for (Control* c : container.children())
            if (c->layer() == layer) {
                out.push_back(c);
                // Nested controls follow their container at once, so they lie below whichever
                // siblings come after it, whatever their own layer.
                if (const Container* inner = c->asContainer())
                    stack(*inner, out);
            }
}

Single centreX(const Rect& r) {
    return toSingle(r.left + r.width / 2);
}
Single centreY(const Rect& r) {
    return toSingle(r.top + r.height / 2);
}

} // namespace

// Runs Load, then starts the timers, then gives the first control in tab order the focus. The
// order matters: while started_ is false, timerChanged schedules nothing, so a timer that Load
// sets up is started once, by the loop below. A second call does nothing once the form has
// started.
void FormHost::start() {
    Form& f = *form_;
    if (f.started_ || f.ended_)
        return;
    f.dispatch([&f] {
        if (f.Load)
            f.Load();
    });
    // Load may have called End, and then no timer may start.
    if (f.ended_)
        return;
    f.started_ = true;
    for (Timer* t : f.timers_)
        if (t->ticking())
            f.env_.scheduler.start(*t);
    auto order = f.tabOrder();
    setFocus(order.empty() ? nullptr : order.front());
}

void FormHost::setBackend(FormBackend* backend) {
    form_->backend_ = backend;
}

FormBackend* FormHost::backend() const {
    return form_->backend_;
}

// Only stores the size: no handler runs and the backend is not told.
void FormHost::resizeClient(Single scaleWidth, Single scaleHeight) {
    form_->scaleWidth_ = scaleWidth;
    form_->scaleHeight_ = scaleHeight;
}

// The list is rebuilt at the first call after a control has come or gone. The reference is to that
// one cached vector, so it must not be walked across a handler that may load or unload controls.
const std::vector<Control*>& FormHost::stacking() const {
    Form& f = *form_;
    if (!f.stackingValid_) {
        f.stacking_.clear();
        stack(f, f.stacking_);
        f.stackingValid_ = true;
    }
    return f.stacking_;
}

// Walks the stacking order from the front, so the topmost match wins. A disabled or hidden control
// is passed over, and the press falls to what lies behind it.
Control* FormHost::hitTest(Single x, Single y) const {
    const auto& order = stacking();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Control& c = **it;
        if (c.takesPresses() && c.Enabled && c.shown() && c.bounds().contains(x, y))
            return &c;
    }
    return nullptr;
}

void FormHost::mousePress(Integer button, Integer buttons, Integer shift, Single x, Single y) {
    press(nullptr, button, buttons, shift, x, y);
}

void FormHost::nativePress(Control& control, Integer button, Integer buttons, Integer shift,
                           Single x, Single y) {
    press(&control, button, buttons, shift, x, y);
}

// The first button down picks who gets the events until all buttons are up: the widget that took
// the press, else the control hit, else the form. `button` is the one going down, `buttons` what
// is held. With button 1 and buttons 3, 3 & ~1 leaves 2, so an earlier press still holds and its
// capture stays.
void FormHost::press(Control* took, Integer button, Integer buttons, Integer shift, Single x,
                     Single y) {
    Form& f = *form_;
    if (f.ended_)
        return;
    // What the toolkit holds, not what was seen: a release it kept (a popup took it) must
    // not leave this press to the control that had the last one.
    const bool first = (buttons & ~button) == 0 || f.capture_ == Form::Capture::None;
    f.held_ = static_cast<Integer>(buttons | button);
    if (first) {
        // A widget that cannot take the press now does not capture it; the hit test decides
        // instead.
        const bool takes = took && took->takesPresses() && took->Enabled && took->shown();
        f.captured_ = takes ? took : hitTest(x, y);
        f.capture_ = f.captured_ ? Form::Capture::Control : Form::Capture::Form;
    }
    switch (f.capture_) {
    case Form::Capture::Form:
        f.dispatch([&] {
            if (f.MouseDown)
                f.MouseDown(button, shift, x, y);
        });
        break;
    case Form::Capture::Control:
        pressControl(*f.captured_, button, shift, x, y);
        break;
    // The capturing control was unloaded while a button was held: further presses are dropped
    // until the capture ends.
    default:
        break;
    }
}

void FormHost::mouseMove(Integer buttons, Integer shift, Single x, Single y) {
    Form& f = *form_;
    if (f.ended_)
        return;
    if (buttons == 0 && f.capture_ != Form::Capture::None) {
        // Every button is up, though a release never came: the capture is over.
        f.capture_ = Form::Capture::None;
        f.captured_ = nullptr;
        f.held_ = 0;
    }
    if (f.capture_ == Form::Capture::Control || f.capture_ == Form::Capture::Lost)
        return; // the controls here handle no moves
    // With no button held, the form hears moves only over its bare area. Once it has the capture
    // it hears them over controls too.
    if (f.capture_ == Form::Capture::None && hitTest(x, y))
        return;
    f.dispatch([&] {
        if (f.MouseMove)
            f.MouseMove(buttons, shift, x, y);
    });
}

void FormHost::mouseRelease(Integer button, Integer shift, Single x, Single y) {
    Form& f = *form_;
    if (f.ended_)
        return;
    // The capture ends with the last button: from held_ 3, releasing 1 leaves 2 and keeps it, then
    // releasing 2 leaves 0 and ends it.
    f.held_ = static_cast<Integer>(f.held_ & ~button);
    // Copied because the capture is cleared below, before the handler runs, so that input arriving
    // during the handler starts afresh. A Lost target matches neither branch at the end, and its
    // release is dropped.
    Form::Capture target = f.capture_;
    Control* control = f.captured_;
    if (target == Form::Capture::None) {
        // A release with no press seen: it goes where a press there would have gone.
        control = hitTest(x, y);
        target = control ? Form::Capture::Control : Form::Capture::Form;
    }
    if (f.held_ == 0) {
        f.capture_ = Form::Capture::None;
        f.captured_ = nullptr;
    }
    if (target == Form::Capture::Form) {
        f.dispatch([&] {
            if (f.MouseUp)
                f.MouseUp(button, shift, x, y);
        });
    } else if (target == Form::Capture::Control) {
        releaseControl(*control, button, shift, x, y);
    }
}

Control* FormHost::pointerOwner() const {
    return form_->capture_ == Form::Capture::Control ? form_->captured_ : nullptr;
}

// False means the click was refused; true says that it was dispatched, whether or not a handler
// did anything.
bool FormHost::clickControl(Control& control) {
    Form& f = *form_;
    if (f.ended_ || !control.shown() || !control.Enabled)
        return false;
    f.dispatch([&control] { control.raiseClick(); });
    return true;
}

bool FormHost::userSetText(TextBox& box, const std::string& text) {
    // No keyboard reaches a box that is not shown.
    if (form_->ended_ || !box.shown() || !box.Enabled)
        return false;
    box.Text = text;
    return true;
}

bool FormHost::userSelect(OptionButton& option) {
    return clickControl(option);
}

// Null clears the focus. A control that cannot take it leaves the focus where it was.
void FormHost::setFocus(Control* control) {
    Form& f = *form_;
    if (control && !(control->takesFocus() && control->shown() && control->Enabled))
        return;
    if (f.focused_ == control)
        return;
    // Stored before the backend is told, so that a backend which reports the same focus back ends
    // at the test above.
    f.focused_ = control;
    if (f.backend_)
        f.backend_->focusChanged(control);
}

// A press without a pointer, at the control's middle in its own coordinates: 1200 by 400 gives
// (600, 200). It leaves capture_ and held_ alone, so it needs actionRelease and not mouseRelease
// as its counterpart.
bool FormHost::actionPress(Control& control) {
    Form& f = *form_;
    if (f.ended_ || !control.shown() || !control.Enabled || !control.takesPresses())
        return false;
    const Rect r = control.bounds();
    setFocus(&control);
    f.dispatch([&] {
        control.raiseMouseDown(kLeftButton, 0, toSingle(r.width / 2), toSingle(r.height / 2));
    });
    return true;
}

// Raises MouseUp alone. Unlike releaseControl it adds no click; that takes a call of clickControl.
bool FormHost::actionRelease(Control& control) {
    Form& f = *form_;
    if (f.ended_ || !control.shown() || !control.Enabled || !control.takesPresses())
        return false;
    const Rect r = control.bounds();
    f.dispatch([&] {
        control.raiseMouseUp(kLeftButton, 0, toSingle(r.width / 2), toSingle(r.height / 2));
    });
    return true;
}

void FormHost::timerTick(Timer& timer) {
    Form& f = *form_;
    if (f.ended_ || !timer.ticking())
        return;
    // A handler is running, perhaps with a message box open. The tick waits for the outermost
    // dispatch to end, at most once for each timer, so three ticks missed by one timer run as one.
    if (f.depth_ > 0) {
        if (std::find(f.pending_.begin(), f.pending_.end(), &timer) == f.pending_.end())
            f.pending_.push_back(&timer);
        return;
    }
    f.dispatch([&timer] {
        if (timer.OnTimer)
            timer.OnTimer();
    });
}

void FormHost::pressOnControl(Control& control, Integer button, Integer shift) {
    Form& f = *form_;
    if (f.ended_ || !control.shown() || !control.Enabled)
        return;
    // Captures without a hit test, even if something covers the control. If another button already
    // holds a capture, that one stays, though this press still goes to `control`.
    if (f.held_ == 0 || f.capture_ == Form::Capture::None) {
        f.capture_ = Form::Capture::Control;
        f.captured_ = &control;
    }
    f.held_ = static_cast<Integer>(f.held_ | button);
    pressControl(control, button, shift, centreX(control.bounds()), centreY(control.bounds()));
}

// `control` gives only the place. The release goes to whoever has the capture, or with none to the
// topmost control at that point.
void FormHost::releaseOnControl(Control& control, Integer button, Integer shift) {
    mouseRelease(button, shift, centreX(control.bounds()), centreY(control.bounds()));
}

// The focus moves first, so that the MouseDown handler finds it moved. Client coordinates become
// the control's own: x 1500 on a control whose left is 1200 arrives as 300.
void FormHost::pressControl(Control& control, Integer button, Integer shift, Single x, Single y) {
    setFocus(&control);
    const Rect r = control.bounds();
    form_->dispatch(
        [&] { control.raiseMouseDown(button, shift, toSingle(x - r.left), toSingle(y - r.top)); });
}

void FormHost::releaseControl(Control& control, Integer button, Integer shift, Single x, Single y) {
    Form& f = *form_;
    // Read before the handler, after which the control may no longer exist.
    const Rect r = control.bounds();
    // MouseUp's handler may unload the control: then there is nothing left to click.
    f.raising_.push_back(&control);
    f.dispatch(
        [&] { control.raiseMouseUp(button, shift, toSingle(x - r.left), toSingle(y - r.top)); });
    // The last entry is this call's own, because a nested release pops what it pushed and dispatch
    // lets no handler's exception past the pop.
    const bool gone = f.raising_.back() == nullptr;
    f.raising_.pop_back();
    // A click is a left press and release on the same control; a native widget, which
    // took the press itself, clicks itself.
    if (!gone && !control.isNative() && button == kLeftButton && r.contains(x, y))
        clickControl(control);
}

} // namespace rt
