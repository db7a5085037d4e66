// The real programs in a real X server: a throw made with real pointer events, and the
// ball's green disc watched on screenshots as it flies; a press on "Reset" dragged off it
// throws nothing.
#include "testing/xvfb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <utility>

namespace ball {
namespace {

using namespace std::chrono_literals;
using rt::testing::boundsOf;
using rt::testing::XvfbSession;

constexpr QRgb kGreen = qRgb(0, 128, 0);
// The fill inside the outline, whole: 19 pixels across and down.
constexpr QSize kDisc(19, 19);

// Waits for the window and the ball in it as laid out; its fill's bounding box.
QRect startAndFindBall(XvfbSession& s, const char* binary) {
    EXPECT_TRUE(s.launch(binary));
    if (!s.waitForWindow())
        return {};
    const QImage shown =
        s.grabUntil([](const QImage& i) { return boundsOf(i, kGreen).size() == kDisc; }, 10s);
    return boundsOf(shown, kGreen);
}

// A press on the form away from the ball, a drag in a few steps, and the release.
void throwBall(XvfbSession& s, QPoint from, QPoint to) {
    s.moveTo(from.x(), from.y());
    s.press(1);
    for (int i = 1; i <= 4; ++i)
        s.moveTo(from.x() + (to.x() - from.x()) * i / 4, from.y() + (to.y() - from.y()) * i / 4);
    s.release(1);
}

TEST(BallXvfb, BounceballFliesAndStaysInTheWindow) {
    std::string why;
    auto s = XvfbSession::start(why);
    if (!s)
        GTEST_SKIP() << why;
    const QRect start = startAndFindBall(*s, BOUNCEBALL_BINARY);
    ASSERT_EQ(start.size(), kDisc);
    // The laid-out ball: its image at 4320, 1800 twips is at 288, 120 pixels.
    EXPECT_EQ(start.topLeft(), QPoint(289, 121));
    const QPoint centre = start.center();
    throwBall(*s, {100, 300}, centre + QPoint(160, 120)); // 20, 15 pixels a tick

    // The disc's fill lies one pixel inside the image, which stays in the client area: no
    // green pixel may reach the border. A screenshot taken between the two rectangles of
    // one repaint can show the disc torn, but only where the image stood or now stands.
    std::set<std::pair<int, int>> places;
    bool turnedX = false, turnedY = false, inside = true;
    QRect last = start, outside;
    int lastDx = 1, lastDy = 1;
    s->grabUntil(
        [&](const QImage& image) {
            const QRect ball = boundsOf(image, kGreen);
            if (!ball.isEmpty() && !image.rect().adjusted(1, 1, -1, -1).contains(ball)) {
                inside = false;
                outside = ball;
                return true;
            }
            if (ball.size() != kDisc)
                return false;
            const int dx = ball.x() - last.x(), dy = ball.y() - last.y();
            turnedX |= dx != 0 && (dx > 0) != (lastDx > 0);
            turnedY |= dy != 0 && (dy > 0) != (lastDy > 0);
            lastDx = dx ? dx : lastDx;
            lastDy = dy ? dy : lastDy;
            last = ball;
            places.insert({ball.x(), ball.y()});
            return turnedX && turnedY && places.size() >= 10;
        },
        20s);
    EXPECT_TRUE(inside) << "green at " << outside.x() << "," << outside.y() << " size "
                        << outside.width() << "x" << outside.height();
    EXPECT_GE(places.size(), 10u);
    EXPECT_TRUE(turnedX); // it bounced off a side
    EXPECT_TRUE(turnedY); // and off the top or the bottom
    EXPECT_TRUE(s->programRunning());
}

TEST(BallXvfb, MicekFliesOutOfTheWindow) {
    std::string why;
    auto s = XvfbSession::start(why);
    if (!s)
        GTEST_SKIP() << why;
    const QRect start = startAndFindBall(*s, MICEK_BINARY);
    ASSERT_EQ(start.size(), kDisc);
    throwBall(*s, {100, 300}, start.center() + QPoint(40, 30)); // 10, 7.5 pixels a tick

    // Gone for good: several screenshots in a row without it, not one taken mid-repaint.
    bool moved = false;
    int emptyInARow = 0;
    s->grabUntil(
        [&](const QImage& image) {
            const QRect ball = boundsOf(image, kGreen);
            moved = moved || (ball.size() == kDisc && ball.topLeft() != start.topLeft());
            emptyInARow = ball.isEmpty() ? emptyInARow + 1 : 0;
            return emptyInARow >= 5;
        },
        20s);
    EXPECT_TRUE(moved);
    EXPECT_GE(emptyInARow, 5);
    EXPECT_TRUE(s->programRunning()); // and flies on with the timer running
}

// cbReset covers pixels 520..615 by 8..39. A press on it dragged off and released over the
// form must throw nothing: the throw that follows starts where the ball was laid out.
TEST(BallXvfb, APressSlidOffResetThrowsNothingAndSlidBackOnResets) {
    for (const char* binary : {BOUNCEBALL_BINARY, MICEK_BINARY}) {
        SCOPED_TRACE(binary);
        std::string why;
        auto s = XvfbSession::start(why);
        if (!s)
            GTEST_SKIP() << why;
        const QRect start = startAndFindBall(*s, binary);
        ASSERT_EQ(start.size(), kDisc);
        s->drag({{568, 24}, {450, 150}, {350, 250}});
        // Level to the right, 5 (bounceball) or 10 (Micek) pixels a tick: in 100 pixels the
        // line's half-pixel slope lowers it by less than 2. A ball already thrown by the
        // release above flies from elsewhere, or is gone.
        throwBall(*s, {100, 300}, start.center() + QPoint(40, 0));
        QRect ball;
        s->grabUntil(
            [&](const QImage& image) {
                ball = boundsOf(image, kGreen);
                if (ball.isEmpty())
                    return true;
                return ball.size() == kDisc &&
                       (std::abs(ball.y() - start.y()) > 2 || ball.x() < start.x() ||
                        ball.x() >= start.x() + 100);
            },
            20s);
        EXPECT_GE(ball.x(), start.x() + 100) << "ball at " << ball.x() << "," << ball.y();
        EXPECT_LE(std::abs(ball.y() - start.y()), 2) << "ball at " << ball.x() << "," << ball.y();

        // Off Reset and back onto it: the click stops the ball at 1000, 1000 twips, its disc
        // one pixel inside the image at 66.67 pixels.
        s->drag({{568, 24}, {350, 250}, {568, 24}});
        const QRect reset(QPoint(68, 68), kDisc);
        const QImage shot =
            s->grabUntil([&](const QImage& i) { return boundsOf(i, kGreen) == reset; }, 10s);
        EXPECT_EQ(boundsOf(shot, kGreen), reset);
        EXPECT_TRUE(s->programRunning());
    }
}

} // namespace
} // namespace ball
