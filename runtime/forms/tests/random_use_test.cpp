// The random-use harness itself: it finds a planted fault, shrinks it to the events that
// cause it, and replays the same events for the same seed.
#include "testing/hostile_texts.h"
#include "testing/random_use.h"

#include <gtest/gtest.h>

namespace rt::testing {
namespace {

class Counter final : public Form {
public:
    explicit Counter(Environment& env) : Form(env, {.clientWidth = 3000, .clientHeight = 2000}) {
        cbAdd.Click = [this] { ++clicks; };
        tbText.Text = "";
        Timer1.OnTimer = [this] { ++ticks; };
    }
    CommandButton cbAdd{*this, "cbAdd", {.left = 0, .top = 0, .width = 600, .height = 300}};
    TextBox tbText{*this, "tbText", {.left = 0, .top = 600, .width = 600, .height = 300}};
    Timer Timer1{*this, "Timer1", {.interval = 100}};
    int clicks = 0;
    int ticks = 0;
};

struct CounterSubject final : Subject {
    explicit CounterSubject(int limit) : limit(limit) { d.start(f); }
    Driver& driver() override { return d; }
    Form& form() override { return f; }
    std::string check() override {
        return f.clicks < limit ? "" : "clicked " + std::to_string(f.clicks) + " times";
    }
    int limit;
    Driver d{"counter"};
    Counter f{d.env()};
};

TEST(RandomUse, FindsAPlantedFaultAndShrinksItToTheEventsThatMatter) {
    const auto texts = randomUseTexts();
    const auto make = [] { return std::make_unique<CounterSubject>(3); };
    const RandomUseResult r = runRandomUse(make, 7, 10000, texts);
    ASSERT_FALSE(r.failure.empty());
    EXPECT_EQ(r.failure, "clicked 3 times");
    // Three clicks on the button, by a click or a press and release on it, and nothing else.
    EXPECT_GE(r.shortest.size(), 3u);
    EXPECT_LE(r.shortest.size(), 6u);
    EXPECT_NE(r.report(texts).find("seed 7"), std::string::npos) << r.report(texts);
}

TEST(RandomUse, HoldsWhereTheInvariantHoldsAndReplaysTheSameEvents) {
    const auto texts = randomUseTexts();
    const auto make = [] { return std::make_unique<CounterSubject>(1 << 30); };
    const RandomUseResult r = runRandomUse(make, 11, 5000, texts);
    EXPECT_TRUE(r.failure.empty()) << r.report(texts);
    EXPECT_EQ(r.eventsRun, 5000u);

    EventSource a(11, texts), b(11, texts);
    Driver d("counter");
    Counter f(d.env());
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(describe(a.next(f), texts), describe(b.next(f), texts));
}

TEST(HostileTexts, CoverTheListedKinds) {
    const auto& all = hostileTexts();
    EXPECT_GE(all.size(), 25u);
    EXPECT_EQ(all[2].text.size(), 1u << 20);
    EXPECT_EQ(all[4].text.size(), 3u); // the NUL stays inside the text
}

} // namespace
} // namespace rt::testing
