// What a tick of a flying bounceball costs the window, offscreen: the area it is asked to
// repaint and the time the tick and its repaint take, against the whole window repainted at
// every tick as the baseline, measured in the same run.
#include "bounceball/form1.h"
#include "qt/form_window.h"
#include "testing/driver.h"

#include <QApplication>
#include <QPaintEvent>

#include <chrono>
#include <cstdio>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class PaintCounter final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
                pixels += qint64(r.width()) * r.height();
            ++paints;
        }
        return false;
    }
    qint64 pixels = 0;
    qint64 paints = 0;
};

struct Result {
    double pixelsPerTick;
    double microsecondsPerTick;
};

Result run(int ticks, bool wholeWindow) {
    rt::testing::Driver d{"bounceball"};
    bounceball::Form1 f{d.env()};
    rt::qt::FormWindow window(f);
    d.start(f);
    window.show();
    QCoreApplication::processEvents();
    d.press(3000, 4500);
    d.move(5877.5f, 3157.5f); // 175 twips a tick each way: it bounces all the time
    d.release(5877.5f, 3157.5f);
    QCoreApplication::processEvents();
    PaintCounter counter;
    window.installEventFilter(&counter);
    const auto start = Clock::now();
    for (int n = 0; n < ticks; ++n) {
        d.advance(25ms);
        if (wholeWindow)
            window.update();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    return {double(counter.pixels) / ticks, us / ticks};
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int kTicks = 20000;
    run(1000, false); // warm up
    const Result whole = run(kTicks, true);
    const Result damaged = run(kTicks, false);
    const double windowPixels = 628.0 * 411.0;
    std::printf("bounceball, %d ticks offscreen, window %.0f pixels\n", kTicks, windowPixels);
    std::printf("  whole window (baseline): %9.1f pixels/tick  %7.2f us/tick\n",
                whole.pixelsPerTick, whole.microsecondsPerTick);
    std::printf("  damaged rectangles:      %9.1f pixels/tick  %7.2f us/tick\n",
                damaged.pixelsPerTick, damaged.microsecondsPerTick);
    std::printf("  ratio to baseline:       %9.4f area        %7.3f time\n",
                damaged.pixelsPerTick / whole.pixelsPerTick,
                damaged.microsecondsPerTick / whole.microsecondsPerTick);
    return 0;
}
