// Random use through the testing driver: after every event the split display is on only
// while the stopwatch runs, the count is the number of ticks counted since the last reset,
// and every caption says what the state gives.
#include "form1.h"

#include "testing/random_use.h"
#include "testing/screen_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <iostream>

namespace lapwatch {
namespace {

using rt::testing::Driver;

// Takes a count of zero or more and drops whole days, as the label does: 3661 gives 01:01:01 and
// 86 401 gives 00:00:01. Being plain integer arithmetic, it is a check independent of the model's
// fractions of a day.
std::string hhmmss(long seconds) {
    const long s = seconds % 86'400;
    char text[16];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    return text;
}

// Totals of what one seed's run went through. They live outside the subject, so they can still be
// read when the run is over.
struct Seen {
    long countedTicks = 0, splits = 0, resets = 0, datesShown = 0;
};

class LapwatchSubject final : public rt::testing::Subject {
public:
    // Each handler is copied out before it is replaced, since a wrapper that called the member
    // itself would recurse. The form starts last, once all the wrappers are in place.
    explicit LapwatchSubject(Seen& seen) : seen_(seen) {
        // The oracle counts the ticks that arrive while running, from the wrapped handlers.
        auto tick = f.Timer1.OnTimer;
        f.Timer1.OnTimer = [this, tick] {
            // Read before the handler runs, so that the tick is judged by the state it met.
            const bool counting = running();
            tick();
            if (counting) {
                ++counted_;
                ++seen_.countedTicks;
                // A tick outside split mode writes the true count to the label; one inside leaves
                // the flag as it was.
                shownIsTrue_ = shownIsTrue_ || !rt::isTrue(f.model().splitMode());
            }
        };
        auto startStop = f.cbStop.Click;
        f.cbStop.Click = [this, startStop] {
            const bool wasRunning = running();
            startStop();
            // A stop shows the true count even out of split mode, while a start leaves the label
            // alone and so cannot make a stale one true.
            shownIsTrue_ = shownIsTrue_ || wasRunning;
        };
        auto resetOrSplit = f.cbStart.Click;
        f.cbStart.Click = [this, resetOrSplit] {
            // The same button resets or splits, so the state before the click decides which of the
            // two is expected. A click that leaves split mode falls through both branches: the
            // label stays frozen until the next tick.
            const bool wasRunning = running();
            resetOrSplit();
            if (!wasRunning) {
                counted_ = 0;
                shownIsTrue_ = true;
                ++seen_.resets;
            } else if (rt::isTrue(f.model().splitMode())) {
                shownIsTrue_ = false; // frozen until split mode is left and a tick comes
                ++seen_.splits;
            }
        };
        auto down = f.lbCas.MouseDown;
        f.lbCas.MouseDown = [this, down](rt::Integer b, rt::Integer s, rt::Single x, rt::Single y) {
            down(b, s, x, y);
            ++seen_.datesShown;
        };
        d.start(f);
    }

    Driver& driver() override { return d; }
    rt::Form& form() override { return f; }

    // Gives the first broken rule as text, or an empty string when all of them hold.
    std::string check() override {
        if (std::string why = screen.check(); !why.empty())
            return why;
        const StopwatchModel& m = f.model();
        const bool split = rt::isTrue(m.splitMode());
        if (split && !running())
            return "split mode while stopped";
        // The model holds a fraction of a day, so rounding removes the floating-point residue.
        // Whole days are not dropped here, unlike in the caption.
        if (const long n = std::lround(m.elapsed() * 86'400.0); n != counted_)
            return "the count holds " + std::to_string(n) + " s after " + std::to_string(counted_) +
                   " counted ticks";
        // Skipped while the label is frozen. Split at 10, two ticks later the count is 12 and the
        // label still says 00:00:10.
        if (shownIsTrue_ && f.lbPocet.Caption.get() != hhmmss(counted_))
            return "lbPocet shows " + f.lbPocet.Caption.get() + " after " +
                   std::to_string(counted_) + " counted ticks";
        if (f.cbStop.Caption.get() != (running() ? "Stop" : "Start"))
            return "cbStop reads " + f.cbStop.Caption.get();
        const std::string& start = f.cbStart.Caption;
        // Blank is allowed all the time it runs, not just in split mode: leaving split mode on a
        // blank caption keeps it blank.
        if (running() ? (start != "Mezičas" && start != "") : start != "Reset")
            return "cbStart reads \"" + start + "\"";
        const FormClock clock(f);
        const std::string expected =
            rt::isTrue(m.showTime()) ? clock.currentTimeText() : clock.currentDateText();
        if (f.lbCas.Caption.get() != expected)
            return "lbCas reads " + f.lbCas.Caption.get() + ", not " + expected;
        // The same tick refreshes the clock label, so the timer has to go on while the stopwatch
        // is stopped.
        if (!f.Timer1.Enabled)
            return "Timer1 stopped";
        if (std::string why = rt::testing::checkTimers(d, f); !why.empty())
            return why;
        return rt::testing::checkNoMessage(d);
    }

private:
    bool running() const { return rt::isTrue(f.model().running()); }

    Seen& seen_;
    // Declared before the form, which is built from its environment and has to be destroyed first.
    Driver d{"lapwatch"};
    Form1 f{d.env()};
    rt::testing::ScreenCheck screen{f}; // the window shows what the form holds
    // Like the model, starts at zero and goes back there on a reset.
    long counted_ = 0;
    bool shownIsTrue_ = true; // lbPocet is to show the true count
};

TEST(LapwatchRandomUse, InvariantsHoldAfterEveryEvent) {
    const auto texts = rt::testing::randomUseTexts();
    const auto plan = rt::testing::randomUsePlan({1, 2, 3});
    for (const std::uint64_t seed : plan.seeds) {
        // Fresh for each seed, so that no seed passes the coverage checks below on another's
        // events.
        Seen seen;
        const auto r = rt::testing::runRandomUse(
            [&] { return std::make_unique<LapwatchSubject>(seen); }, seed, plan.events, texts);
        EXPECT_TRUE(r.failure.empty()) << r.report(texts);
        EXPECT_EQ(r.eventsRun, plan.events);
        // A run of the length ./test makes went through every case it checks.
        if (plan.events >= rt::testing::kRandomUseEvents) {
            EXPECT_GT(seen.countedTicks, 0);
            EXPECT_GT(seen.splits, 0);
            EXPECT_GT(seen.resets, 0);
            EXPECT_GT(seen.datesShown, 0);
        }
        std::cout << "lapwatch " << r.report(texts) << "; " << seen.countedTicks
                  << " counted ticks, " << seen.splits << " splits, " << seen.resets << " resets, "
                  << seen.datesShown << " presses on the clock\n";
    }
}

} // namespace
} // namespace lapwatch
