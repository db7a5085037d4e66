/*
 * A timer registers with its form when built, unregisters when destroyed and passes property
 * changes on to it; ticking() is worked out afresh from the properties and the form's state.
 */
#include "timer.h"

#include "form.h"

namespace rt {

Timer::Timer(Form& form, std::string name, Settings settings)
    : Enabled(*this, Aspect::Enabled, settings.enabled),
      Interval(*this, Aspect::Value, settings.interval), form_(form), name_(std::move(name)) {
    form_.registerTimer(*this);
}

Timer::~Timer() {
    form_.unregisterTimer(*this);
}

bool Timer::ticking() const {
    return Enabled && Interval > 0 && form_.started() && !form_.ended();
}

void Timer::propertyChanged(Aspect) {
    form_.timerChanged(*this);
}

} // namespace rt
