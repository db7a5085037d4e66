// Probes for the benchmarks, linked only into the programs' benchmark builds (never into the
// programs themselves, which read no environment and write no file):
//   RT_EXIT_AFTER_FIRST_PAINT=1  quits once the first window has painted its first frame;
//   RT_TICK_LOG=<file>           writes the steady-clock time in microseconds of each timer
//                                tick that reaches the program, one a line;
//   RT_EXPOSED_LOG=<file>        writes the system clock in microseconds since the epoch when
//                                the first window is first exposed (mapped on the screen).
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

class Probes final : public QObject {
public:
    Probes(std::FILE* ticks, std::FILE* exposed, bool exitAfterFirstPaint)
        : QObject(QCoreApplication::instance()), ticks_(ticks), exposed_(exposed),
          exitAfterFirstPaint_(exitAfterFirstPaint) {}
    ~Probes() override {
        for (std::FILE* f : {ticks_, exposed_})
            if (f)
                std::fclose(f);
    }

    bool eventFilter(QObject* target, QEvent* event) override {
        if (ticks_ && event->type() == QEvent::Timer)
            // The form's timers are interval QTimers; the repaint after a handler is no timer.
            if (auto* timer = qobject_cast<QTimer*>(target); timer && timer->interval() > 0) {
                const auto now = std::chrono::steady_clock::now().time_since_epoch();
                std::fprintf(
                    ticks_, "%lld\n",
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
                std::fflush(ticks_);
            }
        if (exposed_ && event->type() == QEvent::Expose && qobject_cast<QWindow*>(target)) {
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            std::fprintf(exposed_, "%lld\n",
                         static_cast<long long>(
                             std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
            std::fclose(exposed_);
            exposed_ = nullptr;
        }
        if (exitAfterFirstPaint_ && event->type() == QEvent::Paint)
            if (auto* widget = qobject_cast<QWidget*>(target); widget && widget->isWindow()) {
                // Queued: it runs once this paint is done and flushed.
                QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
                exitAfterFirstPaint_ = false;
            }
        return false;
    }

private:
    std::FILE* ticks_;
    std::FILE* exposed_;
    bool exitAfterFirstPaint_;
};

void installProbes() {
    auto open = [](const char* variable) {
        const char* path = std::getenv(variable);
        return path && *path ? std::fopen(path, "w") : nullptr;
    };
    std::FILE* ticks = open("RT_TICK_LOG");
    std::FILE* exposed = open("RT_EXPOSED_LOG");
    const bool exitAfterFirstPaint = qEnvironmentVariableIntValue("RT_EXIT_AFTER_FIRST_PAINT") == 1;
    if (ticks || exposed || exitAfterFirstPaint)
        QCoreApplication::instance()->installEventFilter(
            new Probes(ticks, exposed, exitAfterFirstPaint));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbes)
