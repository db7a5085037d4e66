// CarScene's rules, as tables of cases: placing, aiming, the blue car's approach, the
// collision test and the red car's drive.
#include "car_scene.h"

#include "library/errors.h"

#include <gtest/gtest.h>

#include <optional>

namespace carcrash {
namespace {

constexpr rt::Single kCarWidth = 128, kCarHeight = 61;

// The scene as Form_Load leaves it at the designed client size of 625 x 348.
CarScene startScene(rt::Single clientWidth = 625, rt::Single clientHeight = 348) {
    CarScene s;
    s.blueCar = {144, 248, kCarWidth, kCarHeight};
    s.redCar = {328, 248, kCarWidth, kCarHeight};
    s.placeCars(clientWidth, clientHeight);
    return s;
}

TEST(PlaceCars, PutsBothCarsJustOutOfSightAndChangesNothingElse) {
    struct Case {
        rt::Single width, height, blueTop;
    } cases[] = {
        {625, 348, 143.5f}, // the designed client area
        {625, 347, 143.0f},
        {100, 61, 0.0f},
        {800.5f, 20, -20.5f}, // a window lower than the car
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const CarScene s = startScene(c.width, c.height);
        EXPECT_EQ(s.blueCar, (CarRect{-128, c.blueTop, kCarWidth, kCarHeight}));
        EXPECT_EQ(s.redCar, (CarRect{c.width, 248, kCarWidth, kCarHeight}));
        EXPECT_EQ(s.targetX, 0);
        EXPECT_EQ(s.targetY, 0);
        EXPECT_EQ(s.stepX, 0);
        EXPECT_EQ(s.stepY, 0);
        EXPECT_EQ(s.blueRunning, rt::kFalse);
        EXPECT_EQ(s.redRunning, rt::kFalse);
    }
}

TEST(AimBlueCar, StepsFromStrictComparisonAndTargetsRoundedHalfToEven) {
    // From the start position the blue car's centre is (-64, 174).
    struct Case {
        rt::Single x, y;
        rt::Integer stepX, stepY, targetX, targetY;
    } cases[] = {
        {300, 200, 10, 10, 300, 200},
        {100.5f, 101.5f, 10, -10, 100, 102},
        {-64, 174, 10, 10, -64, 174}, // on the centre: both axes get +10
        {-64.5f, 173.5f, -10, -10, -64, 174},
        {-63.5f, 174.5f, 10, 10, -64, 174},
        {2.5f, 3.5f, 10, -10, 2, 4},
        {-64.0001f, 173.9999f, -10, -10, -64, 174},
        {700, -50, 10, -10, 700, -50},                 // outside the client area
        {-32768.5f, 32767.4f, -10, 10, -32768, 32767}, // the ends of the 16-bit range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "aim at " << c.x << ", " << c.y);
        CarScene s = startScene();
        s.aimBlueCar(c.x, c.y);
        EXPECT_EQ(s.stepX, c.stepX);
        EXPECT_EQ(s.stepY, c.stepY);
        EXPECT_EQ(s.targetX, c.targetX);
        EXPECT_EQ(s.targetY, c.targetY);
        EXPECT_EQ(s.blueRunning, rt::kTrue);
        EXPECT_EQ(s.blueCar, startScene().blueCar); // aiming moves nothing
    }
}

TEST(AimBlueCar, ComparesTheCentreAsASingle) {
    // Top + 30.5 is 16384 + 2^-10 in double, and exactly 16384 once narrowed to a Single:
    // a pointer at 16384 is then on the centre and gets +10.
    CarScene s = startScene();
    s.blueCar.Top = 16353.5f + 0x1p-10f;
    ASSERT_NE(double(s.blueCar.Top) + 30.5, 16384.0);
    EXPECT_EQ(s.blueCar.centreY(), 16384.0f);
    s.aimBlueCar(0, 16384);
    EXPECT_EQ(s.stepY, 10);
}

TEST(AimBlueCar, ReplacesTargetAndStepsOfAMovingOrArrivedCar) {
    CarScene s = startScene();
    s.aimBlueCar(300, 200);
    for (int i = 0; i < 5; ++i)
        s.stepBlueCar();
    ASSERT_EQ(s.stepY, 0); // y has arrived on tick 3; the centre is at (-14, 200)
    s.aimBlueCar(-20, 0);
    EXPECT_EQ(s.stepX, -10);
    EXPECT_EQ(s.stepY, -10);
    EXPECT_EQ(s.targetX, -20);
    EXPECT_EQ(s.targetY, 0);
}

TEST(AimBlueCar, APointNoIntegerHoldsChangesNothing) {
    for (auto [x, y] : {std::pair{40000.0f, 0.0f}, {0.0f, 32767.5f}, {-32769.5f, 0.0f}}) {
        CarScene s = startScene();
        s.aimBlueCar(10, 10);
        const CarScene before = s;
        EXPECT_THROW(s.aimBlueCar(x, y), rt::OverflowError);
        EXPECT_EQ(s.stepX, before.stepX);
        EXPECT_EQ(s.stepY, before.stepY);
        EXPECT_EQ(s.targetX, before.targetX);
        EXPECT_EQ(s.targetY, before.targetY);
    }
}

struct Approach {
    int arrivedX = 0, arrivedY = 0; // the tick on which each step became 0
    int stopped = 0;                // the tick after which blueRunning is False
};

Approach drive(CarScene& s, rt::Single x, rt::Single y) {
    s.aimBlueCar(x, y);
    Approach a;
    for (int tick = 1; tick <= 1000 && rt::isTrue(s.blueRunning); ++tick) {
        s.stepBlueCar();
        if (s.stepX == 0 && a.arrivedX == 0)
            a.arrivedX = tick;
        if (s.stepY == 0 && a.arrivedY == 0)
            a.arrivedY = tick;
        if (!rt::isTrue(s.blueRunning))
            a.stopped = tick;
    }
    return a;
}

TEST(StepBlueCar, DrivesDiagonallyThenStraightAndEndsWithItsCentreOnTheTarget) {
    struct Case {
        rt::Single x, y;
        int arrivedX, arrivedY;
    };
    // clang-format off
    const Case cases[] = {
        {300, 200, 37, 3},
        {-64, 174, 1, 1},  // on the centre: one tick out and snapped back
        {-34, 144, 4, 4},  // a move that lands on the target goes on past it next tick
        {-200, 50, 14, 13},
        {700, -50, 77, 23}, // out of sight
        {100.5f, 101.5f, 17, 8},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "aim at " << c.x << ", " << c.y);
        CarScene s = startScene();
        const Approach a = drive(s, c.x, c.y);
        EXPECT_EQ(a.arrivedX, c.arrivedX);
        EXPECT_EQ(a.arrivedY, c.arrivedY);
        EXPECT_EQ(a.stopped, std::max(c.arrivedX, c.arrivedY));
        EXPECT_EQ(s.blueCar.centreX(), s.targetX);
        EXPECT_EQ(s.blueCar.centreY(), s.targetY);
        EXPECT_EQ(s.blueCar.Left, rt::Single(s.targetX - 64));
        EXPECT_EQ(s.blueCar.Top, rt::Single(s.targetY - 30.5));
        EXPECT_EQ(s.redCar, startScene().redCar);
        EXPECT_EQ(s.redRunning, rt::kFalse);
    }
}

TEST(StepBlueCar, MovesTenPerAxisUntilAnAxisIsSnapped) {
    CarScene s = startScene();
    s.aimBlueCar(300, 200);
    const rt::Single expectedTop[] = {153.5f, 163.5f, 169.5f, 169.5f};
    for (int tick = 1; tick <= 4; ++tick) {
        s.stepBlueCar();
        EXPECT_EQ(s.blueCar.Left, rt::Single(-128 + 10 * tick)) << "tick " << tick;
        EXPECT_EQ(s.blueCar.Top, expectedTop[tick - 1]) << "tick " << tick;
    }
}

TEST(CarsOverlap, HoldsOnlyWhenAllFourStrictComparisonsHold) {
    // The blue car covers 100..228 by 100..161.
    struct Case {
        rt::Single redLeft, redTop;
        bool overlap;
    };
    // clang-format off
    const Case cases[] = {
        {228, 100, false},   // red's left edge on blue's right edge
        {227, 100, true},
        {227.99f, 100, true},
        {-28, 100, false},   // red's right edge on blue's left edge
        {-27, 100, true},
        {100, 161, false},   // red's top on blue's bottom
        {100, 160, true},
        {100, 39, false},    // red's bottom on blue's top
        {100, 40, true},
        {100, 100, true},    // the same place
        {228, 161, false},   // corners that touch
        {1000, 100, false},
        {100, 1000, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "red at " << c.redLeft << ", " << c.redTop);
        CarScene s;
        s.blueCar = {100, 100, kCarWidth, kCarHeight};
        s.redCar = {c.redLeft, c.redTop, kCarWidth, kCarHeight};
        EXPECT_EQ(s.carsOverlap(), rt::toBoolean(c.overlap));
        std::swap(s.blueCar, s.redCar);
        EXPECT_EQ(s.carsOverlap(), rt::toBoolean(c.overlap)) << "cars swapped";
    }
}

// The number of red ticks until a collision stops both cars, if one does within a limit.
std::optional<int> redTicksToCrash(CarScene& s, int limit) {
    for (int tick = 1; tick <= limit; ++tick) {
        s.stepRedCar();
        if (!rt::isTrue(s.redRunning))
            return tick;
    }
    return std::nullopt;
}

TEST(StepRedCar, StopsBothCarsOnTheFirstTickThatFindsThemOverlapping) {
    CarScene s = startScene();
    s.blueCar = {200, 220, kCarWidth, kCarHeight}; // rows 220..281 cross red's 248..309
    s.aimBlueCar(500, 300);
    s.launchRedCar(338); // one tick puts red's left edge on blue's right edge, at 328
    EXPECT_EQ(redTicksToCrash(s, 1), std::nullopt);
    EXPECT_EQ(s.redCar.Left, 328);
    EXPECT_EQ(redTicksToCrash(s, 1), 1);
    EXPECT_EQ(s.redCar.Left, 318);
    EXPECT_EQ(s.blueRunning, rt::kFalse);
    // Both stay where they are and the blue car's aim is kept.
    EXPECT_EQ(s.blueCar, (CarRect{200, 220, kCarWidth, kCarHeight}));
    EXPECT_EQ(s.targetX, 500);
    EXPECT_EQ(s.targetY, 300);
    EXPECT_EQ(s.stepX, 10);
    EXPECT_EQ(s.stepY, 10);
}

TEST(StepRedCar, PassesACarWhoseRowsOnlyTouchOrMissItsOwn) {
    struct Case {
        const char* what;
        rt::Single blueTop;
    } cases[] = {
        {"blue's bottom on red's top", 187},
        {"blue's top on red's bottom", 309},
        {"the designed start: blue above", 143.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CarScene s = startScene();
        s.blueCar = {200, c.blueTop, kCarWidth, kCarHeight};
        s.launchRedCar(625);
        EXPECT_EQ(redTicksToCrash(s, 100), std::nullopt);
        EXPECT_EQ(s.redCar.Left, -375); // on beyond the left edge
        EXPECT_EQ(s.redRunning, rt::kTrue);
    }
}

TEST(StepBlueCar, DrivesOverAStandingRedCar) {
    CarScene s = startScene(); // red stands at 625, 248
    s.redCar.Left = 328;
    bool crossed = false;
    s.aimBlueCar(600, 278);
    while (rt::isTrue(s.blueRunning)) {
        s.stepBlueCar();
        crossed = crossed || rt::isTrue(s.carsOverlap());
    }
    EXPECT_TRUE(crossed);
    EXPECT_EQ(s.blueCar.centreX(), 600);
    EXPECT_EQ(s.blueCar.centreY(), 278);
    EXPECT_EQ(s.redCar.Left, 328);
}

TEST(LaunchRedCar, RestartsFromTheRightEdgeWhateverItDidBefore) {
    CarScene moving = startScene();
    moving.launchRedCar(625);
    redTicksToCrash(moving, 5);

    CarScene crashed = startScene();
    crashed.blueCar = {200, 220, kCarWidth, kCarHeight};
    crashed.launchRedCar(625);
    ASSERT_TRUE(redTicksToCrash(crashed, 100));

    CarScene goneBy = startScene();
    goneBy.launchRedCar(625);
    redTicksToCrash(goneBy, 200);

    for (CarScene* s : {&moving, &crashed, &goneBy}) {
        const CarRect blue = s->blueCar;
        const rt::Boolean blueRunning = s->blueRunning;
        s->launchRedCar(700.25f); // the window may have been resized
        EXPECT_EQ(s->redCar, (CarRect{700.25f, 248, kCarWidth, kCarHeight}));
        EXPECT_EQ(s->redRunning, rt::kTrue);
        EXPECT_EQ(s->blueCar, blue);
        EXPECT_EQ(s->blueRunning, blueRunning);
    }
}

} // namespace
} // namespace carcrash
