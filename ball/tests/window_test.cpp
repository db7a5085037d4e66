// The ball forms on the Qt layer, offscreen: what a tick repaints, and long flights that
// carry the ball far off (Micek) or keep it in a room smaller than itself (bounceball),
// after which the window still paints what the state says.
#include "Micek/form1.h"
#include "bounceball/form1.h"
#include "qt/form_window.h"
#include "testing/driver.h"

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPixmap>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace ball {
namespace {
#include "pictures/ball.xpm"

using namespace std::chrono_literals;
using rt::qt::FormWindow;

// Made at the first test that needs it and gone before the program's statics are: Qt's
// own are torn down by then, and a QApplication outliving them crashes at exit.
std::unique_ptr<QApplication> application;

QApplication& app() {
    static int argc = 1;
    static char name[] = "ball_window_tests";
    static char* argv[] = {name, nullptr};
    if (!application)
        application = std::make_unique<QApplication>(argc, argv);
    return *application;
}

// Lets the window take the repaints that the last handlers asked for.
void settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

class PaintRecorder final : public QObject {
public:
    explicit PaintRecorder(QWidget& widget) { widget.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
    QRegion painted;
};

qint64 area(const QRegion& region) {
    qint64 sum = 0;
    for (const QRect& r : region)
        sum += qint64(r.width()) * r.height();
    return sum;
}

// Every pixel of the grab: the ball's picture where its image stands, the white form
// elsewhere; the button's widget, when given, is left out.
void expectPaintedBall(FormWindow& window, const rt::Image& image, QRect skip = {}) {
    const QImage grab = window.grab().toImage();
    ASSERT_EQ(grab.size(), window.size());
    const QRect ball = window.pixelRect(image.bounds());
    const rt::Picture& picture = image.Picture.get();
    int mismatches = 0;
    for (int y = 0; y < grab.height(); ++y)
        for (int x = 0; x < grab.width(); ++x) {
            if (skip.contains(x, y))
                continue;
            const QRgb expected =
                ball.contains(x, y) ? picture.pixel(x - ball.left(), y - ball.top()) : 0xFFFFFFFF;
            mismatches += (grab.pixel(x, y) & 0xFFFFFF) != (expected & 0xFFFFFF);
        }
    EXPECT_EQ(mismatches, 0) << "ball at " << ball.x() << "," << ball.y();
}

TEST(BallPicture, IsARealXpmImageThatQtReadsAlike) {
    app();
    QImage file(QStringLiteral(BALL_PICTURE));
    ASSERT_FALSE(file.isNull());
    ASSERT_EQ(file.size(), QSize(21, 21));
    const rt::Picture picture = rt::Picture::fromXpm(ball_xpm);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 21; ++x) {
            // Nothing transparent: both read every pixel with a full alpha.
            EXPECT_EQ(file.pixel(x, y), picture.pixel(x, y)) << x << "," << y;
            EXPECT_EQ(qAlpha(file.pixel(x, y)), 255) << x << "," << y;
        }
}

class BallWindow : public ::testing::Test {
protected:
    void SetUp() override { app(); }
};

TEST_F(BallWindow, ATickRepaintsOnlyTheBallsOldAndNewPlace) {
    rt::testing::Driver d{"bounceball"};
    bounceball::Form1 f{d.env()};
    FormWindow window(f);
    d.start(f);
    window.show();
    settle();
    PaintRecorder recorder(window);
    d.press(3000, 4500);
    d.move(5277.5f, 2757.5f);
    d.release(5277.5f, 2757.5f);
    settle();
    for (int n = 0; n < 5; ++n) {
        recorder.painted = {};
        const QRect before = window.pixelRect(f.Micek.bounds());
        d.advance(25ms);
        const QRect after = window.pixelRect(f.Micek.bounds());
        ASSERT_NE(before, after);
        settle();
        EXPECT_EQ(recorder.painted, QRegion(before) + QRegion(after)) << "tick " << n;
        EXPECT_LT(area(recorder.painted) * 100, qint64(window.width()) * window.height());
    }
    // A held line moves with the ball: its old and new place are repainted too.
    d.press(3000, 4500);
    settle();
    recorder.painted = {};
    const QRect ballBefore = window.pixelRect(f.Micek.bounds());
    const QRect lineBefore = window.drawnRect(f.Cara);
    d.advance(25ms);
    settle();
    const QRegion expected = QRegion(ballBefore) + window.pixelRect(f.Micek.bounds()) + lineBefore +
                             window.drawnRect(f.Cara);
    EXPECT_EQ(recorder.painted, expected);
    // A standing ball repaints nothing at its ticks.
    d.release(3000, 4500);
    f.MouseDown(rt::kLeftButton, 0, f.Cara.X1, f.Cara.Y1);
    f.MouseUp(rt::kLeftButton, 0, f.Cara.X1, f.Cara.Y1);
    settle();
    recorder.painted = {};
    d.advance(250ms);
    settle();
    EXPECT_TRUE(recorder.painted.isEmpty());
}

TEST_F(BallWindow, MicekFliesAwayForTenMillionTicksAndTheWindowStillPaints) {
    rt::testing::Driver d{"Micek"};
    micek::Form1 f{d.env()};
    FormWindow window(f);
    d.start(f);
    window.show();
    settle();
    d.press(3000, 4500);
    d.move(5277.5f, 2757.5f);
    d.release(5277.5f, 2757.5f);
    d.advance(50ms * 10'000'000);
    // Summed in Double step by step, every centre is exact; a Single would have stalled.
    EXPECT_EQ(f.state().ballCentre, (Vector2{4477.5 + 2e9, 1957.5 + 2e9}));
    EXPECT_EQ(imageCornerFromState(f.state()), (Point{f.Micek.Left, f.Micek.Top}));
    EXPECT_EQ(f.Micek.Left, rt::toSingle(2e9 + 4320));
    EXPECT_EQ(f.Micek.Top, rt::toSingle(2e9 + 1800));
    EXPECT_TRUE(d.timerRunning(f.Timer1));
    settle();
    const QRect button = window.widgetFor(f.cbReset)->geometry();
    expectPaintedBall(window, f.Micek, button);
    d.click(f.cbReset);
    settle();
    ASSERT_EQ(window.pixelRect(f.Micek.bounds()).topLeft(), QPoint(67, 67));
    expectPaintedBall(window, f.Micek, button);
}

TEST_F(BallWindow, BounceballInARoomSmallerThanTheBallForAMillionTicks) {
    rt::testing::Driver d{"bounceball"};
    bounceball::Form1 f{d.env()};
    FormWindow window(f);
    d.start(f);
    window.resize(7, 7); // 105 twips square, a third of the ball
    window.show();
    settle();
    ASSERT_EQ(f.ScaleWidth(), 105);
    ASSERT_EQ(f.ScaleHeight(), 105);
    f.Micek.Left = -100; // the centre inside the room, at 57.5, 57.5
    f.Micek.Top = -100;
    d.press(3000, 3000);
    d.move(57.5f + 300, 57.5f + 330);
    d.release(0, 0);
    ASSERT_EQ(f.state().ballVelocity, (Vector2{37.5, 41.25}));
    d.advance(25ms * 1'000'000);
    const BallState& s = f.state();
    EXPECT_EQ(imageCornerFromState(s), (Point{f.Micek.Left, f.Micek.Top}));
    EXPECT_EQ(std::abs(s.ballVelocity.x), 37.5);
    EXPECT_EQ(std::abs(s.ballVelocity.y), 41.25);
    // Turned only where one wall alone is met: the centre stays about the room.
    EXPECT_GE(s.ballCentre.x, -52.5 - 2 * 37.5);
    EXPECT_LE(s.ballCentre.x, 157.5 + 2 * 37.5);
    EXPECT_GE(s.ballCentre.y, -52.5 - 2 * 41.25);
    EXPECT_LE(s.ballCentre.y, 157.5 + 2 * 41.25);
    EXPECT_TRUE(d.timerRunning(f.Timer1));
    settle();
    ASSERT_TRUE(window.pixelRect(f.Micek.bounds()).intersects(window.rect()));
    expectPaintedBall(window, f.Micek);
}

} // namespace
} // namespace ball

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    ball::application.reset();
    return failed;
}
