// BALL_TICK_LOG=<file>: writes the steady-clock time, in microseconds, at which each timer
// tick reaches the program, one a line, for measuring the tick period (ball/bench). Off
// unless the variable is set; nothing of it runs then.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

class TickLog final : public QObject {
public:
    TickLog(std::FILE* file, QObject* parent) : QObject(parent), file_(file) {}
    ~TickLog() override { std::fclose(file_); }

    bool eventFilter(QObject* target, QEvent* event) override {
        // The form's timers are interval QTimers; the repaint after a handler is no timer.
        if (event->type() == QEvent::Timer)
            if (auto* timer = qobject_cast<QTimer*>(target); timer && timer->interval() > 0) {
                const auto now = std::chrono::steady_clock::now().time_since_epoch();
                std::fprintf(
                    file_, "%lld\n",
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
                std::fflush(file_);
            }
        return false;
    }

private:
    std::FILE* file_;
};

void installTickLog() {
    const char* path = std::getenv("BALL_TICK_LOG");
    if (!path || !*path)
        return;
    if (std::FILE* file = std::fopen(path, "w"))
        QCoreApplication::instance()->installEventFilter(
            new TickLog(file, QCoreApplication::instance()));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installTickLog)
