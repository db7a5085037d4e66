#pragma once
// Runs a form with no screen: a manual clock that fires due ticks in order when advanced,
// message boxes recorded and answered at once, a fixed time of day and a fixed locale.
// Tests speak in user events: press(300, 200), click(form.Command1), advance(50ms).
#include "forms/form.h"
#include "forms/manual_clock.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace rt::testing {

using namespace std::chrono_literals;

// The form's timers on the manual clock (forms/manual_clock.h, the page's test clock too).
class ManualScheduler final : public Scheduler {
public:
    void start(Timer& timer) override;
    void stop(Timer& timer) override;

    // Moves time on, firing every tick that falls due, earliest first (timers started
    // earlier first among ticks due at the same moment).
    void advance(std::chrono::milliseconds by);
    std::int64_t now() const { return clock_.now(); }
    bool isRunning(const Timer& timer) const;

private:
    ManualClock clock_;
};

class RecordingPresenter final : public MessagePresenter {
public:
    void show(const MessageBoxRequest& request) override { shown.push_back(request); }
    std::vector<MessageBoxRequest> shown;
};

class FixedClock final : public Clock {
public:
    DateValue now() const override { return value; }
    DateValue value = 46378.0 + 9.0 / 24 + 5.0 / 1440 + 7.0 / 86400; // 22.12.2026 9:05:07
};

// What a form announced (Form::Announce), in order: the backend a driver sets where a test
// sets none of its own.
class AnnouncementRecorder final : public FormBackend {
public:
    void controlAdded(Control&) override {}
    void controlRemoved(Control&) override {}
    void controlChanged(Control&, Aspect) override {}
    void formChanged(Aspect) override {}
    void focusChanged(Control*) override {}
    void closeForm() override {}
    void announce(const std::string& text) override { heard.push_back(text); }
    std::vector<std::string> heard;
};

class Driver {
public:
    explicit Driver(std::string programName, Locale locale = Locale::c());
    Driver(const Driver&) = delete;

    Environment& env() { return env_; }

    // Shows the form: Load, then the timers of the layout start.
    void start(Form& form);
    Form& form() const { return *form_; }
    // What a backend may do to the form, for the tests that act as one.
    FormHost host() const { return FormHost(*form_); }

    // The mouse, in the form's scale units. move() passes the buttons held.
    void press(Single x, Single y, Integer button = kLeftButton, Integer shift = 0);
    void move(Single x, Single y, Integer shift = 0);
    void release(Single x, Single y, Integer button = kLeftButton, Integer shift = 0);
    // Press and release with the left button at one point.
    void clickAt(Single x, Single y);
    // The user clicks on a control (at its centre, whatever lies above it); false when it
    // takes no click now (hidden, disabled, ended).
    bool click(Control& control);
    // A press and a release on a control with a button, as on a label.
    void pressOn(Control& control, Integer button = kLeftButton);
    void releaseOn(Control& control, Integer button = kLeftButton);
    bool type(TextBox& box, const std::string& text);
    bool select(OptionButton& option);
    void resize(Single scaleWidth, Single scaleHeight);
    void advance(std::chrono::milliseconds by) { scheduler_.advance(by); }

    const std::vector<MessageBoxRequest>& messages() const { return presenter_.shown; }
    // What the form announced since it started, unless the test set a backend of its own.
    const std::vector<std::string>& announcements() const { return announcer_.heard; }
    void clearAnnouncements() { announcer_.heard.clear(); }
    void clearMessages() { presenter_.shown.clear(); }
    bool timerRunning(const Timer& timer) const { return scheduler_.isRunning(timer); }
    ManualScheduler& scheduler() { return scheduler_; }
    FixedClock& clock() { return clock_; }
    Integer buttonsHeld() const { return held_; }

private:
    ManualScheduler scheduler_;
    RecordingPresenter presenter_;
    AnnouncementRecorder announcer_;
    FixedClock clock_;
    Environment env_;
    void noteWidgetPress(Integer button);
    Control* widgetReleased(Integer button);

    Form* form_ = nullptr;
    Integer held_ = 0;
    // The native control a left press went to, which clicks itself as a widget would.
    Control* leftOnWidget_ = nullptr;
};

} // namespace rt::testing
