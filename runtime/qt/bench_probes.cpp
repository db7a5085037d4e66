// Probes for the benchmarks, linked only into the programs' benchmark builds (never into the
// programs themselves, which read no environment and write no file):
//   RT_EXIT_AFTER_FIRST_PAINT=1  quits once the first window has painted its first frame;
//   RT_TICK_LOG=<file>           writes the steady-clock time in microseconds of each timer
//                                tick that reaches the program, one a line.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

class Probes final : public QObject {
public:
    Probes(std::FILE* ticks, bool exitAfterFirstPaint)
        : QObject(QCoreApplication::instance()), ticks_(ticks),
          exitAfterFirstPaint_(exitAfterFirstPaint) {}
    ~Probes() override {
        if (ticks_)
            std::fclose(ticks_);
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
    bool exitAfterFirstPaint_;
};

void installProbes() {
    const char* path = std::getenv("RT_TICK_LOG");
    std::FILE* ticks = path && *path ? std::fopen(path, "w") : nullptr;
    const bool exitAfterFirstPaint = qEnvironmentVariableIntValue("RT_EXIT_AFTER_FIRST_PAINT") == 1;
    if (ticks || exitAfterFirstPaint)
        QCoreApplication::instance()->installEventFilter(new Probes(ticks, exitAfterFirstPaint));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installProbes)
