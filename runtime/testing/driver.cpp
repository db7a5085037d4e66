#include "driver.h"

#include <algorithm>
#include <stdexcept>

namespace rt::testing {

void ManualScheduler::start(Timer& timer) {
    stop(timer);
    entries_.push_back({&timer, now_ + timer.Interval, order_++});
}

void ManualScheduler::stop(Timer& timer) {
    std::erase_if(entries_, [&](const Entry& e) { return e.timer == &timer; });
}

bool ManualScheduler::isRunning(const Timer& timer) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.timer == &timer; });
}

void ManualScheduler::advance(std::chrono::milliseconds by) {
    if (by.count() < 0)
        throw std::invalid_argument("time runs forward");
    const std::int64_t until = now_ + by.count();
    for (;;) {
        auto next = std::min_element(entries_.begin(), entries_.end(), [](auto& a, auto& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (next == entries_.end() || next->due > until)
            break;
        now_ = next->due;
        next->due += next->timer->Interval;
        Timer& timer = *next->timer; // the handler may stop or restart it
        FormHost(timer.form()).timerTick(timer);
    }
    now_ = until;
}

Driver::Driver(std::string programName, Locale locale)
    : env_{scheduler_, presenter_, clock_, std::move(locale), std::move(programName)} {}

void Driver::start(Form& form) {
    form_ = &form;
    if (!host().backend())
        host().setBackend(&announcer_);
    host().start();
}

void Driver::press(Single x, Single y, Integer button, Integer shift) {
    held_ = static_cast<Integer>(held_ | button);
    host().mousePress(button, shift, x, y);
}

void Driver::move(Single x, Single y, Integer shift) {
    host().mouseMove(held_, shift, x, y);
}

void Driver::release(Single x, Single y, Integer button, Integer shift) {
    held_ = static_cast<Integer>(held_ & ~button);
    host().mouseRelease(button, shift, x, y);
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
}

void Driver::releaseOn(Control& control, Integer button) {
    held_ = static_cast<Integer>(held_ & ~button);
    host().releaseOnControl(control, button, 0);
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
