#include "form1.h"

#include "basic/dates.h"

#include <algorithm>
#include <cmath>

namespace lapwatch {
namespace {

// The time of day cut to the whole second, as a clock shows it: 23:59:59.7 is still
// 23:59:59, never a time that rounds up into the next day.
rt::DateValue wholeSecond(rt::DateValue timeOfDay) {
    const double ms = std::round(timeOfDay * 86'400'000.0);
    return std::min(std::floor(ms / 1000.0), 86'399.0) / 86'400.0;
}

} // namespace

std::string FormClock::currentTimeText() const {
    return rt::dateToText(wholeSecond(rt::timeOfDay(form_.clock().now())), form_.locale());
}

std::string FormClock::currentDateText() const {
    return rt::dateToText(rt::dateOnly(form_.clock().now()), form_.locale());
}

Form1::Form1(rt::Environment& env)
    : rt::Form(env, {.caption = "Form1",
                     .clientLeft = 2340,
                     .clientTop = 2610,
                     .clientWidth = 6990,
                     .clientHeight = 4710}) {
    Load = [this] { Form_Load(); };
    cbStop.Click = [this] { cbStop_Click(); };
    cbStart.Click = [this] { cbStart_Click(); };
    Timer1.OnTimer = [this] { Timer1_Timer(); };
    // Every button, shift state and position acts alike on the clock.
    lbCas.MouseDown = [this](rt::Integer, rt::Integer, rt::Single, rt::Single) {
        lbCas_MouseDown();
    };
    lbCas.MouseUp = [this](rt::Integer, rt::Integer, rt::Single, rt::Single) { lbCas_MouseUp(); };
}

void Form1::Form_Load() {
    model_.load();
    showTexts();
}

void Form1::cbStop_Click() {
    model_.startStop();
    showTexts();
}

void Form1::cbStart_Click() {
    model_.resetOrSplit();
    showTexts();
}

void Form1::Timer1_Timer() {
    model_.tick();
    showTexts();
}

void Form1::lbCas_MouseDown() {
    model_.pressClock();
    showTexts();
}

void Form1::lbCas_MouseUp() {
    model_.releaseClock();
    showTexts();
}

// Only the captions the operation wrote; an unchanged text repaints nothing.
void Form1::showTexts() {
    const WrittenTexts& w = model_.written();
    const DisplayTexts& t = model_.texts();
    if (w.cbStop)
        cbStop.Caption = t.cbStop;
    if (w.cbStart)
        cbStart.Caption = t.cbStart;
    if (w.lbCas)
        lbCas.Caption = t.lbCas;
    if (w.lbPocet)
        lbPocet.Caption = t.lbPocet;
}

} // namespace lapwatch
