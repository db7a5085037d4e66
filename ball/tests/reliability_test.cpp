// Random use of both ball programs through the testing driver: after every tick the image
// stands where the ball state puts it, after every release on the form the aim line is
// hidden, the line is shown exactly between a press on the form and its release, and the
// timer runs from a throw until Reset.
#include "Micek/form1.h"
#include "bounceball/form1.h"

#include "testing/random_use.h"
#include "testing/screen_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

namespace ball {
namespace {

using rt::testing::Driver;

struct Seen {
    long throws = 0, ticks = 0, steeredTicks = 0, resets = 0;
};

// The checks both programs share; Steered adds Micek's: a tick with the line hidden leaves
// the step alone. bounceball's step keeps the size of each component from the throw on.
template <class ProgramForm, bool Steered> class BallSubject final : public rt::testing::Subject {
public:
    explicit BallSubject(Seen& seen) : seen_(seen) {
        auto down = f.MouseDown;
        f.MouseDown = [this, down](rt::Integer b, rt::Integer s, rt::Single x, rt::Single y) {
            down(b, s, x, y);
            aiming_ = true;
        };
        auto up = f.MouseUp;
        f.MouseUp = [this, up](rt::Integer b, rt::Integer s, rt::Single x, rt::Single y) {
            const bool flying = f.Timer1.Enabled;
            up(b, s, x, y);
            aiming_ = false;
            if (f.Cara.Visible)
                note("the line is shown after a release");
            if (!f.Timer1.Enabled)
                note("a release left the timer off");
            if (!Steered || !flying)
                thrown_ = f.state().ballVelocity;
            ++seen_.throws;
        };
        auto tick = f.Timer1.OnTimer;
        f.Timer1.OnTimer = [this, tick] {
            const bool steering = f.Cara.Visible;
            const Vector2 step = f.state().ballVelocity;
            tick();
            ++seen_.ticks;
            seen_.steeredTicks += steering;
            const BallState& s = f.state();
            // The corner, computed here in Double and narrowed once.
            if (f.Micek.Left != rt::toSingle(s.ballCentre.x - s.ballRadius) ||
                f.Micek.Top != rt::toSingle(s.ballCentre.y - s.ballRadius))
                note("after a tick the image is not where the ball state puts it");
            if (f.Cara.Visible &&
                (f.Cara.X1 != rt::toSingle(double(f.Micek.Width) / 2 + f.Micek.Left) ||
                 f.Cara.Y1 != rt::toSingle(double(f.Micek.Height) / 2 + f.Micek.Top)))
                note("after a tick the shown line does not start at the ball's centre");
            if constexpr (Steered) {
                if (!steering && !(s.ballVelocity == step))
                    note("the step changed in a tick with no line shown");
            } else if (std::abs(s.ballVelocity.x) != std::abs(thrown_.x) ||
                       std::abs(s.ballVelocity.y) != std::abs(thrown_.y)) {
                note("a bounce changed the size of a step component");
            }
        };
        auto reset = f.cbReset.Click;
        f.cbReset.Click = [this, reset] {
            reset();
            ++seen_.resets;
            if (f.Timer1.Enabled || f.Micek.Left != 1000 || f.Micek.Top != 1000)
                note("Reset did not stop the ball at 1000, 1000");
        };
        d.start(f);
    }

    Driver& driver() override { return d; }
    rt::Form& form() override { return f; }

    std::string check() override {
        if (std::string why = screen.check(); !why.empty())
            return why;
        if (!failure_.empty())
            return failure_;
        if (f.Cara.Visible != aiming_)
            return aiming_ ? "the line is hidden while aiming"
                           : "the line is shown while not aiming";
        if (f.Micek.Width != 315 || f.Micek.Height != 315)
            return "the ball changed its size";
        if (std::string why = rt::testing::checkTimers(d, f); !why.empty())
            return why;
        return rt::testing::checkNoMessage(d);
    }

private:
    void note(const std::string& what) {
        if (failure_.empty())
            failure_ = what;
    }

    Seen& seen_;
    Driver d{Steered ? "Micek" : "bounceball"};
    ProgramForm f{d.env()};
    rt::testing::ScreenCheck screen{f}; // the window shows what the form holds
    bool aiming_ = false;               // a press reached the form and its release has not
    Vector2 thrown_;                    // the step of the last throw
    std::string failure_;
};

template <class Subject> void runSeeds(const char* program) {
    const auto texts = rt::testing::randomUseTexts();
    const auto plan = rt::testing::randomUsePlan({1, 2, 3});
    for (const std::uint64_t seed : plan.seeds) {
        Seen seen;
        const auto r = rt::testing::runRandomUse([&] { return std::make_unique<Subject>(seen); },
                                                 seed, plan.events, texts);
        EXPECT_TRUE(r.failure.empty()) << r.report(texts);
        EXPECT_EQ(r.eventsRun, plan.events);
        // A run of the length ./test makes went through every case it checks.
        if (plan.events >= rt::testing::kRandomUseEvents) {
            EXPECT_GT(seen.throws, 0);
            EXPECT_GT(seen.ticks, 0);
            EXPECT_GT(seen.steeredTicks, 0);
            EXPECT_GT(seen.resets, 0);
        }
        std::cout << program << " " << r.report(texts) << "; " << seen.throws << " throws, "
                  << seen.ticks << " ticks (" << seen.steeredTicks << " with the line shown), "
                  << seen.resets << " resets\n";
    }
}

TEST(BounceballRandomUse, InvariantsHoldAfterEveryEvent) {
    runSeeds<BallSubject<bounceball::Form1, false>>("bounceball");
}

TEST(MicekRandomUse, InvariantsHoldAfterEveryEvent) {
    runSeeds<BallSubject<micek::Form1, true>>("Micek");
}

} // namespace
} // namespace ball
