#include "form1.h"

#include "library/dates.h"

namespace lapwatch {

std::string FormClock::currentTimeText() const {
    return rt::dateToText(rt::currentTime(form_.clock()), form_.locale());
}

std::string FormClock::currentDateText() const {
    return rt::dateToText(rt::currentDate(form_.clock()), form_.locale());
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
