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

void StopwatchModel::setStop(std::string text) {
    texts_.cbStop = std::move(text);
    written_.cbStop = true;
}

void StopwatchModel::setStart(std::string text) {
    texts_.cbStart = std::move(text);
    written_.cbStart = true;
}

void StopwatchModel::setClock(std::string text) {
    texts_.lbCas = std::move(text);
    written_.lbCas = true;
}

void StopwatchModel::setCount(std::string text) {
    texts_.lbPocet = std::move(text);
    written_.lbPocet = true;
}

void StopwatchModel::load() {
    written_ = {};
    setClock(clock_.currentTimeText());
    running_ = rt::kFalse;
    showTime_ = rt::kTrue;
    splitMode_ = rt::kFalse;
    setCount(rt::formatHhMmSs(0));
}

void StopwatchModel::startStop() {
    written_ = {};
    if (rt::isTrue(running_)) {
        setStop("Start");
        setStart("Reset");
        // The true count, also when the split display had frozen it.
        setCount(formatElapsed(elapsed_));
        splitMode_ = rt::kFalse;
        running_ = rt::kFalse;
    } else {
        // The count goes on from what is shown; only a reset brings it back to zero.
        setStop("Stop");
        setStart(kSplitCaption);
        running_ = rt::kTrue;
    }
}

void StopwatchModel::resetOrSplit() {
    written_ = {};
    if (rt::isTrue(running_)) {
        splitMode_ = rt::booleanNot(splitMode_);
    } else {
        setCount(rt::formatHhMmSs(0));
        elapsed_ = 0;
    }
}

void StopwatchModel::tick() {
    written_ = {};
    if (rt::isTrue(running_)) {
        elapsed_ = rt::addDates(elapsed_, rt::timeSerial(0, 0, 1));
        if (rt::isTrue(splitMode_))
            setStart(rt::textEquals(texts_.cbStart, "") ? kSplitCaption : "");
        else
            setCount(formatElapsed(elapsed_));
    }
    setClock(rt::isTrue(showTime_) ? clock_.currentTimeText() : clock_.currentDateText());
}

void StopwatchModel::pressClock() {
    written_ = {};
    showTime_ = rt::kFalse;
    setClock(clock_.currentDateText());
}

void StopwatchModel::releaseClock() {
    written_ = {};
    showTime_ = rt::kTrue;
    setClock(clock_.currentTimeText());
}

} // namespace lapwatch
