#pragma once
// The outside world a form runs in: time, message boxes, the clock and the locale. main()
// wires the real ones, tests the manual ones.
#include "library/dates.h"
#include "library/interaction.h"
#include "library/locale.h"

#include <string>

namespace rt {

class Timer;

// Starts and stops the ticks of timers. A tick is delivered by calling Form::timerTick.
class Scheduler {
public:
    virtual ~Scheduler() = default;
    virtual void start(Timer& timer) = 0; // tick every Interval ms from now on
    virtual void stop(Timer& timer) = 0;
};

struct Environment {
    Scheduler& scheduler;
    MessagePresenter& messages;
    const Clock& clock;
    Locale locale;
    std::string programName; // the title of a message box given none
};

} // namespace rt
