#pragma once
// The real outside world for a form: Qt timers, modal message boxes, the system clock and
// the user's locale; and runProgram, which is all a program's main() needs.
#include "form_window.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>

#include <memory>
#include <optional>
#include <unordered_map>

class QMessageBox;
class QTimer;

namespace rt::qt {

// One QTimer for each running timer, dropped when the timer stops or goes.
class QtScheduler final : public Scheduler {
public:
    void start(Timer& timer) override;
    void stop(Timer& timer) override;
    // The Qt timer running for a timer, or nullptr when it does not run.
    const QTimer* qtTimer(const Timer& timer) const;
    std::size_t running() const { return timers_.size(); }

private:
    // A timer may be stopped from its own tick: its QTimer goes once that tick is over.
    struct DeleteLater {
        void operator()(QTimer* timer) const;
    };
    std::unordered_map<const Timer*, std::unique_ptr<QTimer, DeleteLater>> timers_;
};

class QtPresenter final : public MessagePresenter {
public:
    void show(const MessageBoxRequest& request) override;
    // The box shown for a request, not yet shown.
    static std::unique_ptr<QMessageBox> box(const MessageBoxRequest& request);
};

class SystemClock final : public Clock {
public:
    DateValue now() const override;
};

// The number, time and date conventions of a Qt locale: the time with seconds and without a
// time zone, the short date with a four-digit year.
Locale localeFrom(const QLocale& locale);

// The icon a program's executable carries in its resources, at every size it has
// (":/icons/<programName>/<S>.argb", uncompressed: the pixels of a square QImage of
// Format_ARGB32); a null icon when it carries none.
QIcon programIcon(const char* programName);

// Font substitutes for the faces the layouts name, the program's name, and its icon and
// desktop entry for the windows it shows.
void initialiseApplication(const char* programName);

class QtRuntime {
public:
    explicit QtRuntime(const char* programName);
    Environment& env() { return env_; }

private:
    QtScheduler scheduler_;
    QtPresenter presenter_;
    SystemClock clock_;
    Environment env_;
};

// Held while a program's QApplication is made. Where Qt finds no display to open a window on
// (no X server, no Wayland compositor) it aborts, dumps core and advises reinstalling; this
// says so in one line instead, names the web edition, and exits with status 1; a platform
// that fails for another reason gets Qt's own words on it instead. Qt alone chooses the
// platform; what it prints meanwhile is held and, when it starts, passed on.
class NoDisplayExit {
public:
    explicit NoDisplayExit(const char* programName);
    ~NoDisplayExit();
    NoDisplayExit(const NoDisplayExit&) = delete;
    NoDisplayExit& operator=(const NoDisplayExit&) = delete;
};

template <class FormType> int runProgram(int argc, char** argv, const char* programName) {
    std::optional<NoDisplayExit> noDisplay(programName);
    QApplication app(argc, argv);
    noDisplay.reset();
    initialiseApplication(programName);
    QtRuntime runtime(programName);
    FormType form(runtime.env());
    FormWindow window(form, FormWindow::Natives::WhenExposed);
    FormHost(form).start();
    if (form.ended())
        return 0;
    window.show();
    return app.exec();
}

} // namespace rt::qt
