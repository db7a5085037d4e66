// bounceball's throw and step, through the model alone.
#include "bounce.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace bounceball {
namespace {

using ball::BallState;
using ball::Point;
using ball::Vector2;

TEST(BounceballThrow, TakesAnEighthOfTheLineFromItsStart) {
    struct Case {
        const char* what;
        rt::Single x1, y1, x2, y2;
        Vector2 velocity;
    } cases[] = {
        // clang-format off
        {"from the ball as laid out", 4477.5f, 1957.5f, 5277.5f, 2757.5f, {100, 100}},
        {"the line as laid out", 9000, 4080, 9000, 5280, {0, 150}},
        {"zero length", 4477.5f, 1957.5f, 4477.5f, 1957.5f, {0, 0}},
        {"up and left", 4477.5f, 1957.5f, 3677.5f, 1157.5f, {-100, -100}},
        // Differences that a Single cannot hold stay whole in Double.
        {"many digits", 4477.5f, 1957.5f, 0.1f, 1e8f,
         {(double(0.1f) - 4477.5) / 8, (double(1e8f) - 1957.5) / 8}},
        // clang-format on
    };
    for (const Case& c : cases) {
        BallState s;
        s.ballCentre = {-1, -1};
        s.ballVelocity = {7, 7}; // the old flight is dropped
        s.ballRadius = 3;
        throwBall(s, c.x1, c.y1, c.x2, c.y2, 315);
        EXPECT_EQ(s.ballCentre, (Vector2{c.x1, c.y1})) << c.what;
        EXPECT_EQ(s.ballVelocity, c.velocity) << c.what;
        EXPECT_EQ(s.ballRadius, 157.5) << c.what;
    }
    BallState s;
    throwBall(s, 4477.5f, 1957.5f, 0.1f, 1957.5f, 315);
    const double narrowed = double(rt::toSingle(double(0.1f) - 4477.5)) / 8;
    EXPECT_NE(s.ballVelocity.x, narrowed);
}

constexpr double kTiny = 1.0 / (1 << 30);
// From 3852.5 the next centre is 3952.5 + 2^-13 + 2^-20, which a Single rounds up by 2^-13
// + 2^-20 to 3952.5 + 2^-12; with the radius the sum is 4110 + 2^-13 + 2^-20, which it
// rounds down to 4110. Only the sum narrowed keeps the ball off a wall at 4110.
constexpr double kPastHalf = 100 + 1.0 / (1 << 13) + 1.0 / (1 << 20);

struct StepCase {
    const char* what;
    Vector2 centre, velocity;
    rt::Single scaleWidth, scaleHeight;
    Vector2 centreAfter, velocityAfter;
};

class BounceballStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(BounceballStep, TurnsAtTheEdgesAsNextCentreMeetsThem) {
    const StepCase& c = GetParam();
    BallState s{c.centre, c.velocity, 157.5};
    const Point corner = stepBall(s, c.scaleWidth, c.scaleHeight);
    EXPECT_EQ(s.ballCentre, c.centreAfter);
    EXPECT_EQ(s.ballVelocity, c.velocityAfter);
    EXPECT_EQ(corner, (Point{rt::toSingle(c.centreAfter.x - 157.5),
                             rt::toSingle(c.centreAfter.y - 157.5)}));
    EXPECT_EQ(s.ballRadius, 157.5);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, BounceballStep,
    ::testing::Values(
        StepCase{"free flight", {4477.5, 1957.5}, {100, 100}, 9420, 6165, {4577.5, 2057.5}, {100, 100}},
        StepCase{"standing still", {4477.5, 1957.5}, {0, 0}, 9420, 6165, {4477.5, 1957.5}, {0, 0}},
        // Strict tests: an edge landing exactly on a wall keeps the velocity.
        StepCase{"right edge onto the wall", {9162.5, 3000}, {100, 0}, 9420, 6165, {9262.5, 3000}, {100, 0}},
        StepCase{"right edge past the wall", {9262.5, 3000}, {100, 0}, 9420, 6165, {9162.5, 3000}, {-100, 0}},
        StepCase{"left edge onto 0", {257.5, 3000}, {-100, 0}, 9420, 6165, {157.5, 3000}, {-100, 0}},
        StepCase{"left edge past 0", {157.5, 3000}, {-100, 0}, 9420, 6165, {257.5, 3000}, {100, 0}},
        StepCase{"top edge onto 0", {4000, 257.5}, {0, -100}, 9420, 6165, {4000, 157.5}, {0, -100}},
        StepCase{"top edge past 0", {4000, 157.5}, {0, -100}, 9420, 6165, {4000, 257.5}, {0, 100}},
        StepCase{"bottom edge onto the wall", {4000, 5907.5}, {0, 100}, 9420, 6165, {4000, 6007.5}, {0, 100}},
        StepCase{"bottom edge past the wall", {4000, 6007.5}, {0, 100}, 9420, 6165, {4000, 5907.5}, {0, -100}},
        StepCase{"a corner turns both", {9262.5, 6007.5}, {100, 100}, 9420, 6165, {9162.5, 5907.5}, {-100, -100}},
        // A room less high (or wide) than the ball: both tests hold, twice reversed.
        StepCase{"both vertical walls", {4000, 100}, {0, 10}, 9420, 200, {4000, 110}, {0, 10}},
        StepCase{"both horizontal walls", {100, 3000}, {-10, 0}, 200, 6165, {90, 3000}, {-10, 0}},
        StepCase{"a window narrower than the ball's place", {8000, 3000}, {100, 50}, 5000, 6165, {7900, 3050}, {-100, 50}},
        StepCase{"back from the narrow place", {7900, 3000}, {-100, 50}, 5000, 6165, {8000, 3050}, {100, 50}},
        StepCase{"a step longer than the room on the other side", {5000, 3000}, {5000, 0}, 9420, 6165, {0, 3000}, {-5000, 0}},
        StepCase{"and back from half past the left edge", {0, 3000}, {-5000, 0}, 9420, 6165, {5000, 3000}, {5000, 0}},
        // Top and left in Double: a Single would round next - radius to 0 and miss it.
        StepCase{"top past 0 by less than a Single shows", {4000, 157.5}, {0, -kTiny}, 9420, 6165, {4000, 157.5 + kTiny}, {0, kTiny}},
        StepCase{"left past 0 by less than a Single shows", {157.5, 3000}, {-kTiny, 0}, 9420, 6165, {157.5 + kTiny, 3000}, {kTiny, 0}},
        // Bottom and right between Singles: 6165 + 2^-14 narrows to 6165, not past the wall.
        StepCase{"bottom past the wall by less than a Single shows", {4000, 6007.5}, {0, 1.0 / 16384}, 9420, 6165, {4000, 6007.5 + 1.0 / 16384}, {0, 1.0 / 16384}},
        StepCase{"right past the wall by less than a Single shows", {9262.5, 3000}, {1.0 / 16384, 0}, 9420, 6165, {9262.5 + 1.0 / 16384, 3000}, {1.0 / 16384, 0}},
        StepCase{"bottom narrows the sum, not the centre", {4000, 3852.5}, {0, kPastHalf}, 9420, 4110, {4000, 3852.5 + kPastHalf}, {0, kPastHalf}},
        StepCase{"right narrows the sum, not the centre", {3852.5, 3000}, {kPastHalf, 0}, 4110, 6165, {3852.5 + kPastHalf, 3000}, {kPastHalf, 0}},
        StepCase{"bottom past the wall by a Single's step", {4000, 6007.5}, {0, 1.0 / 1024}, 9420, 6165, {4000, 6007.5 - 1.0 / 1024}, {0, -1.0 / 1024}},
        // The walls follow the window: a resized client area is what the step reads.
        StepCase{"a client area made smaller", {4000, 3000}, {100, 0}, 4200, 6165, {3900, 3000}, {-100, 0}}),
    [](const ::testing::TestParamInfo<StepCase>& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });
// clang-format on

TEST(BounceballStep, ANarrowWindowCatchesTheBallWhileItGoesOnDownward) {
    BallState s{{8000, 3000}, {100, 50}, 157.5};
    for (int tick = 1; tick <= 6; ++tick) {
        stepBall(s, 5000, 6165);
        EXPECT_EQ(s.ballCentre.x, tick % 2 ? 7900 : 8000) << tick;
        EXPECT_EQ(s.ballCentre.y, 3000 + 50 * tick) << tick;
    }
}

TEST(BounceballStep, ABallLargerThanTheRoomStaysNearIt) {
    // Both tests hold while the next centre is in (-57.5, 157.5), and cancel: the ball goes on
    // past the walls and turns only where one test alone holds.
    BallState s{{100, 100}, {37, 41}, 157.5};
    double lowest = 100, highest = 100;
    for (int tick = 0; tick < 10000; ++tick) {
        stepBall(s, 100, 100);
        lowest = std::min(lowest, s.ballCentre.y);
        highest = std::max(highest, s.ballCentre.y);
    }
    EXPECT_GE(lowest, -57.5 - 2 * 41);
    EXPECT_LE(highest, 157.5 + 2 * 41);
    // Turning at every tick, as one reversal for either wall would, would keep it in 100..141.
    EXPECT_LT(lowest, 0);
    EXPECT_GT(highest, 100);
    EXPECT_EQ(std::abs(s.ballVelocity.x), 37);
    EXPECT_EQ(std::abs(s.ballVelocity.y), 41);
}

} // namespace
} // namespace bounceball
