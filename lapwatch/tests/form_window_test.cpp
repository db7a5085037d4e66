// The stopwatch in a real (offscreen) window: a tick repaints the labels whose text
// changed and nothing else, what is painted follows the captions, and the clock shows
// whatever time and date a locale gives whole.
#include "form1.h"

#include "qt/form_window.h"
#include "qt/qt_runtime.h"
#include "testing/driver.h"
#include "testing/qt_app.h"
#include "testing/text_recorder.h"

#include <QApplication>
#include <QPaintEvent>
#include <QRegion>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <utility>

namespace lapwatch {
namespace {

using namespace std::chrono_literals;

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

    QApplication& app = rt::testing::testApplication(); // before any widget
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

QString withoutBlanks(QString s) {
    s.remove(QRegularExpression(QStringLiteral("\\s")));
    return s;
}

// en_US's "11:58:58 AM" and C's "22 Dec 2026" are wider than the label at the layout's
// font: they are drawn smaller, never cut; a text that fits keeps the layout's size.
TEST(ClockLabel, ShowsEachLocalesTimeAndDateWholeAndShrinksOnlyWhatWouldNotFit) {
    rt::testing::testApplication();
    struct Instant {
        int year, month, day, hour, minute, second;
    };
    const Instant instants[] = {{2026, 12, 22, 0, 0, 0},   {2026, 12, 22, 9, 59, 59},
                                {2026, 12, 22, 10, 0, 0},  {2026, 12, 22, 11, 58, 58},
                                {2026, 5, 28, 12, 59, 59}, {2026, 12, 22, 23, 59, 59},
                                {2026, 9, 30, 22, 22, 22}};
    int shrunk = 0;
    for (const char* name : {"cs_CZ", "en_US", "de_DE", "C"}) {
        rt::testing::Driver d{"lapwatch", rt::qt::localeFrom(QLocale(QString::fromLatin1(name)))};
        Form1 form{d.env()};
        rt::qt::FormWindow window{form};
        d.start(form);
        form.lbPocet.Visible = false; // every text the window paints is then the clock's
        const QRect box = window.pixelRect(form.lbCas.bounds());
        const int layoutSize = rt::qt::toQFont(form.lbCas.Font).pixelSize();
        auto check = [&](const char* what) {
            const QString caption = QString::fromStdString(form.lbCas.Caption);
            const std::vector<rt::testing::DrawnText> texts = rt::testing::TextRecorder::of(window);
            QString drawn;
            for (const rt::testing::DrawnText& t : texts) {
                drawn += t.text;
                EXPECT_TRUE(t.showsIn(box)) << name << " " << what << " " << t.text.toStdString();
            }
            ASSERT_EQ(withoutBlanks(drawn), withoutBlanks(caption)) << name << " " << what;
            const int size = texts.front().font.pixelSize();
            // Shrunk only where the layout's font would not show it whole.
            const QFontMetrics full(rt::qt::toQFont(form.lbCas.Font));
            const bool wouldFit = full.horizontalAdvance(caption) <= box.width();
            EXPECT_EQ(size == layoutSize, wouldFit) << name << " " << caption.toStdString();
            shrunk += size < layoutSize;
        };
        for (const Instant& i : instants) {
            d.clock().value =
                rt::dateSerial(i.year, i.month, i.day) + rt::timeSerial(i.hour, i.minute, i.second);
            d.advance(1000ms);
            check("time");
            d.pressOn(form.lbCas);
            check("date");
            d.releaseOn(form.lbCas);
        }
    }
    EXPECT_GT(shrunk, 0); // en_US's late morning and C's dates at the least
}

} // namespace
} // namespace lapwatch
