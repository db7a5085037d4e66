#pragma once
// The stopwatch window: the layout as data, each event forwarded to the model, and the
// captions the model wrote copied to the controls. cbStop is the Start/Stop button and
// cbStart the Reset/split button: the names run against their roles.
#include "forms/form.h"
#include "stopwatch_model.h"

namespace lapwatch {

// The time of day and today's date from the form's clock, in the user's locale.
class FormClock final : public ClockSource {
public:
    explicit FormClock(const rt::Form& form) : form_(form) {}
    std::string currentTimeText() const override;
    std::string currentDateText() const override;

private:
    const rt::Form& form_;
};

inline const rt::Font kButtonFont{.name = "MS Sans Serif", .size = 24, .charset = 238};
inline const rt::Font kLabelFont{.name = "Arial", .size = 48, .charset = 238};

// clang-format off
inline const rt::FormLayout kForm1Layout{.caption = "Form1", .clientLeft = 2340, .clientTop = 2610,
    .clientWidth = 6990, .clientHeight = 4710};
// clang-format on

class Form1 final : public rt::Form {
public:
    explicit Form1(rt::Environment& env);

    // clang-format off
    rt::CommandButton cbStop{*this, "cbStop", {.left = 3465, .top = 3345,
        .width = 2535, .height = 975, .caption = "Start", .font = kButtonFont, .tabIndex = 2}};
    rt::CommandButton cbStart{*this, "cbStart", {.left = 360, .top = 3360,
        .width = 2535, .height = 975, .caption = "Reset", .font = kButtonFont, .tabIndex = 1}};
    rt::Timer Timer1{*this, "Timer1", {.interval = 1000, .enabled = true}};
    rt::Label lbCas{*this, "lbCas", {.left = 840, .top = 480, .width = 5175, .height = 1095,
        .font = kLabelFont, .tabIndex = 3, .alignment = 2, .borderStyle = 1,
        .pressAction = "Ukázat datum", .releaseAction = "Ukázat čas"}};
    rt::Label lbPocet{*this, "lbPocet", {.left = 840, .top = 1920, .width = 5175, .height = 1095,
        .font = kLabelFont, .tabIndex = 0, .alignment = 2}};
    // clang-format on

    const StopwatchModel& model() const { return model_; }

private:
    void Form_Load();
    void lbCas_MouseDown();
    void lbCas_MouseUp();
    void cbStop_Click();
    void cbStart_Click();
    void Timer1_Timer();
    void showTexts();

    FormClock clock_{*this};
    StopwatchModel model_{clock_};
};

} // namespace lapwatch
