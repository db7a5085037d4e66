/*
 * Keeps the stopwatch's state and writes the four captions that follow from it. A tick is the only
 * thing that advances the count, by one second while running, so accuracy rests on the timer and
 * not on the clock. Split mode freezes only the displayed text; the elapsed value goes on
 * underneath.
 */
#include "stopwatch_model.h"

#include "library/conversions.h"
#include "library/dates.h"

namespace lapwatch {
namespace {

constexpr const char* kSplitCaption = "Mezičas";

} // namespace

std::string formatElapsed(rt::DateValue value) {
    return rt::formatHhMmSs(value);
}

void StopwatchModel::load() {
    texts_.lbCas = clock_.currentTimeText();
    running_ = rt::kFalse;
    showTime_ = rt::kTrue;
    splitMode_ = rt::kFalse;
    texts_.lbPocet = rt::formatHhMmSs(0);
}

void StopwatchModel::startStop() {
    if (rt::isTrue(running_)) {
        texts_.cbStop = "Start";
        texts_.cbStart = "Reset";
        // The true count, also when the split display had frozen it.
        texts_.lbPocet = formatElapsed(elapsed_);
        splitMode_ = rt::kFalse;
        running_ = rt::kFalse;
    } else {
        // The count goes on from what is shown; only a reset brings it back to zero.
        texts_.cbStop = "Stop";
        texts_.cbStart = kSplitCaption;
        running_ = rt::kTrue;
    }
}

void StopwatchModel::resetOrSplit() {
    if (rt::isTrue(running_)) {
        // Only the flag changes here. The display catches up at the next tick: frozen at 10 and
        // released after 14 ticks, it next reads 15.
        splitMode_ = rt::booleanNot(splitMode_);
    } else {
        texts_.lbPocet = rt::formatHhMmSs(0);
        elapsed_ = 0;
    }
}

void StopwatchModel::tick() {
    if (rt::isTrue(running_)) {
        // Adds one second as a fraction of a day. In split mode the caption then blinks between
        // "Mezičas" and blank, and a blank left at release stays until a stop.
        elapsed_ = rt::addDates(elapsed_, rt::timeSerial(0, 0, 1));
        if (rt::isTrue(splitMode_))
            texts_.cbStart = rt::textEquals(texts_.cbStart, "") ? kSplitCaption : "";
        else
            texts_.lbPocet = formatElapsed(elapsed_);
    }
    texts_.lbCas = rt::isTrue(showTime_) ? clock_.currentTimeText() : clock_.currentDateText();
}

void StopwatchModel::pressClock() {
    showTime_ = rt::kFalse;
    texts_.lbCas = clock_.currentDateText();
}

void StopwatchModel::releaseClock() {
    showTime_ = rt::kTrue;
    texts_.lbCas = clock_.currentTimeText();
}

} // namespace lapwatch
