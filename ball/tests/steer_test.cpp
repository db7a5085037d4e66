// Micek's throw, step and steer, through the model alone.
#include "steer.h"

#include <gtest/gtest.h>

namespace micek {
namespace {

using ball::BallState;
using ball::Point;
using ball::Vector2;

// A throw puts the centre on the line's start and sets each velocity component to a quarter of the
// line's extent: from x 4477.5 to 5277.5 is 800, so 200 a step. A line of zero length leaves the
// ball standing.
TEST(MicekThrow, AStandingBallTakesAQuarterOfTheLine) {
    struct Case {
        const char* what;
        rt::Single x1, y1, x2, y2;
        Vector2 velocity;
    } cases[] = {
        // clang-format off
        {"from the ball as laid out", 4477.5f, 1957.5f, 5277.5f, 2757.5f, {200, 200}},
        {"the line as laid out", 9000, 4080, 9000, 5280, {0, 300}},
        {"zero length", 4477.5f, 1957.5f, 4477.5f, 1957.5f, {0, 0}},
        {"many digits", 4477.5f, 1957.5f, 1952.9386f, 0.1f,
         {(double(1952.9386f) - 4477.5) / 4, (double(0.1f) - 1957.5) / 4}},
        // clang-format on
    };
    for (const Case& c : cases) {
        // None of these starting values is expected afterwards, so a field the throw failed to
        // write would show.
        BallState s{{-1, -1}, {7, 7}, 3};
        EXPECT_TRUE(throwBall(s, c.x1, c.y1, c.x2, c.y2, 315, /*flying=*/false)) << c.what;
        EXPECT_EQ(s.ballCentre, (Vector2{c.x1, c.y1})) << c.what;
        EXPECT_EQ(s.ballVelocity, c.velocity) << c.what;
        // Half of the 315 passed in, replacing the 3 set above.
        EXPECT_EQ(s.ballRadius, 157.5) << c.what;
    }
}

// In flight the call returns false, and the line's end and the size 999 must leave no trace in
// velocity or radius.
TEST(MicekThrow, AFlyingBallOnlyTakesTheLinesStartAsItsCentre) {
    BallState s{{3846.3596496582031, 10}, {-631.140350341796875, 0}, 157.5};
    EXPECT_FALSE(throwBall(s, 3846.35962f, 1957.5f, 9000, 9000, 999, /*flying=*/true));
    EXPECT_EQ(s.ballCentre, (Vector2{double(3846.35962f), 1957.5}));
    // The old x lies between two neighbouring Singles. The line's start holds the nearest one,
    // 3846.359619140625, so taking it shifts the centre slightly, and this line proves the centre
    // was really written.
    EXPECT_NE(s.ballCentre.x, 3846.3596496582031);
    EXPECT_EQ(s.ballVelocity, (Vector2{-631.140350341796875, 0}));
    EXPECT_EQ(s.ballRadius, 157.5);
}

TEST(MicekStep, MovesByTheVelocityWithNoWalls) {
    struct Case {
        const char* what;
        Vector2 centre, velocity;
        Vector2 centreAfter;
        Point corner;
    } cases[] = {
        // clang-format off
        {"first tick from the layout", {4477.5, 1957.5}, {200, 200}, {4677.5, 2157.5}, {4520, 2000}},
        {"the line as laid out", {9000, 4080}, {0, 300}, {9000, 4380}, {8842.5, 4222.5}},
        {"standing", {4477.5, 1957.5}, {0, 0}, {4477.5, 1957.5}, {4320, 1800}},
        {"past the right and bottom edges", {9500, 6200}, {200, 200}, {9700, 6400}, {9542.5, 6242.5}},
        {"past the left and top edges", {-100, -100}, {-200, -200}, {-300, -300}, {-457.5, -457.5}},
        // clang-format on
    };
    for (const Case& c : cases) {
        BallState s{c.centre, c.velocity, 157.5};
        // The step returns the corner for the moved centre, one radius up and left: 4477.5 + 200 -
        // 157.5 = 4520.
        EXPECT_EQ(stepBall(s), c.corner) << c.what;
        EXPECT_EQ(s.ballCentre, c.centreAfter) << c.what;
        EXPECT_EQ(s.ballVelocity, c.velocity) << c.what;
    }
}

// Steering accumulates where a throw replaces: 100 + (5277.5 - 4577.5) / 8 = 187.5. A line
// pointing back slows the ball: 300 - 300 / 8 = 262.5.
TEST(MicekSteer, AddsAnEighthOfTheLineToTheVelocity) {
    struct Case {
        const char* what;
        Vector2 velocity;
        rt::Single x1, y1, x2, y2;
        Vector2 velocityAfter;
    } cases[] = {
        // clang-format off
        {"from standing", {0, 0}, 4477.5f, 1957.5f, 5277.5f, 1957.5f, {100, 0}},
        {"added to a velocity", {100, 0}, 4577.5f, 1957.5f, 5277.5f, 1957.5f, {187.5, 0}},
        {"past the held point pulls back", {300, -20}, 5577.5f, 1957.5f, 5277.5f, 2117.5f, {262.5, 0}},
        {"zero length", {5, 6}, 100, 100, 100, 100, {5, 6}},
        {"many digits", {0, 0}, 4477.5f, 1957.5f, 0.1f, 1952.9386f,
         {(double(0.1f) - 4477.5) / 8, (double(1952.9386f) - 1957.5) / 8}},
        // clang-format on
    };
    for (const Case& c : cases) {
        // The centre lies on none of the lines, so steering that moved it to a line's start would
        // be caught.
        BallState s{{1, 2}, c.velocity, 157.5};
        steerBall(s, c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(s.ballVelocity, c.velocityAfter) << c.what;
        EXPECT_EQ(s.ballCentre, (Vector2{1, 2})) << c.what;
    }
}

} // namespace
} // namespace micek
