// The stopwatch in a real (offscreen) window: a tick repaints the labels whose text
// changed and nothing else, and what is painted follows the captions.
#include "form1.h"

#include "qt/form_window.h"
#include "testing/driver.h"

#include <QApplication>
#include <QPaintEvent>
#include <QRegion>

#include <gtest/gtest.h>

#include <utility>

namespace lapwatch {
namespace {

using namespace std::chrono_literals;

QApplication& application() {
    static int argc = 1;
    static char name[] = "lapwatch_window_tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// Collects the areas the window is asked to paint.
class PaintSpy final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
    QRegion take() { return std::exchange(painted, {}); }
    QRegion painted;
};

class WindowTest : public ::testing::Test {
protected:
    WindowTest() {
        d.clock().value = rt::dateSerial(2026, 12, 22) + rt::timeSerial(9, 5, 7);
        d.start(form);
        window.show();
        settle();
        window.installEventFilter(&spy);
    }
    // Runs what the last event queued: the damage flush, then the paint.
    static void settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    QRect rectOf(const rt::Control& c) const { return window.pixelRect(c.bounds()); }

    QApplication& app = application(); // before any widget
    rt::testing::Driver d{"lapwatch"};
    Form1 form{d.env()};
    rt::qt::FormWindow window{form};
    PaintSpy spy;
};

TEST_F(WindowTest, PlacedAtItsOwnPointInPixels) {
    EXPECT_EQ(window.geometry(), QRect(156, 174, 466, 314));
}

TEST_F(WindowTest, ATickRepaintsOnlyTheLabelsWhoseTextChanged) {
    d.advance(1000ms); // stopped, the clock standing still
    settle();
    EXPECT_TRUE(spy.take().isEmpty());

    d.clock().value += rt::timeSerial(0, 0, 1);
    d.advance(1000ms);
    settle();
    EXPECT_EQ(spy.take(), QRegion(rectOf(form.lbCas)));

    d.click(form.cbStop);
    settle();
    const QImage before = window.grab().toImage();
    spy.take(); // the buttons' repaint, and the grab's own
    d.advance(1000ms);
    settle();
    EXPECT_EQ(spy.take(), QRegion(rectOf(form.lbPocet)));
    const QImage after = window.grab().toImage();

    // Only the count's pixels differ.
    const QRect count = rectOf(form.lbPocet);
    int changedInside = 0, changedOutside = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                ++(count.contains(x, y) ? changedInside : changedOutside);
    EXPECT_GT(changedInside, 0);
    EXPECT_EQ(changedOutside, 0);
}

} // namespace
} // namespace lapwatch
