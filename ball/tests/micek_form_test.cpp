// Micek's release, tick and steer through its Form1 and the testing driver.
#include "Micek/form1.h"
#include "testing/driver.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace micek {
namespace {

using namespace std::chrono_literals;
using ball::Vector2;

// Drives the form through the testing driver with a virtual clock, so each test decides exactly
// when ticks fall. A release while the timer is off throws the ball by a quarter of the line per
// tick; while it runs, a release ends the pull and keeps the velocity. A tick first moves the
// centre by the current velocity, then, if the line is shown, adds an eighth of the way to the
// line's end.
class MicekForm : public ::testing::Test {
protected:
    MicekForm() { d.start(f); }

    // Advances by whole 50 ms intervals, so a test that has already spent part of an interval must
    // count from the throw.
    void tick(int n = 1) { d.advance(50ms * n); }
    void throwTo(rt::Single x, rt::Single y) {
        // This point is away from the ball, so the form gets the press; the line still starts at
        // the ball's centre, and the move sets its end.
        d.press(3000, 4500);
        d.move(x, y);
        d.release(x, y);
    }
    // Press and release at the ball's centre, through the handlers: the image would take
    // them from the mouse.
    void throwStanding() {
        f.MouseDown(rt::kLeftButton, 0, 4477.5f, 1957.5f);
        f.MouseUp(rt::kLeftButton, 0, 4477.5f, 1957.5f);
    }
    void expectImageAt(rt::Single left, rt::Single top, int n = 0) {
        EXPECT_EQ(f.Micek.Left, left) << "tick " << n;
        EXPECT_EQ(f.Micek.Top, top) << "tick " << n;
    }

    // Must stay declared before the form, whose constructor takes the driver's environment.
    rt::testing::Driver d{"Micek"};
    Form1 f{d.env()};
};

TEST_F(MicekForm, TheFirstTickAfterAThrowFromTheBallAsPlaced) {
    throwTo(5277.5f, 2757.5f);
    EXPECT_FALSE(f.Cara.Visible);
    EXPECT_TRUE(d.timerRunning(f.Timer1));
    EXPECT_EQ(f.state().ballCentre, (Vector2{4477.5, 1957.5}));
    EXPECT_EQ(f.state().ballVelocity, (Vector2{200, 200}));
    EXPECT_EQ(f.state().ballRadius, 157.5);
    d.advance(49ms);
    expectImageAt(4320, 1800);
    d.advance(1ms);
    expectImageAt(4520, 2000);
}

TEST_F(MicekForm, AHeldLinePullsAStandingBallIntoASwing) {
    throwStanding();
    ASSERT_EQ(f.state().ballVelocity, (Vector2{0, 0}));
    d.press(5277.5f, 1957.5f); // 800 to the right of the centre, held with no drag
    tick();
    expectImageAt(4320, 1800, 1);
    // 800 / 8 = 100, added after the move, which is why the image has not left 4320 yet.
    EXPECT_EQ(f.state().ballVelocity, (Vector2{100, 0}));
    tick();
    expectImageAt(4420, 1800, 2);
    EXPECT_EQ(f.Cara.X1, 4577.5f);
    // The centre is now 4577.5, so the pull is 700 / 8 = 87.5 on top of 100.
    EXPECT_EQ(f.state().ballVelocity, (Vector2{187.5, 0}));
    tick();
    expectImageAt(4320 + 287.5f, 1800, 3);
    // Undamped: it swings past the held point and back, again and again.
    int crossings = 0;
    bool right = false;
    double farthest = 0;
    for (int n = 0; n < 400; ++n) {
        tick();
        const double x = f.state().ballCentre.x;
        farthest = std::max(farthest, x);
        // Counts changes of side, starting from the left, where the ball still is at 4607.5.
        if ((x > 5277.5) != right) {
            right = !right;
            ++crossings;
        }
        // The held point is at the centre's own height, so the pull has no vertical part.
        EXPECT_EQ(f.state().ballCentre.y, 1957.5);
    }
    EXPECT_GE(crossings, 4);
    EXPECT_GT(farthest, 5277.5 + 400);
    EXPECT_TRUE(f.Cara.Visible);
    EXPECT_EQ(f.Cara.X2, 5277.5f);
}

TEST_F(MicekForm, AReleaseDuringAFlightEndsThePullAndKeepsTheVelocity) {
    throwStanding();
    d.press(5277.5f, 1957.5f);
    tick(2);
    const Vector2 pulled = f.state().ballVelocity;
    ASSERT_EQ(pulled, (Vector2{187.5, 0}));
    d.release(5277.5f, 1957.5f);
    EXPECT_FALSE(f.Cara.Visible);
    EXPECT_EQ(f.state().ballVelocity, pulled);
    EXPECT_EQ(f.state().ballCentre, (Vector2{4577.5, 1957.5}));
    for (int n = 1; n <= 20; ++n) {
        tick();
        EXPECT_EQ(f.state().ballCentre.x, 4577.5 + 187.5 * n);
    }
    EXPECT_EQ(f.state().ballVelocity, pulled);
}

TEST_F(MicekForm, AReleaseDuringAFlightPutsTheCentreOnThePinnedSingles) {
    // A step with more digits than a Single: the centre in flight is no Single.
    throwTo(1952.9386f, 1957.5f);
    tick();
    const double flying = f.state().ballCentre.x;
    // Dividing by 4 rather than 8 shows the throw's own scale, apart from the pull's.
    ASSERT_EQ(flying, 4477.5 + (double(1952.9386f) - 4477.5) / 4);
    ASSERT_NE(flying, double(rt::toSingle(flying)));
    d.press(3000, 4500);
    const rt::Single pinned = f.Cara.X1;
    // The press works from the image's corner, already narrowed to Single, so the line's start
    // differs slightly from the Double centre.
    EXPECT_EQ(pinned, 3846.35962f); // 157.5 + the image's Left, 3688.85962
    d.release(3000, 4500);
    EXPECT_EQ(f.state().ballCentre.x, double(pinned));
    EXPECT_NE(f.state().ballCentre.x, flying);
    EXPECT_EQ(f.state().ballVelocity.x, (double(1952.9386f) - 4477.5) / 4);
}

TEST_F(MicekForm, TheRightButtonDuringAFlightPullsTowardThePressedPoint) {
    throwTo(5277.5f, 1957.5f); // 200 a tick to the right
    tick();
    d.press(3000, 3957.5f, rt::kRightButton);
    d.move(9000, 100);
    // A move with the right button held leaves the line's end where the press put it.
    EXPECT_EQ(f.Cara.X2, 3000);
    EXPECT_EQ(f.Cara.Y2, 3957.5f);
    tick(); // centre 4877.5: pulled by (3000 - 4877.5, 2000) / 8
    EXPECT_EQ(f.state().ballVelocity, (Vector2{200 + (3000 - 4877.5) / 8, 250}));
    tick();
    EXPECT_EQ(f.state().ballCentre, (Vector2{4877.5 + 200 + (3000 - 4877.5) / 8, 1957.5 + 250}));
    d.release(9000, 100, rt::kRightButton);
    const Vector2 kept = f.state().ballVelocity;
    tick(3);
    EXPECT_EQ(f.state().ballVelocity, kept);
}

TEST_F(MicekForm, APressBeforeTheFirstThrowMovesAndPullsNothing) {
    d.press(5277.5f, 2757.5f);
    // The pull is applied by ticks, and the timer stays off until a release.
    d.advance(10s);
    expectImageAt(4320, 1800);
    EXPECT_FALSE(d.timerRunning(f.Timer1));
    EXPECT_EQ(f.state().ballVelocity, (Vector2{0, 0}));
    d.release(5277.5f, 2757.5f);
    EXPECT_TRUE(d.timerRunning(f.Timer1));
    EXPECT_EQ(f.state().ballVelocity, (Vector2{200, 200}));
}

TEST_F(MicekForm, AnUnsteeredBallLeavesTheWindowUntilReset) {
    throwTo(5277.5f, 2757.5f);
    // 4477.5 + 30 * 200 = 10477.5; nothing turns the ball at an edge.
    tick(30); // centre 10477.5, 7957.5: past the right and the bottom edge
    expectImageAt(10320, 7800);
    EXPECT_GT(f.Micek.Left, f.ScaleWidth());
    EXPECT_GT(f.Micek.Top, f.ScaleHeight());
    EXPECT_TRUE(d.timerRunning(f.Timer1));
    EXPECT_TRUE(d.click(f.cbReset));
    expectImageAt(1000, 1000);
    EXPECT_FALSE(d.timerRunning(f.Timer1));
}

TEST_F(MicekForm, AReleaseWithNoPressThrowsAlongTheLineAsPlaced) {
    d.release(3000, 4500);
    EXPECT_EQ(f.state().ballCentre, (Vector2{9000, 4080}));
    EXPECT_EQ(f.state().ballVelocity, (Vector2{0, 300}));
    tick();
    expectImageAt(8842.5f, 4222.5f);
    tick(6); // the image's top past the bottom edge at 6165
    expectImageAt(8842.5f, 6022.5f);
    // Seven ticks take the top from 3922.5 to 6022.5; the eighth makes it 6322.5, beyond 6165.
    tick();
    EXPECT_GT(f.Micek.Top, f.ScaleHeight());
}

TEST_F(MicekForm, AReleaseWithNoPressSinceTheLastPutsTheBallBackOnTheLinesStart) {
    throwTo(5277.5f, 2757.5f);
    tick(5);
    d.release(3000, 4500);
    // Five ticks had carried the centre to 5477.5, but the hidden line kept its start, and the
    // release copies that back.
    EXPECT_EQ(f.state().ballCentre, (Vector2{4477.5, 1957.5}));
    EXPECT_EQ(f.state().ballVelocity, (Vector2{200, 200}));
    EXPECT_TRUE(d.timerRunning(f.Timer1));
    tick();
    expectImageAt(4520, 2000);
}

TEST_F(MicekForm, AReleaseWhileFlyingDoesNotRestartTheTimer) {
    throwTo(5277.5f, 2757.5f);
    d.advance(30ms);
    d.release(3000, 4500);
    // A restarted interval would not end until 80 ms, leaving the image at 4320 here.
    d.advance(20ms); // the tick due 50 ms after the throw still comes
    expectImageAt(4520, 2000);
}

} // namespace
} // namespace micek
