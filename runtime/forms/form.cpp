/*
 * Keeps a form's state in step with its controls and timers and passes changes on to the backend
 * when one is attached. Controls and timers are held here by pointer only: they register and
 * unregister themselves. Handlers run inside dispatch (form.h), which turns the exception thrown
 * by End into finishEnd. A tick that arrives while a handler runs waits in pending_ until the
 * outermost dispatch is done.
 */
#include "form.h"

#include <algorithm>

namespace rt {

// fromTwips reads scaleMode_, so that member must stay declared before the two sizes. A
// clientWidth of 4500 twips gives 300 in Pixels mode (4500 / 15) and stays 4500 in Twips mode.
Form::Form(Environment& env, const FormLayout& layout)
    : Caption(*this, Aspect::Content, layout.caption),
      BackColor(*this, Aspect::Style, layout.backColor), env_(env), layout_(layout),
      scaleMode_(layout.scaleMode), scaleWidth_(fromTwips(layout.clientWidth)),
      scaleHeight_(fromTwips(layout.clientHeight)) {}

Form::~Form() = default;

void Form::propertyChanged(Aspect aspect) {
    if (backend_)
        backend_->formChanged(aspect);
}

void Form::MsgBox(const std::string& text, MessageStyle style, const std::string& title) {
    env_.messages.show({text, style, title.empty() ? env_.programName : title});
}

void Form::Announce(const std::string& text) {
    if (backend_ && !ended_ && !text.empty())
        backend_->announce(text);
}

// Unwinds the handler to the nearest dispatch, the place that catches it. EndRequest is no
// std::exception, so a handler that catches only those does not swallow it.
void Form::End() {
    throw EndRequest{};
}

void Form::finishEnd() {
    if (ended_)
        return;
    // Set before the calls below, so that an event they bring back finds the form ended and
    // dispatch drops it.
    ended_ = true;
    pending_.clear();
    for (Timer* t : timers_)
        env_.scheduler.stop(*t);
    if (backend_)
        backend_->closeForm();
}

void Form::reportError(const std::string& what) {
    MsgBox(what, MessageStyle::Critical);
}

void Form::registerControl(Control& control) {
    // The control keeps its own list position, which stays valid while others come and go, so that
    // unregisterControl erases it without a search.
    control.pos_ = controls_.insert(controls_.end(), &control);
    stackingValid_ = false;
}

void Form::controlLoaded(Control& control) {
    if (backend_)
        backend_->controlAdded(control);
}

void Form::unregisterControl(Control& control) {
    if (focused_ == &control)
        focused_ = nullptr;
    if (captured_ == &control) {
        captured_ = nullptr;
        // Not None: while buttons are still held, their moves and releases must reach neither the
        // form nor another control.
        capture_ = Capture::Lost;
    }
    // Set to null and not erased, since releaseControl reads and pops its own entry after the
    // handler.
    std::replace(raising_.begin(), raising_.end(), &control, static_cast<Control*>(nullptr));
    controls_.erase(control.pos_);
    stackingValid_ = false;
    if (backend_)
        backend_->controlRemoved(control);
}

void Form::registerTimer(Timer& timer) {
    timers_.push_back(&timer);
}

void Form::unregisterTimer(Timer& timer) {
    env_.scheduler.stop(timer);
    std::erase(timers_, &timer);
    std::erase(pending_, &timer);
}

void Form::timerChanged(Timer& timer) {
    // Before the start nothing is scheduled: FormHost::start starts whichever timers are ticking
    // by then.
    if (!started_ || ended_)
        return;
    // Restart on any change that leaves it ticking: a new interval counts from now.
    env_.scheduler.stop(timer);
    if (timer.ticking())
        env_.scheduler.start(timer);
    else
        std::erase(pending_, &timer);
}

void Form::runPendingTicks() {
    while (!pending_.empty() && !ended_) {
        Timer* t = pending_.front();
        // Taken out before it runs, as its handler may queue or unregister timers. The tick's own
        // dispatch ends by calling this method again, so later ticks usually run from that inner
        // call.
        pending_.erase(pending_.begin());
        FormHost(*this).timerTick(*t);
    }
}

void Form::controlChanged(Control& control, Aspect aspect) {
    if (aspect == Aspect::Visibility || aspect == Aspect::Enabled) {
        // Tests the focused control and not the changed one: hiding a container can take the focus
        // from a control inside it.
        if (focused_ && !(focused_->shown() && focused_->Enabled)) {
            // The focus moves on to the next control in tab order.
            Control* was = focused_;
            auto order = tabOrder();
            // With tab indexes 1, 2 and 4, hiding the focused 2 moves the focus to 4, and hiding
            // the focused 4 wraps round to 1. An empty order clears the focus.
            auto next = std::find_if(order.begin(), order.end(),
                                     [was](Control* c) { return c->TabIndex > was->TabIndex; });
            FormHost(*this).setFocus(
                next != order.end() ? *next : (order.empty() ? nullptr : order.front()));
        } else if (!focused_ && started_ && control.takesFocus() && control.shown()) {
            // Nothing had the focus (all was hidden): the control now shown takes it.
            FormHost(*this).setFocus(&control);
        }
    }
    if (backend_)
        backend_->controlChanged(control, aspect);
    // A focused button that now says what it does next ("Start" become "Stop") is heard
    // saying it; a text elsewhere that changes by itself (a running count) is not.
    if (aspect == Aspect::Content && &control == focused_ && control.role() == Role::Button)
        Announce(control.text());
}

std::vector<Control*> Form::tabOrder() const {
    std::vector<Control*> order;
    for (Control* c : controls_)
        if (c->takesFocus() && c->shown() && c->Enabled)
            order.push_back(c);
    // Stable, so that controls with equal TabIndex keep the order they were made in.
    std::stable_sort(order.begin(), order.end(),
                     [](Control* a, Control* b) { return a->TabIndex < b->TabIndex; });
    return order;
}

} // namespace rt
