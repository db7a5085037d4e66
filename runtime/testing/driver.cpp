/*
 * Turns a test's user events into calls on the form's host and keeps what lies between them: the
 * buttons held and the native control a left press landed on. Timers take their own path, from the
 * manual clock back to the form that owns them. start() comes before the other events, which reach
 * the host through the form it stores.
 */
#include "driver.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace rt::testing {

namespace {

// The timer's address is its key, so a timer must stay where it is while the clock knows it.
ManualClock::Key keyOf(const Timer& timer) {
    return reinterpret_cast<ManualClock::Key>(&timer);
}

} // namespace

void ManualScheduler::start(Timer& timer) {
    clock_.start(keyOf(timer), timer.Interval);
}

void ManualScheduler::stop(Timer& timer) {
    clock_.stop(keyOf(timer));
}

bool ManualScheduler::isRunning(const Timer& timer) const {
    return clock_.isRunning(keyOf(timer));
}

void ManualScheduler::advance(std::chrono::milliseconds by) {
    // The handler may stop or restart its timer.
    clock_.advance(by.count(), [](ManualClock::Key key) {
        Timer& timer = *reinterpret_cast<Timer*>(key);
        FormHost(timer.form()).timerTick(timer);
    });
}

// The scheduler, presenter and clock are declared before env_, so they exist when it is built from
// them.
Driver::Driver(std::string programName, Locale locale)
    : env_{scheduler_, presenter_, clock_, std::move(locale), std::move(programName)} {}

void Driver::start(Form& form) {
    form_ = &form;
    // Set before the form starts, so that what Load announces is heard too.
    if (!host().backend())
        host().setBackend(&announcer_);
    host().start();
}

void Driver::press(Single x, Single y, Integer button, Integer shift) {
    // The new button joins the mask before the host sees it: with 1 held, pressing 2 passes 3.
    held_ = static_cast<Integer>(held_ | button);
    host().mousePress(button, held_, shift, x, y);
    noteWidgetPress(button);
}

void Driver::move(Single x, Single y, Integer shift) {
    host().mouseMove(held_, shift, x, y);
}

void Driver::release(Single x, Single y, Integer button, Integer shift) {
    held_ = static_cast<Integer>(held_ & ~button);
    // Asked before the host handles the release, which may end the control's hold on the pointer.
    Control* widget = widgetReleased(button);
    host().mouseRelease(button, shift, x, y);
    if (widget && widget->bounds().contains(x, y))
        host().clickControl(*widget);
}

void Driver::clickAt(Single x, Single y) {
    press(x, y);
    release(x, y);
}

bool Driver::click(Control& control) {
    return host().clickControl(control);
}

void Driver::pressOn(Control& control, Integer button) {
    held_ = static_cast<Integer>(held_ | button);
    host().pressOnControl(control, button, 0);
    noteWidgetPress(button);
}

void Driver::releaseOn(Control& control, Integer button) {
    held_ = static_cast<Integer>(held_ & ~button);
    Control* widget = widgetReleased(button);
    host().releaseOnControl(control, button, 0);
    // No point is given here, so releasing on the same control stands for being over it.
    if (widget == &control)
        host().clickControl(*widget);
}

// As a native widget does: a left press that its control holds, then a left release over
// it, clicks it.
void Driver::noteWidgetPress(Integer button) {
    if (button != kLeftButton)
        return;
    Control* owner = host().pointerOwner();
    leftOnWidget_ = owner && owner->isNative() ? owner : nullptr;
}

Control* Driver::widgetReleased(Integer button) {
    if (button != kLeftButton)
        return nullptr;
    // Taken and cleared at once: one press gives at most one click.
    Control* widget = std::exchange(leftOnWidget_, nullptr);
    // Gone or no longer holding the pointer: no click.
    return widget && host().pointerOwner() == widget ? widget : nullptr;
}

bool Driver::type(TextBox& box, const std::string& text) {
    return host().userSetText(box, text);
}

bool Driver::select(OptionButton& option) {
    return host().userSelect(option);
}

void Driver::resize(Single scaleWidth, Single scaleHeight) {
    host().resizeClient(scaleWidth, scaleHeight);
}

} // namespace rt::testing
