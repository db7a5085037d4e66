// Form1 through the testing driver and its manual clock: the layout, the stopwatch and the
// clock label as the user drives them, which captions each event touches, and a long run.
#include "form1.h"

#include "library/dates.h"
#include "testing/driver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace lapwatch {
namespace {

using namespace std::chrono_literals;
using rt::testing::Driver;

// A date value counts in days, so a time of day is a fraction added to kDay, and kDay + 1 further
// down is the next midnight.
const rt::DateValue kDay = rt::dateSerial(2026, 12, 22);
const rt::DateValue kMorning = kDay + rt::timeSerial(9, 5, 7);

// Records which controls a backend is told have changed.
class ChangeRecorder final : public rt::FormBackend {
public:
    void controlAdded(rt::Control&) override {}
    void controlRemoved(rt::Control&) override {}
    // One entry per notification, in the order they arrive, whatever the aspect; a control told of
    // twice would be listed twice. Focus moves are left out, so a click that shifts the focus adds
    // nothing by that.
    void controlChanged(rt::Control& control, rt::Aspect) override {
        changed.push_back(control.name());
    }
    void formChanged(rt::Aspect) override { changed.push_back("Form1"); }
    void focusChanged(rt::Control*) override {}
    void closeForm() override {}
    void announce(const std::string&) override {}
    // Hands over the names and leaves the list empty, so each expectation covers just the events
    // since the previous take.
    std::vector<std::string> take() { return std::exchange(changed, {}); }
    std::vector<std::string> changed;
};

// The form is built from the driver's environment, so d must be declared before form; that order
// also keeps the driver alive until the form is destroyed.
class Form1Test : public ::testing::Test {
protected:
    explicit Form1Test(rt::Locale locale = rt::Locale::c()) : d("lapwatch", std::move(locale)) {
        // Set before start, because Load already writes the time into lbCas and the layout test
        // expects 09:05:07 there before any tick.
        d.clock().value = kMorning;
        d.start(form);
    }
    // Steps of exactly Timer1's interval, so each step brings one tick. The time of day does not
    // move with them: a test that wants lbCas to change sets d.clock().value itself.
    void ticks(int n) {
        for (int i = 0; i < n; ++i)
            d.advance(1000ms);
    }
    // What the label shows, which in split mode lags behind the ticks counted by the model.
    std::string count() const { return form.lbPocet.Caption; }

    Driver d;
    Form1 form{d.env()};
};

TEST_F(Form1Test, LayoutFontsTabOrderAndFocus) {
    const rt::FormLayout& l = form.layout();
    EXPECT_EQ(form.Caption.get(), "Form1");
    EXPECT_EQ(l.clientLeft, 2340);
    EXPECT_EQ(l.clientTop, 2610);
    EXPECT_EQ(l.clientWidth, 6990);
    EXPECT_EQ(l.clientHeight, 4710);
    EXPECT_NE(l.startUpPosition, 3); // placed at its own point, not by the system
    EXPECT_EQ(form.scaleMode(), rt::ScaleMode::Twips);

    struct Placed {
        const rt::Control& control;
        rt::Single left, top, width, height;
    };
    const Placed placed[] = {{form.cbStop, 3465, 3345, 2535, 975},
                             {form.cbStart, 360, 3360, 2535, 975},
                             {form.lbCas, 840, 480, 5175, 1095},
                             {form.lbPocet, 840, 1920, 5175, 1095}};
    for (const Placed& p : placed) {
        SCOPED_TRACE(p.control.name());
        EXPECT_EQ(p.control.Left, p.left);
        EXPECT_EQ(p.control.Top, p.top);
        EXPECT_EQ(p.control.Width, p.width);
        EXPECT_EQ(p.control.Height, p.height);
        EXPECT_TRUE(p.control.Visible);
    }

    const rt::Font buttonFont{.name = "MS Sans Serif", .size = 24, .charset = 238};
    const rt::Font labelFont{.name = "Arial", .size = 48, .charset = 238};
    EXPECT_EQ(form.cbStop.Font.get(), buttonFont);
    EXPECT_EQ(form.cbStart.Font.get(), buttonFont);
    EXPECT_EQ(form.lbCas.Font.get(), labelFont);
    EXPECT_EQ(form.lbPocet.Font.get(), labelFont);
    EXPECT_EQ(form.lbCas.BorderStyle, 1);
    EXPECT_EQ(form.lbPocet.BorderStyle, 0);
    EXPECT_EQ(form.lbCas.Alignment, 2);
    EXPECT_EQ(form.lbPocet.Alignment, 2);

    EXPECT_EQ(form.lbPocet.TabIndex, 0);
    EXPECT_EQ(form.cbStart.TabIndex, 1);
    EXPECT_EQ(form.cbStop.TabIndex, 2);
    EXPECT_EQ(form.lbCas.TabIndex, 3);
    // The labels have tab indexes too, 0 and 3, but take no place in the tab order. The first
    // focus therefore goes to cbStart with index 1, not to lbPocet with index 0.
    EXPECT_EQ(form.tabOrder(), (std::vector<rt::Control*>{&form.cbStart, &form.cbStop}));
    EXPECT_EQ(form.focused(), &form.cbStart);

    EXPECT_EQ(form.Timer1.Interval, 1000);
    EXPECT_TRUE(form.Timer1.Enabled);
    EXPECT_TRUE(d.timerRunning(form.Timer1));

    // The first texts, from Load, before the first tick.
    EXPECT_EQ(form.cbStop.Caption.get(), "Start");
    EXPECT_EQ(form.cbStart.Caption.get(), "Reset");
    EXPECT_EQ(form.lbCas.Caption.get(), "09:05:07");
    EXPECT_EQ(count(), "00:00:00");
}

// Stopping keeps the count: 3 ticks, a stop, a start and 2 ticks read 00:00:05. A reset needs the
// stopwatch stopped.
TEST_F(Form1Test, StartStopAndResumeCountTicks) {
    ASSERT_TRUE(d.click(form.cbStop));
    EXPECT_EQ(form.cbStop.Caption.get(), "Stop");
    EXPECT_EQ(form.cbStart.Caption.get(), "Mezičas");
    ticks(3);
    d.click(form.cbStop);
    EXPECT_EQ(count(), "00:00:03");
    EXPECT_EQ(form.cbStop.Caption.get(), "Start");
    EXPECT_EQ(form.cbStart.Caption.get(), "Reset");
    d.click(form.cbStop);
    ticks(2);
    EXPECT_EQ(count(), "00:00:05");

    d.click(form.cbStart); // running: a split, so no reset
    // The second click leaves split mode again, so the stop that follows comes from the ordinary
    // running display.
    d.click(form.cbStart);
    d.click(form.cbStop);
    d.click(form.cbStart);
    EXPECT_EQ(count(), "00:00:00");
    EXPECT_EQ(form.model().elapsed(), 0.0);
    EXPECT_EQ(form.cbStart.Caption.get(), "Reset");
    d.click(form.cbStop);
    ticks(1);
    EXPECT_EQ(count(), "00:00:01");
}

// Timer1 runs from the start of the program and keeps its phase. With 999 ms gone before the
// click, the tick comes 1 ms after it and counts a full second; a timer restarted by the click
// would tick only 1000 ms later. The next tick then takes the whole 999 + 1 ms.
TEST_F(Form1Test, NoButtonRestartsTheTimer) {
    d.advance(999ms);
    d.click(form.cbStop);
    d.advance(1ms); // the first counted second can be almost nothing
    EXPECT_EQ(count(), "00:00:01");
    d.advance(999ms);
    EXPECT_EQ(count(), "00:00:01");
    d.advance(1ms);
    EXPECT_EQ(count(), "00:00:02");
}

TEST_F(Form1Test, SplitDisplaySequence) {
    d.click(form.cbStop);
    ticks(10);
    d.click(form.cbStart);
    // In split mode each tick flips the caption between blank and "Mezičas", beginning with blank,
    // while the count stays at the 10 it had at the click.
    for (const char* caption : {"", "Mezičas", "", "Mezičas"}) {
        ticks(1);
        EXPECT_EQ(form.cbStart.Caption.get(), caption);
        EXPECT_EQ(count(), "00:00:10");
    }
    // Ticks are still counted behind the frozen display: 10 before the split, 4 during it and this
    // one make 15.
    d.click(form.cbStart);
    ticks(1);
    EXPECT_EQ(count(), "00:00:15");

    // Left on a blank caption: blank until a stop writes "Reset".
    d.click(form.cbStart);
    ticks(1);
    d.click(form.cbStart);
    ticks(2);
    EXPECT_EQ(form.cbStart.Caption.get(), "");
    EXPECT_EQ(count(), "00:00:18");

    // Stopped from split mode: the true count, and split mode is off after the next start.
    d.click(form.cbStart);
    ticks(2);
    EXPECT_EQ(count(), "00:00:18");
    d.click(form.cbStop);
    EXPECT_EQ(count(), "00:00:20");
    EXPECT_EQ(form.cbStart.Caption.get(), "Reset");
    EXPECT_EQ(form.model().splitMode(), rt::kFalse);
    d.click(form.cbStop);
    // The caption stays "Mezičas" over two ticks, so the blinking did not survive the stop, and
    // the count goes on from 20 to 22.
    ticks(2);
    EXPECT_EQ(form.cbStart.Caption.get(), "Mezičas");
    EXPECT_EQ(count(), "00:00:22");
}

TEST_F(Form1Test, ClockShowsTheDateWhilePressedWithAnyButton) {
    d.click(form.cbStop);
    for (rt::Integer button : {rt::kLeftButton, rt::kRightButton, rt::kMiddleButton}) {
        SCOPED_TRACE(button);
        d.clock().value = kMorning;
        d.pressOn(form.lbCas, button);
        EXPECT_EQ(form.lbCas.Caption.get(), "2026-12-22");
        // The label is refreshed by ticks, so the new date appears with the next one. The release
        // needs no tick: it writes the time straight away.
        d.clock().value = kDay + 1 + rt::timeSerial(0, 0, 3); // past midnight while held
        const std::string before = count();
        ticks(1);
        EXPECT_EQ(form.lbCas.Caption.get(), "2026-12-23");
        EXPECT_NE(count(), before); // the stopwatch goes on
        d.releaseOn(form.lbCas, button);
        EXPECT_EQ(form.lbCas.Caption.get(), "00:00:03");
        // One more tick after the release shows that the label has gone back to the time for good,
        // not just for one caption.
        ticks(1);
        EXPECT_EQ(form.lbCas.Caption.get(), "00:00:03");
    }
    // Two ticks for each of the three buttons, one while held and one after the release, with no
    // press disturbing the count.
    EXPECT_EQ(count(), "00:00:06");
    EXPECT_EQ(form.model().running(), rt::kTrue);
}

TEST_F(Form1Test, EachEventTouchesOnlyTheCaptionsThatChange) {
    ChangeRecorder recorder;
    // Attached after the form has started, so the captions written by Load are not recorded.
    d.host().setBackend(&recorder);
    using Names = std::vector<std::string>;

    ticks(3); // stopped, the clock standing still: nothing to show
    EXPECT_EQ(recorder.take(), Names{});
    d.clock().value += rt::timeSerial(0, 0, 1);
    ticks(1);
    EXPECT_EQ(recorder.take(), Names{"lbCas"});
    EXPECT_EQ(form.lbCas.Caption.get(), "09:05:08");
    EXPECT_EQ(count(), "00:00:00");

    d.click(form.cbStop);
    // The count still reads 00:00:00 after the click, so lbPocet is not reported although its
    // caption is written again with the others.
    EXPECT_EQ(recorder.take(), (Names{"cbStop", "cbStart"}));
    ticks(1);
    EXPECT_EQ(recorder.take(), Names{"lbPocet"});
    d.clock().value += rt::timeSerial(0, 0, 1);
    ticks(1);
    EXPECT_EQ(recorder.take(), (Names{"lbCas", "lbPocet"}));
    d.click(form.cbStart);
    ticks(1);
    // A single entry for the click and the tick together: the split click leaves "Mezičas" as it
    // was, and the tick blanks it. The count is frozen and the clock stands still, so neither
    // label appears.
    EXPECT_EQ(recorder.take(), Names{"cbStart"});
    // The recorder is local to this test and is destroyed before the fixture's driver and form, so
    // it must be detached first.
    d.host().setBackend(nullptr);
}

class Form1CzechTest : public Form1Test {
protected:
    // The locale has to go through the base constructor, since Load writes the first time text
    // there, before this body runs.
    Form1CzechTest() : Form1Test(rt::Locale::czech()) {}
};

TEST_F(Form1CzechTest, ClockInTheUsersFormats) {
    EXPECT_EQ(form.lbCas.Caption.get(), "9:05:07");
    d.pressOn(form.lbCas, rt::kLeftButton);
    EXPECT_EQ(form.lbCas.Caption.get(), "22.12.2026");
    d.releaseOn(form.lbCas, rt::kLeftButton);
    EXPECT_EQ(form.lbCas.Caption.get(), "9:05:07");
}

// The clock drops the fraction of a second, where the stopwatch's count is rounded to the nearest
// second. Rounding here would turn 09:05:07 and 600 ms into 09:05:08, and the last instant before
// midnight into 00:00:00 beside the old date.
TEST_F(Form1Test, ClockCutsTheTimeToTheWholeSecond) {
    struct Case {
        rt::DateValue now;
        const char* time;
        const char* date;
    };
    // One millisecond as a fraction of a day, the unit of a date value.
    const double ms = 1.0 / 86'400'000;
    const Case cases[] = {
        {kDay + rt::timeSerial(9, 5, 7) + 600 * ms, "09:05:07", "2026-12-22"},
        {kDay + rt::timeSerial(23, 59, 59) + 700 * ms, "23:59:59", "2026-12-22"},
        {kDay + rt::timeSerial(23, 59, 59) + 999.9 * ms, "23:59:59", "2026-12-22"},
        {kDay + 1, "00:00:00", "2026-12-23"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        d.clock().value = c.now;
        ticks(1);
        EXPECT_EQ(form.lbCas.Caption.get(), c.time);
        d.pressOn(form.lbCas, rt::kLeftButton);
        EXPECT_EQ(form.lbCas.Caption.get(), c.date);
        d.releaseOn(form.lbCas, rt::kLeftButton);
    }
}

TEST_F(Form1Test, AMillionTicksReadTheirSecondsModuloADay) {
    d.click(form.cbStop);
    char expected[16];
    for (int n = 1; n <= 1'000'000; ++n) {
        d.advance(1000ms);
        // Whole days drop out of the display: tick 86,400 reads 00:00:00 again. The last tick
        // leaves 1,000,000 - 11 * 86,400 = 49,600 seconds, which is 13:46:40.
        const int s = n % 86'400;
        std::snprintf(expected, sizeof expected, "%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
        // A plain comparison with FAIL stops at the first wrong tick and names it, rather than
        // reporting every later one as well.
        if (form.lbPocet.Caption.get() != expected)
            FAIL() << "after " << n << " ticks: " << count() << ", not " << expected;
    }
    EXPECT_EQ(count(), "13:46:40");
}

// The focused button's new caption is heard; the other button's, and the running count, are
// not. The clock's two actions show the date and the time again, as a held press does.
TEST_F(Form1Test, TheFocusedButtonsCaptionIsAnnouncedAndTheClockHasActions) {
    // The form starts with the focus on cbStart, so it is moved first; cbStop then already has it
    // when its caption changes.
    d.host().setFocus(&form.cbStop);
    d.click(form.cbStop);
    ticks(3);
    EXPECT_EQ(d.announcements(), std::vector<std::string>{"Stop"});
    d.click(form.cbStop);
    EXPECT_EQ(d.announcements(), (std::vector<std::string>{"Stop", "Start"}));

    EXPECT_EQ(form.lbCas.pressAction(), "Ukázat datum");
    EXPECT_EQ(form.lbCas.releaseAction(), "Ukázat čas");
    ASSERT_TRUE(d.host().actionPress(form.lbCas));
    EXPECT_EQ(form.lbCas.Caption.get(), "2026-12-22");
    ASSERT_TRUE(d.host().actionRelease(form.lbCas));
    EXPECT_EQ(form.lbCas.Caption.get(), "09:05:07");
    EXPECT_EQ(d.buttonsHeld(), 0); // no button is left held
    // A hidden label refuses the action, and the call reports that by returning false.
    form.lbCas.Visible = false;
    EXPECT_FALSE(d.host().actionPress(form.lbCas));
}

} // namespace
} // namespace lapwatch
