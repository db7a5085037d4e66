#pragma once
// The browser's outside world for a form: timers from the page, message boxes as a modal
// <dialog> the handler waits on, the page's clock and the language the browser asks for;
// and runProgram, which is all a program's main() needs. main() returns at once in the
// browser: the form and its runtime live on, and the page calls into them.
#include "forms/manual_clock.h"
#include "page_form.h"

#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace rt::web {

// The page's test clock (tests only, NAME.html?testclock=...): the tests' manual clock
// (forms/manual_clock.h, as the desktop tests' driver runs) from a given local time. The
// page moves it on (window.formsTest.advance) through web_clock_next and runs each tick it
// returns as a tick of the page's own timers, and puts its own deadlines on it.
struct TestClock {
    double startMs; // milliseconds since the epoch, read as local time
    ManualClock clock;
};

class PageScheduler final : public Scheduler {
public:
    void start(Timer& timer) override;
    void stop(Timer& timer) override;
    Timer* timer(int id) const;
    TestClock* testClock = nullptr; // the timers tick on it, not on the page's

private:
    int idOf(Timer& timer);
    std::unordered_map<Timer*, int> ids_;
    std::unordered_map<int, Timer*> timers_;
};

class PagePresenter final : public MessagePresenter {
public:
    void show(const MessageBoxRequest& request) override;
    PageForm* page = nullptr; // painted before a box shows, as the desktop paints behind it
};

class PageClock final : public Clock {
public:
    DateValue now() const override;
    const TestClock* testClock = nullptr;
};

// "language tag, decimal separator, time pattern, short date pattern", tab-separated, as the
// page gives them for the browser's language: the runtime's row for the tag where it has
// one (as the desktop shows), else the page's conventions, else the C locale.
Locale localeFrom(std::string_view conventions);

class WebRuntime {
public:
    explicit WebRuntime(const char* programName);
    Environment& env() { return env_; }
    // The one form of the page: shown, started, and reached by the page's calls.
    void run(Form& form);

private:
    std::optional<TestClock> testClock_;
    PageScheduler scheduler_;
    PagePresenter presenter_;
    PageClock clock_;
    Environment env_;
    std::unique_ptr<PageForm> page_;
};

template <class FormType> int runProgram(int, char**, const char* programName) {
    static WebRuntime runtime(programName);
    static FormType form(runtime.env());
    runtime.run(form);
    return 0;
}

} // namespace rt::web
