/*
 * Connects the window's events to the stopwatch model and the model's texts back to the window.
 * Each handler runs one model operation and then showTexts, so the model decides and the controls
 * only display. The model asks FormClock for the time and date, which come from the form's own
 * clock and locale.
 */
#include "form1.h"

#include "library/dates.h"

namespace lapwatch {

std::string FormClock::currentTimeText() const {
    return rt::dateToText(rt::currentTime(form_.clock()), form_.locale());
}

std::string FormClock::currentDateText() const {
    return rt::dateToText(rt::currentDate(form_.clock()), form_.locale());
}

Form1::Form1(rt::Environment& env) : rt::Form(env, kForm1Layout) {
    Load = [this] { Form_Load(); };
    // Every button, shift state and position acts alike on the clock.
    lbCas.MouseDown = [this](rt::Integer, rt::Integer, rt::Single, rt::Single) {
        lbCas_MouseDown();
    };
    lbCas.MouseUp = [this](rt::Integer, rt::Integer, rt::Single, rt::Single) { lbCas_MouseUp(); };
    cbStop.Click = [this] { cbStop_Click(); };
    cbStart.Click = [this] { cbStart_Click(); };
    Timer1.OnTimer = [this] { Timer1_Timer(); };
}

void Form1::Form_Load() {
    // Fills both labels before the first tick; without it the count would stay blank until the
    // stopwatch first runs or is reset.
    model_.load();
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

// A caption given the text it has changes nothing and repaints nothing.
void Form1::showTexts() {
    // A reference to the model's own texts, so it must be read after the operation.
    const DisplayTexts& t = model_.texts();
    cbStop.Caption = t.cbStop;
    cbStart.Caption = t.cbStart;
    lbCas.Caption = t.lbCas;
    lbPocet.Caption = t.lbPocet;
}

} // namespace lapwatch
