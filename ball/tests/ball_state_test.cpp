// The shared ball rules: the vector add and the two conversions between the Double ball
// state and the image's Single corner, each narrowed once.
#include "ball_state.h"

#include <gtest/gtest.h>

namespace ball {
namespace {

TEST(BallState, StartsAllZero) {
    const BallState s;
    EXPECT_EQ(s.ballCentre, (Vector2{0, 0}));
    EXPECT_EQ(s.ballVelocity, (Vector2{0, 0}));
    EXPECT_EQ(s.ballRadius, 0.0);
}

TEST(BallState, AddVectorAddsEachAxisInDoubleAndLeavesTheDeltaAlone) {
    Vector2 target{0.1, 1e9 + 0.25};
    const Vector2 delta{0.2, -1e-7};
    AddVector(target, delta);
    // Sums that a Single cannot hold: 0.1 + 0.2 in Double, and a sub-unit change at 1e9.
    EXPECT_EQ(target.x, 0.1 + 0.2);
    EXPECT_NE(target.x, double(rt::toSingle(0.1 + 0.2)));
    EXPECT_EQ(target.y, 1e9 + 0.25 - 1e-7);
    EXPECT_EQ(delta, (Vector2{0.2, -1e-7}));
}

TEST(BallState, BallCentreFromImage) {
    struct Case {
        const char* what;
        rt::Single left, top, width, height;
        Point centre;
    } cases[] = {
        // clang-format off
        {"as laid out", 4320, 1800, 315, 315, {4477.5f, 1957.5f}},
        {"after Reset", 1000, 1000, 315, 315, {1157.5f, 1157.5f}},
        {"half past the top left", -157.5f, -57.5f, 315, 315, {0, 100}},
        // 2000000157.5 lies between the Singles 2000000128 and 2000000256.
        {"far away, narrowed", 2e9f, 2e9f, 315, 315, {2000000128.f, 2000000128.f}},
        {"width and height apart", 0, 0, 300, 100, {150, 50}},
        // clang-format on
    };
    for (const Case& c : cases)
        EXPECT_EQ(ballCentreFromImage(c.left, c.top, c.width, c.height), c.centre) << c.what;
}

TEST(BallState, ImageCornerFromStateNarrowsTheDoubleDifferenceOnce) {
    struct Case {
        const char* what;
        Vector2 centre;
        double radius;
        Point corner;
    } cases[] = {
        // clang-format off
        {"as laid out", {4477.5, 1957.5}, 157.5, {4320, 1800}},
        {"after the first tick of bounceball", {4577.5, 2057.5}, 157.5, {4420, 1900}},
        // The centre after a tick of a step with many digits: narrowing the centre before
        // subtracting would give 4004.42969.
        {"many digits", {4477.5 + (double(1952.9386f) - 4477.5) / 8, 0}, 157.5, {4004.42993f, -157.5f}},
        {"far away", {2000004477.5, -2000001957.5}, 157.5, {2000004352.f, -2000002176.f}},
        // clang-format on
    };
    for (const Case& c : cases) {
        BallState s;
        s.ballCentre = c.centre;
        s.ballRadius = c.radius;
        EXPECT_EQ(imageCornerFromState(s), c.corner) << c.what;
    }
}

} // namespace
} // namespace ball
