// Random use through the testing driver: after every event the window is in exactly one of
// its two states, asking or greeting, with the greeting composed from what was chosen and
// typed at the click; and a hostile name gives the greeting or the message, nothing else.
#include "form1.h"
#include "greeter_test_support.h"
#include "greeting.h"

#include "testing/form_snapshot.h"
#include "testing/hostile_texts.h"
#include "testing/random_use.h"
#include "testing/screen_check.h"

#include <gtest/gtest.h>

#include <iostream>
#include <set>

namespace greeter {
namespace {

using rt::testing::Driver;

// The state the window is in, or what is wrong with it.
std::string checkState(const Form1& f, const std::string& greeting) {
    if (f.obDen.Value == f.obNoc.Value || f.obStudent.Value == f.obStudentka.Value)
        return "not one option selected in each frame";
    const std::set<std::string> shown = shownControls(f);
    if (shown == kAsking) {
        if (!f.lbPozdrav.Caption.get().empty())
            return "a greeting while asking";
        return {};
    }
    if (shown == kGreeting) {
        if (f.lbPozdrav.Caption.get() != greeting)
            return "the greeting reads \"" + f.lbPozdrav.Caption.get().substr(0, 60) + "\"";
        return {};
    }
    std::string names;
    for (const std::string& n : shown)
        names += " " + n;
    return "neither asking nor greeting: shown" + names;
}

struct Seen {
    long greetings = 0, refusals = 0, ends = 0;
};

class GreeterSubject final : public rt::testing::Subject {
public:
    explicit GreeterSubject(Seen& seen) : seen_(seen) {
        // What the greeting is to read, from what the click found.
        auto pozdrav = f.cbPozdrav.Click;
        f.cbPozdrav.Click = [this, pozdrav] {
            const std::string name = f.tbJmeno.Text;
            const rt::Boolean day = rt::toBoolean(f.obDen.Value);
            const rt::Boolean student = rt::toBoolean(f.obStudent.Value);
            pozdrav();
            if (!name.empty()) {
                greeting_ = composeGreeting(day, student, name);
                ++seen_.greetings;
            }
        };
        auto konec = f.cbKonec.Click;
        f.cbKonec.Click = [this, konec] {
            ++seen_.ends;
            konec();
        };
        d.start(f);
    }

    Driver& driver() override { return d; }
    rt::Form& form() override { return f; }

    std::string check() override {
        if (std::string why = screen.check(); !why.empty())
            return why;
        if (std::string why = checkState(f, greeting_); !why.empty())
            return why;
        for (; messagesSeen_ < d.messages().size(); ++messagesSeen_) {
            const rt::MessageBoxRequest& m = d.messages()[messagesSeen_];
            if (m !=
                rt::MessageBoxRequest{kNoNameMessage, rt::MessageStyle::Critical, kNoNameTitle})
                return "a message box: " + m.text;
            ++seen_.refusals;
        }
        return {};
    }

private:
    Seen& seen_;
    Driver d{"greeter"};
    Form1 f{d.env()};
    rt::testing::ScreenCheck screen{f}; // the window shows what the form holds
    std::string greeting_;
    std::size_t messagesSeen_ = 0;
};

TEST(GreeterRandomUse, AlwaysAskingOrGreetingExactly) {
    const auto texts = rt::testing::randomUseTexts();
    const auto plan = rt::testing::randomUsePlan({1, 2, 3});
    for (const std::uint64_t seed : plan.seeds) {
        Seen seen;
        const auto r = rt::testing::runRandomUse(
            [&] { return std::make_unique<GreeterSubject>(seen); }, seed, plan.events, texts);
        EXPECT_TRUE(r.failure.empty()) << r.report(texts);
        EXPECT_EQ(r.eventsRun, plan.events);
        // A run of the length ./test makes went through every case it checks.
        if (plan.events >= rt::testing::kRandomUseEvents) {
            EXPECT_GT(seen.greetings, 0);
            EXPECT_GT(seen.refusals, 0);
            EXPECT_GT(seen.ends, 0); // Konec was reached, and ended the program
        }
        std::cout << "greeter " << r.report(texts) << "; " << seen.greetings << " greetings, "
                  << seen.refusals << " refusals, " << seen.ends << " ends by Konec\n";
    }
}

// Each hostile text as the name, by day and by night, in two locales: the greeting of
// exactly that text, or, for the empty text, the message; nothing else changes.
TEST(GreeterHostileInput, EveryTextGreetsAsTypedOrIsRefusedWithNothingElseChanged) {
    const std::set<std::string> greetingChanges{
        "tbJmeno.Visible",   "fmCas.Visible",   "fmKdo.Visible",     "lbJmeno.Visible",
        "cbPozdrav.Visible", "cbKonec.Visible", "lbPozdrav.Caption", "Form.focus"};
    int tried = 0;
    for (const rt::Locale& locale : {rt::Locale::c(), rt::Locale::czech()}) {
        for (const bool night : {false, true}) {
            for (const rt::testing::HostileText& h : rt::testing::hostileTexts()) {
                SCOPED_TRACE(h.name);
                Driver d{"greeter", locale};
                Form1 f{d.env()};
                d.start(f);
                if (night) {
                    ASSERT_TRUE(d.select(f.obNoc));
                }
                ASSERT_TRUE(d.type(f.tbJmeno, h.text));
                const rt::testing::Snapshot before = rt::testing::snapshot(d, f);
                ASSERT_TRUE(d.click(f.cbPozdrav));
                ++tried;
                const rt::testing::Snapshot after = rt::testing::snapshot(d, f);
                if (h.text.empty()) {
                    ASSERT_EQ(d.messages().size(), 1u);
                    EXPECT_EQ(d.messages()[0].text, kNoNameMessage);
                    // The click gives the button the focus, and that is all.
                    EXPECT_EQ(rt::testing::unexpectedChanges(before, after, {"Form.focus"}), "");
                    EXPECT_EQ(checkState(f, ""), "");
                    continue;
                }
                EXPECT_TRUE(d.messages().empty());
                EXPECT_EQ(shownControls(f), kGreeting);
                EXPECT_EQ(f.lbPozdrav.Caption.get(),
                          composeGreeting(rt::toBoolean(!night), rt::kTrue, h.text));
                EXPECT_EQ(f.tbJmeno.Text.get(), h.text);
                EXPECT_EQ(rt::testing::unexpectedChanges(before, after, greetingChanges), "");
            }
        }
    }
    EXPECT_EQ(tried, 4 * int(rt::testing::hostileTexts().size()));
    std::cout << "greeter: " << tried << " hostile names tried in tbJmeno\n";
}

} // namespace
} // namespace greeter
