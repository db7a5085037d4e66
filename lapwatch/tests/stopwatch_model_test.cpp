// The stopwatch's rules with a fixed clock: counting, stop and resume, reset only while
// stopped, the split display, the day boundary, and the clock label.
#include "stopwatch_model.h"

#include "library/dates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lapwatch {
namespace {

// The texts are plain members, so a test moves the clock by assigning to them. The model shows
// them as they are, which is why any string will do.
struct FixedClockTexts final : ClockSource {
    std::string currentTimeText() const override { return time; }
    std::string currentDateText() const override { return date; }
    std::string time = "9:05:07";
    std::string date = "22.12.2026";
};

using Names = std::vector<std::string>;

// The captions that differ between two sets of texts.
Names changed(const DisplayTexts& before, const DisplayTexts& after) {
    // The order is fixed, and expected lists are compared element by element, so they must name
    // the captions in this same order.
    Names names;
    if (before.cbStop != after.cbStop)
        names.push_back("cbStop");
    if (before.cbStart != after.cbStart)
        names.push_back("cbStart");
    if (before.lbCas != after.lbCas)
        names.push_back("lbCas");
    if (before.lbPocet != after.lbPocet)
        names.push_back("lbPocet");
    return names;
}

class StopwatchTest : public ::testing::Test {
protected:
    // Every test on this fixture begins loaded and stopped, with the count at zero.
    StopwatchTest() { model.load(); }
    void ticks(int n) {
        for (int i = 0; i < n; ++i)
            model.tick();
    }
    // Running, counted to n seconds, not in split mode.
    void runTo(int n) {
        // This is a toggle, so call it only while stopped, as it would otherwise stop the count.
        // It also counts on from what is there: n seconds are shown only if the count was zero.
        model.startStop();
        ticks(n);
    }
    // The reference follows the model, so a test that compares before and after has to take a copy
    // first.
    const DisplayTexts& texts() const { return model.texts(); }

    // Must stand before the model, which is constructed with it and reads it again later.
    FixedClockTexts clock;
    StopwatchModel model{clock};
};

// Uses no fixture, because the fixture's constructor would already have called load().
TEST(StopwatchModelCreation, StandsWithItsFirstCaptionsAndNoClockUntilLoad) {
    FixedClockTexts clock;
    StopwatchModel model(clock);
    EXPECT_EQ(model.running(), rt::kFalse);
    EXPECT_EQ(model.showTime(), rt::kFalse);
    EXPECT_EQ(model.splitMode(), rt::kFalse);
    EXPECT_EQ(model.elapsed(), 0.0);
    EXPECT_EQ(model.texts().cbStop, "Start");
    EXPECT_EQ(model.texts().cbStart, "Reset");
    EXPECT_EQ(model.texts().lbCas, "");
    EXPECT_EQ(model.texts().lbPocet, "");

    const DisplayTexts before = model.texts();
    model.load();
    EXPECT_EQ(model.showTime(), rt::kTrue);
    EXPECT_EQ(model.running(), rt::kFalse);
    EXPECT_EQ(model.texts().lbCas, "9:05:07");
    EXPECT_EQ(model.texts().lbPocet, "00:00:00");
    // The button captions are set at construction, so loading fills in just the two labels.
    EXPECT_EQ(changed(before, model.texts()), (Names{"lbCas", "lbPocet"}));
}

TEST_F(StopwatchTest, CountsTicksStopsAndResumesFromTheShownCount) {
    DisplayTexts before = texts();
    model.startStop();
    EXPECT_EQ(model.running(), rt::kTrue);
    EXPECT_EQ(texts().cbStop, "Stop");
    EXPECT_EQ(texts().cbStart, "Mezičas");
    EXPECT_EQ(texts().lbPocet, "00:00:00"); // a start leaves the count alone
    EXPECT_EQ(changed(before, texts()), (Names{"cbStop", "cbStart"}));

    before = texts();
    model.tick();
    EXPECT_EQ(texts().lbPocet, "00:00:01");
    EXPECT_EQ(changed(before, texts()), Names{"lbPocet"}); // the clock stands still
    ticks(2);
    model.startStop();
    EXPECT_EQ(model.running(), rt::kFalse);
    EXPECT_EQ(texts().lbPocet, "00:00:03");
    EXPECT_EQ(texts().cbStop, "Start");
    EXPECT_EQ(texts().cbStart, "Reset");
    // The count is a fraction of a day, 3/86400 here, which binary floating point cannot hold
    // exactly; hence a comparison with tolerance.
    EXPECT_DOUBLE_EQ(model.elapsed(), 3.0 / 86400);

    // Starting again does not clear the count: 3 kept and 2 more ticks make 5.
    model.startStop();
    ticks(2);
    EXPECT_EQ(texts().lbPocet, "00:00:05");
}

TEST_F(StopwatchTest, ResetsOnlyWhileStopped) {
    runTo(7);
    const DisplayTexts running = texts();
    model.resetOrSplit(); // running: a split, not a reset
    // Entering split mode alters no caption by itself. The button already reads Mezičas, and the
    // freeze shows only at the next tick.
    EXPECT_EQ(texts(), running);
    EXPECT_EQ(model.splitMode(), rt::kTrue);
    EXPECT_DOUBLE_EQ(model.elapsed(), 7.0 / 86400);
    // Stopping also leaves split mode, so the clicks below meet a stopped model and reset it.
    model.startStop();

    // The first click takes the count from 7 to 0. The others find nothing to change, and must not
    // switch split mode on by toggling it.
    for (int click = 0; click < 3; ++click) {
        const DisplayTexts before = texts();
        model.resetOrSplit();
        EXPECT_EQ(texts().lbPocet, "00:00:00");
        EXPECT_EQ(model.elapsed(), 0.0);
        EXPECT_EQ(model.splitMode(), rt::kFalse) << "click " << click;
        EXPECT_EQ(texts().cbStart, "Reset");
        EXPECT_EQ(changed(before, texts()), click == 0 ? Names{"lbPocet"} : Names{});
    }
    // Shows 1 and not 8, so the reset cleared the count itself and not just its caption.
    runTo(1);
    EXPECT_EQ(texts().lbPocet, "00:00:01");
}

TEST_F(StopwatchTest, SplitFreezesTheCountAndBlinksTheButton) {
    runTo(10);
    model.resetOrSplit();
    EXPECT_EQ(model.splitMode(), rt::kTrue); // the complement of False is True, -1
    EXPECT_EQ(texts().cbStart, "Mezičas");
    // Each tick flips the caption, starting from Mezičas, so an even number of ticks ends on the
    // word again.
    const char* const blink[] = {"", "Mezičas", "", "Mezičas"};
    for (const char* caption : blink) {
        const DisplayTexts before = texts();
        model.tick();
        EXPECT_EQ(texts().cbStart, caption);
        EXPECT_EQ(texts().lbPocet, "00:00:10");
        EXPECT_EQ(changed(before, texts()), Names{"cbStart"});
    }
    // Ticks are still counted behind the frozen label: 10 before the split and 4 during it.
    EXPECT_DOUBLE_EQ(model.elapsed(), 14.0 / 86400);

    const DisplayTexts split = texts();
    model.resetOrSplit();
    EXPECT_EQ(model.splitMode(), rt::kFalse);
    // Leaving split mode does not refresh the label at once; it still says 10. The next tick
    // brings it to 15, which is 10 + 4 + 1.
    EXPECT_EQ(texts(), split);
    model.tick();
    EXPECT_EQ(texts().lbPocet, "00:00:15");
    EXPECT_EQ(texts().cbStart, "Mezičas");
}

TEST_F(StopwatchTest, SplitLeftOnABlankCaptionStaysBlankUntilStop) {
    runTo(2);
    model.resetOrSplit();
    model.tick(); // caption blank
    model.resetOrSplit();
    // Ticks outside split mode do not touch the button, so the blank stays while the count goes
    // from 3 to 6.
    ticks(3);
    EXPECT_EQ(texts().cbStart, "");
    EXPECT_EQ(texts().lbPocet, "00:00:06");

    // The blink flips whatever caption is there, so from a blank one the first tick shows the word
    // and the second clears it.
    model.resetOrSplit(); // entered again from the blank caption
    model.tick();
    EXPECT_EQ(texts().cbStart, "Mezičas");
    model.tick();
    EXPECT_EQ(texts().cbStart, "");
    model.resetOrSplit();
    // Stopping sets the caption outright, whatever the blink left behind.
    model.startStop();
    EXPECT_EQ(texts().cbStart, "Reset");
    EXPECT_EQ(texts().lbPocet, "00:00:08");
}

TEST_F(StopwatchTest, StopInSplitModeShowsTheTrueCount) {
    runTo(4);
    model.resetOrSplit();
    ticks(3);
    EXPECT_EQ(texts().lbPocet, "00:00:04");
    // The stop brings out the 3 ticks hidden by the split: 4 + 3 = 7.
    model.startStop();
    EXPECT_EQ(texts().lbPocet, "00:00:07");
    EXPECT_EQ(texts().cbStop, "Start");
    EXPECT_EQ(texts().cbStart, "Reset");
    EXPECT_EQ(model.splitMode(), rt::kFalse);
    EXPECT_EQ(model.running(), rt::kFalse);

    // A new start is not in split mode, so the caption stays steady and the label follows each
    // tick from 8 on.
    model.startStop();
    for (const char* count : {"00:00:08", "00:00:09", "00:00:10"}) {
        model.tick();
        EXPECT_EQ(texts().cbStart, "Mezičas");
        EXPECT_EQ(texts().lbPocet, count);
    }
}

TEST_F(StopwatchTest, OnlyTheTimeOfDayOfTheCountShows) {
    struct Case {
        int ticks;
        const char* shown;
    };
    // These are running totals, so the loop adds only the difference: 86 399 ticks, then 1, then 1
    // more. The label goes back to zero after a full day.
    const Case cases[] = {{86'399, "23:59:59"}, {86'400, "00:00:00"}, {86'401, "00:00:01"}};
    model.startStop();
    int done = 0;
    for (const Case& c : cases) {
        ticks(c.ticks - done);
        done = c.ticks;
        EXPECT_EQ(texts().lbPocet, c.shown) << c.ticks << " ticks";
    }
}

TEST_F(StopwatchTest, TicksWhileStoppedRefreshOnlyTheClock) {
    runTo(3);
    model.startStop();
    // Changing the source alone changes no caption. The copy taken next still holds 9:05:07, and
    // the new time appears with the first tick.
    clock.time = "9:05:08";
    const DisplayTexts before = texts();
    ticks(5);
    EXPECT_EQ(changed(before, texts()), Names{"lbCas"});
    EXPECT_EQ(texts().lbCas, "9:05:08");
    EXPECT_EQ(texts().lbPocet, "00:00:03");
    EXPECT_DOUBLE_EQ(model.elapsed(), 3.0 / 86400);
}

TEST_F(StopwatchTest, TheClockShowsTheDateWhilePressedAndFollowsTheSource) {
    runTo(2);
    DisplayTexts before = texts();
    model.pressClock();
    EXPECT_EQ(model.showTime(), rt::kFalse);
    EXPECT_EQ(texts().lbCas, "22.12.2026");
    EXPECT_EQ(changed(before, texts()), Names{"lbCas"});

    clock.date = "23.12.2026"; // midnight passes while pressed
    model.tick();
    EXPECT_EQ(texts().lbCas, "23.12.2026");
    EXPECT_EQ(texts().lbPocet, "00:00:03"); // the press leaves the stopwatch alone

    // Set before the release, to show that releasing reads the source again at once, without
    // waiting for a tick.
    clock.time = "0:00:01";
    before = texts();
    model.releaseClock();
    EXPECT_EQ(model.showTime(), rt::kTrue);
    EXPECT_EQ(texts().lbCas, "0:00:01");
    EXPECT_EQ(changed(before, texts()), Names{"lbCas"});
    EXPECT_EQ(model.running(), rt::kTrue);

    clock.time = "7:30:00"; // the system clock set back: the count does not care
    // The count grows by one per tick, from 3 to 4, and is not worked out from the clock's time.
    model.tick();
    EXPECT_EQ(texts().lbCas, "7:30:00");
    EXPECT_EQ(texts().lbPocet, "00:00:04");
}

TEST(FormatElapsed, TakesTheTimeOfDayToTheNearestSecond) {
    struct Case {
        double seconds;
        const char* text;
    };
    // Rounding comes before the day is dropped: 86 399.4 stays at 23:59:59, while 86 399.6 becomes
    // a full day and shows zero. A day and a half leaves half a day, 12:00:00.
    const Case cases[] = {
        {0, "00:00:00"},
        {1, "00:00:01"},
        {1.4, "00:00:01"},
        {1.6, "00:00:02"},
        {3661, "01:01:01"},
        {86'399.4, "23:59:59"},
        {86'399.6, "00:00:00"}, // rounds up to a whole day
        {1.5 * 86'400, "12:00:00"},
    };
    // The function takes days, so the seconds are divided by a day's length, in floating point
    // because the field is a double.
    for (const Case& c : cases)
        EXPECT_EQ(formatElapsed(c.seconds / 86'400), c.text) << c.seconds << " s";
}

} // namespace
} // namespace lapwatch
