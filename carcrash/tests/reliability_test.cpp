// Random use through the testing driver: after every event the steps are -10, 0 or +10,
// the timers follow the running flags, the pictures mirror the scene, and a blue car that
// stopped by itself stands with its centre on its target.
#include "form1.h"

#include "testing/random_use.h"
#include "testing/screen_check.h"

#include <gtest/gtest.h>

#include <iostream>

namespace carcrash {
namespace {

using rt::testing::Driver;

// What a run went through, so that it is known not to have checked an empty case.
struct Seen {
    long arrivals = 0, collisions = 0;
};

class CarcrashSubject final : public rt::testing::Subject {
public:
    explicit CarcrashSubject(Seen& seen) : seen_(seen) {
        // The oracle's notes come from the form's own handlers, wrapped.
        auto mouseUp = f.MouseUp;
        f.MouseUp = [this, mouseUp](rt::Integer b, rt::Integer s, rt::Single x, rt::Single y) {
            mouseUp(b, s, x, y);
            aimed_ = true;
            collided_ = false;
        };
        auto redTick = f.Timer2.OnTimer;
        f.Timer2.OnTimer = [this, redTick] {
            const bool blueWasRunning = rt::isTrue(f.scene().blueRunning);
            redTick();
            if (blueWasRunning && !rt::isTrue(f.scene().blueRunning)) {
                collided_ = true;
                ++seen_.collisions;
            }
        };
        auto blueTick = f.Timer1.OnTimer;
        f.Timer1.OnTimer = [this, blueTick] {
            blueTick();
            seen_.arrivals += !rt::isTrue(f.scene().blueRunning);
        };
        d.start(f);
    }

    Driver& driver() override { return d; }
    rt::Form& form() override { return f; }

    std::string check() override {
        if (std::string why = screen.check(); !why.empty())
            return why;
        const CarScene& s = f.scene();
        for (rt::Integer step : {s.stepX, s.stepY})
            if (step != -10 && step != 0 && step != 10)
                return "a step of " + std::to_string(step);
        if (f.Timer1.Enabled != rt::isTrue(s.blueRunning) ||
            f.Timer2.Enabled != rt::isTrue(s.redRunning))
            return "a timer does not follow its running flag";
        if (std::string why = rt::testing::checkTimers(d, f); !why.empty())
            return why;
        if (!(CarRect{f.pbAuto0.Left, f.pbAuto0.Top, f.pbAuto0.Width, f.pbAuto0.Height} ==
                  s.blueCar &&
              CarRect{f.pbAuto1.Left, f.pbAuto1.Top, f.pbAuto1.Width, f.pbAuto1.Height} ==
                  s.redCar))
            return "the pictures do not show the scene";
        if (f.pbAuto0.Width != 128 || f.pbAuto0.Height != 61 || f.pbAuto1.Width != 128 ||
            f.pbAuto1.Height != 61)
            return "a car changed its size";
        if (aimed_ && !collided_ && !f.Timer1.Enabled &&
            (s.blueCar.centreX() != s.targetX || s.blueCar.centreY() != s.targetY))
            return "the blue car stopped at " + std::to_string(s.blueCar.centreX()) + ", " +
                   std::to_string(s.blueCar.centreY()) + " short of its target " +
                   std::to_string(s.targetX) + ", " + std::to_string(s.targetY);
        return rt::testing::checkNoMessage(d);
    }

private:
    Seen& seen_;
    Driver d{"carcrash"};
    Form1 f{d.env()};
    rt::testing::ScreenCheck screen{f}; // the window shows what the form holds
    bool aimed_ = false;                // a release has aimed the blue car
    bool collided_ = false;             // and a collision stopped it since
};

TEST(CarcrashRandomUse, InvariantsHoldAfterEveryEvent) {
    const auto texts = rt::testing::randomUseTexts();
    const auto plan = rt::testing::randomUsePlan({1, 2, 3});
    for (const std::uint64_t seed : plan.seeds) {
        Seen seen;
        const auto r = rt::testing::runRandomUse(
            [&] { return std::make_unique<CarcrashSubject>(seen); }, seed, plan.events, texts);
        EXPECT_TRUE(r.failure.empty()) << r.report(texts);
        EXPECT_EQ(r.eventsRun, plan.events);
        // A run of the length ./test makes went through every case it checks.
        if (plan.events >= rt::testing::kRandomUseEvents) {
            EXPECT_GT(seen.arrivals, 0);
            EXPECT_GT(seen.collisions, 0);
        }
        std::cout << "carcrash " << r.report(texts) << "; " << seen.arrivals << " arrivals, "
                  << seen.collisions << " collisions\n";
    }
}

} // namespace
} // namespace carcrash
