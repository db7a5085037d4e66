// bounceball's release and tick through its Form1 and the testing driver.
#include "bounceball/form1.h"
#include "testing/driver.h"

#include <gtest/gtest.h>

namespace bounceball {
namespace {

using namespace std::chrono_literals;
using ball::Vector2;

class BounceballForm : public ::testing::Test {
protected:
    BounceballForm() { d.start(f); }

    void tick(int n = 1) { d.advance(25ms * n); }
    // A press on the form away from the ball, a drag with the left button and the release.
    void throwTo(rt::Single x, rt::Single y) {
        d.press(3000, 4500);
        d.move(x, y);
        d.release(x, y);
    }
    void expectImageAt(rt::Single left, rt::Single top, const char* what = "") {
        EXPECT_EQ(f.Micek.Left, left) << what;
        EXPECT_EQ(f.Micek.Top, top) << what;
    }

    rt::testing::Driver d{"bounceball"};
    Form1 f{d.env()};
};

TEST_F(BounceballForm, TheFirstTickAfterAThrowFromTheBallAsPlaced) {
    throwTo(5277.5f, 2757.5f);
    EXPECT_FALSE(f.Cara.Visible);
    EXPECT_TRUE(d.timerRunning(f.Timer1));
    EXPECT_EQ(f.state().ballCentre, (Vector2{4477.5, 1957.5}));
    EXPECT_EQ(f.state().ballVelocity, (Vector2{100, 100}));
    EXPECT_EQ(f.state().ballRadius, 157.5);
    d.advance(24ms);
    expectImageAt(4320, 1800);
    d.advance(1ms);
    expectImageAt(4420, 1900);
    tick();
    expectImageAt(4520, 2000);
    // The hidden line is not pinned by the ticks.
    EXPECT_EQ(f.Cara.X1, 4477.5f);
    EXPECT_EQ(f.Cara.Y1, 1957.5f);
}

TEST_F(BounceballForm, AZeroLengthLineThrowsAStandingBall) {
    // A press at the ball's centre would go to the image: through the handlers directly.
    f.MouseDown(rt::kLeftButton, 0, 4477.5f, 1957.5f);
    f.MouseUp(rt::kLeftButton, 0, 4477.5f, 1957.5f);
    EXPECT_EQ(f.state().ballVelocity, (Vector2{0, 0}));
    EXPECT_TRUE(d.timerRunning(f.Timer1));
    tick(100);
    expectImageAt(4320, 1800);
    EXPECT_TRUE(d.timerRunning(f.Timer1));
}

TEST_F(BounceballForm, AReleaseWithNoPressThrowsAlongTheLineAsPlacedAndBouncesOffTheBottom) {
    d.release(3000, 4500);
    EXPECT_EQ(f.state().ballCentre, (Vector2{9000, 4080}));
    EXPECT_EQ(f.state().ballVelocity, (Vector2{0, 150}));
    tick();
    expectImageAt(8842.5f, 4072.5f);
    // Centre 5880 after 12 ticks; the 13th would put the edge at 6187.5, past 6165.
    tick(11);
    expectImageAt(8842.5f, 5722.5f);
    tick();
    expectImageAt(8842.5f, 5572.5f);
    EXPECT_EQ(f.state().ballVelocity, (Vector2{0, -150}));
}

TEST_F(BounceballForm, AReleaseWithNoPressSinceTheLastThrowsAgainFromTheLinesStart) {
    throwTo(5277.5f, 2757.5f);
    tick(5);
    d.release(3000, 4500);
    EXPECT_EQ(f.state().ballCentre, (Vector2{4477.5, 1957.5}));
    EXPECT_EQ(f.state().ballVelocity, (Vector2{100, 100}));
    tick();
    expectImageAt(4420, 1900);
}

TEST_F(BounceballForm, AReleaseDuringAFlightThrowsAnewFromWhereTheBallIs) {
    throwTo(5277.5f, 2757.5f);
    tick(4); // centre 4877.5, 2357.5
    d.press(1000, 5000);
    EXPECT_EQ(f.Cara.X1, 4877.5f);
    tick(2); // each tick pins the held line to the ball
    EXPECT_EQ(f.Cara.X1, 5077.5f);
    EXPECT_EQ(f.Cara.Y1, 2557.5f);
    EXPECT_EQ(f.Cara.X2, 1000);
    d.move(4277.5f, 2557.5f);
    d.release(4277.5f, 2557.5f);
    EXPECT_EQ(f.state().ballCentre, (Vector2{5077.5, 2557.5}));
    EXPECT_EQ(f.state().ballVelocity, (Vector2{-100, 0}));
    tick();
    expectImageAt(4820, 2400);
}

TEST_F(BounceballForm, AClientAreaLessHighOrWideThanTheBallKeepsItsDirection) {
    struct Case {
        const char* what;
        rt::Single scaleWidth, scaleHeight, left, top;
        Vector2 velocity;
        rt::Single leftAfter, topAfter;
    } cases[] = {
        // clang-format off
        // Centre 100 in a room 200 high: both vertical tests hold and cancel.
        {"less high", 9420, 200, 4320, -57.5f, {100, 10}, 4420, -47.5f},
        {"less wide", 200, 6165, -57.5f, 1800, {10, 100}, -47.5f, 1900},
        // clang-format on
    };
    for (const Case& c : cases) {
        rt::testing::Driver d{"bounceball"};
        Form1 f{d.env()};
        d.start(f);
        d.resize(c.scaleWidth, c.scaleHeight);
        f.Micek.Left = c.left;
        f.Micek.Top = c.top;
        const ball::Point centre{c.left + 157.5f, c.top + 157.5f};
        d.press(5000, 5000);
        d.move(centre.x + rt::Single(c.velocity.x * 8), centre.y + rt::Single(c.velocity.y * 8));
        d.release(0, 0);
        ASSERT_EQ(f.state().ballVelocity, c.velocity) << c.what;
        d.advance(25ms);
        EXPECT_EQ(f.state().ballVelocity, c.velocity) << c.what;
        EXPECT_EQ(f.Micek.Left, c.leftAfter) << c.what;
        EXPECT_EQ(f.Micek.Top, c.topAfter) << c.what;
    }
}

TEST_F(BounceballForm, AWindowNarrowerThanTheBallsPlaceCatchesIt) {
    f.Micek.Left = 7842.5f; // centre at x 8000
    throwTo(8800, 2357.5f); // steps of 100 across, 50 down
    d.resize(5000, 6165);
    for (int n = 1; n <= 6; ++n) {
        tick();
        EXPECT_EQ(f.state().ballCentre.x, n % 2 ? 7900 : 8000) << n;
        EXPECT_EQ(f.state().ballVelocity.x, n % 2 ? -100 : 100) << n;
        EXPECT_EQ(f.Micek.Top, 1800 + 50 * n) << n;
    }
    // Made wide again, the walls follow and the ball flies on to the right.
    d.resize(9420, 6165);
    tick();
    EXPECT_EQ(f.state().ballCentre.x, 8100);
}

TEST_F(BounceballForm, AStepLongerThanTheRoomCarriesTheBallPastTheOppositeEdge) {
    f.Micek.Left = 4842.5f;  // centre at x 5000
    throwTo(45000, 1957.5f); // 5000 across a tick
    tick();
    expectImageAt(-157.5f, 1800, "the centre on the left edge");
    EXPECT_EQ(f.state().ballVelocity.x, -5000);
    tick();
    expectImageAt(4842.5f, 1800, "turned back by the left test");
    tick();
    expectImageAt(-157.5f, 1800);
}

TEST_F(BounceballForm, KeepsTheBallInDoubleAndNarrowsWhereASingleIsStored) {
    // A step whose line has more digits than a Single: the corner narrows once.
    throwTo(1952.9386f, 1957.5f);
    EXPECT_EQ(f.state().ballVelocity.x, (double(1952.9386f) - 4477.5) / 8);
    tick();
    EXPECT_EQ(f.state().ballCentre.x, 4477.5 + (double(1952.9386f) - 4477.5) / 8);
    EXPECT_EQ(f.Micek.Left, 4004.42993f); // 4004.42969 if the centre were narrowed first
}

TEST_F(BounceballForm, TheBottomTestComparesSingles) {
    // Next centre 6007.5 + 2^-14: its edge is past 6165 in Double but not as a Single.
    f.Micek.Top = 5850;
    throwTo(4477.5f, 6007.5f + 1.0f / 2048);
    ASSERT_EQ(f.state().ballVelocity, (Vector2{0, 1.0 / 16384}));
    tick();
    EXPECT_EQ(f.state().ballVelocity, (Vector2{0, 1.0 / 16384}));
    EXPECT_EQ(f.state().ballCentre.y, 6007.5 + 1.0 / 16384);
    EXPECT_EQ(f.Micek.Top, 5850);
}

TEST_F(BounceballForm, ReleasingEveryTimeKeepsTheTimerGoing) {
    throwTo(5277.5f, 2757.5f);
    d.advance(10ms);
    d.press(3000, 4500);
    d.release(3000, 4500);
    // The second release enables the timer again: it ticks on.
    EXPECT_TRUE(d.timerRunning(f.Timer1));
    tick(2);
    EXPECT_NE(f.Micek.Left, 4320);
}

} // namespace
} // namespace bounceball
