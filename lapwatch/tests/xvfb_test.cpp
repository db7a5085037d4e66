// The real program in a real X server: it opens at its size, the clock ticks while the
// stopwatch stands, and a real click on Start makes the count move on once a second.
#include "testing/on_screen.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;
using rt::testing::XvfbSession;

// The layout in pixels, 15 twips to a pixel.
const QRect kClock(56, 32, 345, 73);
const QRect kCount(56, 128, 345, 73);
const QRect kStartStop(231, 223, 169, 65);

// Black text on the light form: some black, but far from all (a window not yet painted
// reads back black).
bool hasText(const QImage& shot, const QRect& area) {
    const QRect inner = area.adjusted(2, 2, -2, -2);
    const int black = rt::testing::countPixels(shot, qRgb(0, 0, 0), inner);
    return black > 0 && black < inner.width() * inner.height() / 2;
}

class LapwatchOnScreen : public rt::testing::ProgramOnScreen {};

TEST_F(LapwatchOnScreen, StartMakesTheCountMoveOnceASecond) {
    EXPECT_EQ(window->size(), QSize(466, 314));

    // The first frame, once it is whole: two grabs in a row with the same count.
    QImage previous;
    const QImage shown = screen->grabUntil(
        [&](const QImage& g) {
            const bool settled = hasText(g, kClock) && hasText(g, kCount) && !previous.isNull() &&
                                 g.copy(kCount) == previous.copy(kCount);
            previous = g;
            return settled;
        },
        10s);
    ASSERT_TRUE(hasText(shown, kClock) && hasText(shown, kCount));

    // Stopped: the clock moves on, the count stands.
    const QImage ticked = screen->grabUntil(
        [&](const QImage& g) { return g.copy(kClock) != shown.copy(kClock); }, 5s);
    ASSERT_NE(ticked.copy(kClock), shown.copy(kClock));
    EXPECT_EQ(ticked.copy(kCount), shown.copy(kCount));

    screen->click(kStartStop.center().x(), kStartStop.center().y());
    QImage last = ticked.copy(kCount);
    std::vector<std::chrono::steady_clock::time_point> changes;
    for (int i = 0; i < 3; ++i) {
        const QImage g =
            screen->grabUntil([&](const QImage& g) { return g.copy(kCount) != last; }, 5s);
        ASSERT_NE(g.copy(kCount), last) << "no change " << i + 1 << " of the count";
        EXPECT_NE(g.copy(kStartStop), shown.copy(kStartStop)) << "the button reads Stop";
        last = g.copy(kCount);
        changes.push_back(std::chrono::steady_clock::now());
    }
    // Two steps of a once-a-second count cannot come quicker than a second or so.
    EXPECT_GE(changes[2] - changes[0], 1000ms);
    EXPECT_TRUE(screen->programRunning());
}

} // namespace
