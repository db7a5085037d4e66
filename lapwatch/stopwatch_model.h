#pragma once
// The stopwatch's rules: a count of timer ticks with start/stop, reset and a frozen split
// display, and a clock label that shows the date while it is pressed. No window needed; the
// time and date come in as display texts through ClockSource.
#include "library/types.h"

#include <string>

namespace lapwatch {

// The current time of day and today's date, each as a caption shows it.
class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual std::string currentTimeText() const = 0;
    virtual std::string currentDateText() const = 0;
};

// The count as "hh:mm:ss": its time of day to the nearest whole second, whole days dropped.
std::string formatElapsed(rt::DateValue value);

// The captions the model produces, one for each control it drives. The wiring copies all
// four after each operation: a caption written with the text it has changes nothing.
struct DisplayTexts {
    std::string cbStop = "Start";
    std::string cbStart = "Reset";
    std::string lbCas;
    std::string lbPocet;
    bool operator==(const DisplayTexts&) const = default;
};

class StopwatchModel final {
public:
    explicit StopwatchModel(const ClockSource& clock) : clock_(clock) {}

    // One operation per event of the form.
    void load();         // Load of Form1
    void startStop();    // Click of cbStop
    void resetOrSplit(); // Click of cbStart
    void tick();         // Timer of Timer1
    void pressClock();   // MouseDown of lbCas
    void releaseClock(); // MouseUp of lbCas

    rt::Boolean running() const { return running_; }
    rt::Boolean showTime() const { return showTime_; }
    rt::Boolean splitMode() const { return splitMode_; }
    rt::DateValue elapsed() const { return elapsed_; }
    const DisplayTexts& texts() const { return texts_; }

private:
    const ClockSource& clock_;
    rt::Boolean running_ = rt::kFalse;
    rt::Boolean showTime_ = rt::kFalse;
    rt::DateValue elapsed_ = 0;
    rt::Boolean splitMode_ = rt::kFalse;
    DisplayTexts texts_;
};

} // namespace lapwatch
