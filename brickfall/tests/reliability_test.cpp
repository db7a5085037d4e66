// Random use through the testing driver, the fall held to the literal one brick by brick at
// every click and each build to the literal build; then the hostile texts typed as the
// row count; then a thousand rebuilds of 73 rows that must leave no brick behind.
#include "form1.h"
#include "reference_fall.h"

#include "library/conversions.h"
#include "library/errors.h"
#include "testing/form_snapshot.h"
#include "testing/hostile_texts.h"
#include "testing/random_use.h"
#include "testing/screen_check.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

namespace brickfall {
namespace {

using rt::testing::Driver;

std::vector<Brick> bricksOf(const Form1& f) {
    std::vector<Brick> all;
    for (Integer k = 0; k < f.imCihla.Count(); ++k) {
        const rt::Image& b = f.imCihla[k];
        all.push_back({b.Left, b.Top, b.Width, b.Height, rt::toBoolean(b.Visible)});
    }
    return all;
}

// The bricks as plain records for the literal fall, which reads them some n * n / 2 times
// a click: no more than an index between it and them.
class PlainBricks final : public BrickArray {
public:
    explicit PlainBricks(std::vector<Brick> bricks) : bricks_(std::move(bricks)) {}
    Integer count() const override { return Integer(bricks_.size()); }
    void load(Integer) override { throw std::logic_error("the fall loads nothing"); }
    void unload(Integer) override { throw std::logic_error("the fall unloads nothing"); }
    Single left(Integer k) const override { return bricks_[std::size_t(k)].left; }
    void setLeft(Integer k, Single v) override { bricks_[std::size_t(k)].left = v; }
    Single top(Integer k) const override { return bricks_[std::size_t(k)].top; }
    void setTop(Integer k, Single v) override { bricks_[std::size_t(k)].top = v; }
    Single width(Integer k) const override { return bricks_[std::size_t(k)].width; }
    Single height(Integer k) const override { return bricks_[std::size_t(k)].height; }
    Boolean visible(Integer k) const override { return bricks_[std::size_t(k)].visible; }
    void setVisible(Integer k, Boolean v) override { bricks_[std::size_t(k)].visible = v; }
    const std::vector<Brick>& all() const { return bricks_; }

private:
    std::vector<Brick> bricks_;
};

// The build step by step as the rules give it, over element 0 as it stands; nothing when a
// row cursor, the bottom row's next Top or the count of bricks would pass 16 bits.
std::optional<std::vector<Brick>> literalBuild(Brick zero, Integer rowCount, Single floor) {
    if (long(rowCount) * (rowCount + 1) / 2 > 32767)
        return std::nullopt;
    const Single w = zero.width, h = zero.height;
    std::vector<Brick> all;
    try {
        zero.visible = rt::kTrue;
        zero.left = rt::toSingle(rowCount * double(w) / 2 - double(w) / 2);
        zero.top = rt::toSingle(double(floor) - rowCount * double(h));
        Integer rowLeft = rt::nearestInteger(zero.left);
        Integer rowTop = rt::nearestInteger(zero.top);
        all.push_back(zero);
        for (Integer r = 2; r <= rowCount; ++r) {
            rowLeft = rt::nearestInteger(rowLeft - double(w) / 2);
            rowTop = rt::nearestInteger(rowTop + double(h));
            all.push_back({Single(rowLeft), Single(rowTop), w, h, rt::kTrue});
            for (Integer j = 2; j <= r; ++j)
                all.push_back(
                    {rt::toSingle(double(w) + all.back().left), Single(rowTop), w, h, rt::kTrue});
        }
        // A brick of the bottom row must be able to take its next step's Top, or no click
        // could ever be worked out: such a build is refused too.
        (void)rt::nearestInteger(double(h) + all.back().top);
    } catch (const rt::OverflowError&) {
        return std::nullopt;
    }
    return all;
}

// What Zobraz is to do with a text: build so many rows, or show a refusal (which one is
// the program's own Czech text).
struct BuildOracle {
    std::optional<std::vector<Brick>> built;
    bool notANumber = false;
};

BuildOracle expectedBuild(const Form1& f, const std::string& text) {
    BuildOracle o;
    try {
        const Integer rows = rt::textToInteger(text, f.locale());
        if (rows >= 1)
            o.built = literalBuild(bricksOf(f)[0], rows, f.ScaleHeight());
    } catch (const rt::TypeMismatchError&) {
        o.notANumber = true;
    } catch (const rt::OverflowError&) {
    }
    return o;
}

bool isRefusal(const std::string& text) {
    return text == kTooFewRows || text == kNotANumber || text == kWindowTooTall ||
           text.starts_with("Umím postavit nejvýše ") ||
           text.starts_with("Počet úrovní pyramidy musí být od 1 do ");
}

struct Seen {
    long builds = 0, refusedBuilds = 0, clicks = 0, fallen = 0, refusedClicks = 0;
};

class BrickfallSubject final : public rt::testing::Subject {
public:
    explicit BrickfallSubject(Seen& seen) : seen_(seen) {
        auto zobraz = f.cbZobraz.Click;
        f.cbZobraz.Click = [this, zobraz] {
            const std::vector<Brick> before = bricksOf(f);
            const BuildOracle expected = expectedBuild(f, f.tbPocet.Text);
            const std::size_t shown = d.messages().size();
            zobraz();
            judge(shown, expected.built, before, "build");
            if (expected.notANumber && d.messages().back().text != kNotANumber)
                note("no number was refused with another message");
            ++(expected.built ? seen_.builds : seen_.refusedBuilds);
        };
        auto cihla = f.imCihla.Click;
        f.imCihla.Click = [this, cihla](rt::Integer index) {
            const std::vector<Brick> before = bricksOf(f);
            PlainBricks literal(before);
            std::optional<std::vector<Brick>> expected;
            try {
                reference::removeBrick(literal, f.pyramid().brickCount(), index, f.ScaleHeight());
                expected = literal.all();
            } catch (const rt::OverflowError&) {
            }
            const std::size_t shown = d.messages().size();
            cihla(index);
            judge(shown, expected, before, "click on brick " + std::to_string(index));
            ++seen_.clicks;
            seen_.refusedClicks += !expected;
            if (expected)
                for (std::size_t k = 0; k < before.size(); ++k)
                    seen_.fallen += before[k].top != (*expected)[k].top;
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
        if (f.imCihla.Count() != f.pyramid().brickCount() && f.pyramid().brickCount() != 0)
            return "Count " + std::to_string(f.imCihla.Count()) + " but brickCount " +
                   std::to_string(f.pyramid().brickCount());
        if (f.pyramid().brickCount() == 0 && (f.imCihla.Count() != 1 || f.imCihla[0].Visible))
            return "bricks before the first build";
        if (d.messages().size() != messagesJudged_)
            return "a message box outside a click: " + d.messages().back().text;
        return {};
    }

private:
    // After a click or a build: exactly the expected bricks and no message, or, where
    // nothing was expected, one Czech refusal and every brick as it was.
    void judge(std::size_t shown, const std::optional<std::vector<Brick>>& expected,
               const std::vector<Brick>& before, const std::string& what) {
        const auto& messages = d.messages();
        messagesJudged_ = messages.size();
        const std::vector<Brick> after = bricksOf(f);
        if (expected) {
            if (messages.size() != shown)
                return note(what + " was refused: " + messages.back().text);
            if (after.size() != expected->size())
                return note(what + " left " + std::to_string(after.size()) + " bricks, not " +
                            std::to_string(expected->size()));
            for (std::size_t k = 0; k < after.size(); ++k)
                if (!(after[k] == (*expected)[k]))
                    return note(what + ": brick " + std::to_string(k) + " stands at " +
                                std::to_string(after[k].left) + ", " +
                                std::to_string(after[k].top) + " unlike the literal rules");
            return;
        }
        if (messages.size() != shown + 1 || !isRefusal(messages.back().text) ||
            messages.back().style != rt::MessageStyle::OkOnly ||
            messages.back().title != "brickfall")
            return note(what + " was not refused with one of the program's messages");
        if (after != before)
            return note(what + " was refused but changed the bricks");
    }

    void note(const std::string& what) {
        if (failure_.empty())
            failure_ = what;
    }

    Seen& seen_;
    Driver d{"brickfall"};
    Form1 f{d.env()};
    rt::testing::ScreenCheck screen{f}; // the window shows what the form holds
    std::string failure_;
    std::size_t messagesJudged_ = 0;
};

TEST(BrickfallRandomUse, EveryBuildAndFallAgreesWithTheLiteralRules) {
    const auto texts = rt::testing::randomUseTexts();
    const auto plan = rt::testing::randomUsePlan({1, 2, 3});
    for (const std::uint64_t seed : plan.seeds) {
        Seen seen;
        const auto r = rt::testing::runRandomUse(
            [&] { return std::make_unique<BrickfallSubject>(seen); }, seed, plan.events, texts);
        EXPECT_TRUE(r.failure.empty()) << r.report(texts);
        EXPECT_EQ(r.eventsRun, plan.events);
        // A run of the length ./test makes went through every case it checks.
        if (plan.events >= rt::testing::kRandomUseEvents) {
            EXPECT_GT(seen.builds, 0);
            EXPECT_GT(seen.refusedBuilds, 0);
            EXPECT_GT(seen.fallen, 0);
        }
        std::cout << "brickfall " << r.report(texts) << "; " << seen.builds << " builds, "
                  << seen.refusedBuilds << " refused, " << seen.clicks << " brick clicks ("
                  << seen.refusedClicks << " refused), " << seen.fallen << " bricks fell\n";
    }
}

TEST(BrickfallHostileInput, EveryRowCountBuildsOrIsRefusedInCzechWithNothingChanged) {
    // The texts that build, by locale; every other one is refused.
    const std::map<std::string, Integer> rowsInC{{"1.5", 2}};
    const std::map<std::string, Integer> rowsInCzech{{"1,5", 2}};
    int tried = 0;
    for (const auto& [locale, rows] :
         {std::pair{rt::Locale::c(), rowsInC}, std::pair{rt::Locale::czech(), rowsInCzech}}) {
        for (const rt::testing::HostileText& h : rt::testing::hostileTexts()) {
            SCOPED_TRACE(h.name + (locale == rt::Locale::c() ? " (C)" : " (Czech)"));
            Driver d{"brickfall", locale};
            Form1 f{d.env()};
            d.start(f);
            d.type(f.tbPocet, "3");
            d.click(f.cbZobraz);
            d.click(f.imCihla[4]); // a pyramid with a hole, which a refusal must keep
            ASSERT_TRUE(d.type(f.tbPocet, h.text));
            const rt::testing::Snapshot before = rt::testing::snapshot(d, f);
            ASSERT_TRUE(d.click(f.cbZobraz));
            ++tried;
            const rt::testing::Snapshot after = rt::testing::snapshot(d, f);
            EXPECT_EQ(f.tbPocet.Text.get(), h.text);
            const auto it = rows.find(h.name);
            if (it == rows.end()) {
                ASSERT_EQ(d.messages().size(), 1u);
                EXPECT_TRUE(isRefusal(d.messages()[0].text)) << d.messages()[0].text;
                EXPECT_EQ(rt::testing::unexpectedChanges(before, after, {"Form.focus"}), "");
                EXPECT_EQ(f.pyramid().brickCount(), 6);
                continue;
            }
            EXPECT_TRUE(d.messages().empty());
            const Integer n = it->second;
            EXPECT_EQ(f.pyramid().brickCount(), n * (n + 1) / 2);
            EXPECT_EQ(bricksOf(f), *literalBuild(bricksOf(f)[0], n, 7500));
        }
    }
    std::cout << "brickfall: " << tried << " hostile row counts tried in tbPocet (C and Czech)\n";
}

// Hostile texts that are numbers say what they are: no number, or a range.
TEST(BrickfallHostileInput, NumbersBeyondTheRangeNameItAndOtherTextsAskForANumber) {
    struct Case {
        const char* text;
        std::string message;
    };
    const Case cases[] = {
        {"-0", std::string(kTooFewRows)},
        {"1e-400", std::string(kTooFewRows)},
        {"-32768.5", std::string(kTooFewRows)},
        {"32767.5", "Počet úrovní pyramidy musí být od 1 do 73."},
        {"1e999", "Počet úrovní pyramidy musí být od 1 do 73."},
        {"NaN", std::string(kNotANumber)},
        {"\uFF11\uFF12", std::string(kNotANumber)},
        {"", std::string(kNotANumber)},
    };
    for (const Case& c : cases) {
        Driver d{"brickfall"};
        Form1 f{d.env()};
        d.start(f);
        d.type(f.tbPocet, c.text);
        d.click(f.cbZobraz);
        ASSERT_EQ(d.messages().size(), 1u) << c.text;
        EXPECT_EQ(d.messages()[0].text, c.message) << c.text;
    }
}

// A hundred rebuilds of 73 rows through the control array (tools/soak.sh does a thousand
// in a real window): each unloads the 2700 bricks of the last and loads them afresh, and
// nothing is left over.
TEST(BrickfallLongRun, AHundredRebuildsOf73RowsLeaveExactlyOnePyramid) {
    Driver d{"brickfall"};
    Form1 f{d.env()};
    d.start(f);
    const std::size_t controls = f.controls().size();
    d.type(f.tbPocet, "73");
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(d.click(f.cbZobraz));
        if (i % 10 == 0)
            d.click(f.imCihla[Integer(2700 - i)]);
    }
    EXPECT_TRUE(d.messages().empty());
    EXPECT_EQ(f.imCihla.Count(), 2701);
    EXPECT_EQ(f.pyramid().brickCount(), 2701);
    EXPECT_EQ(f.controls().size(), controls + 2700);
    EXPECT_EQ(bricksOf(f), *literalBuild(bricksOf(f)[0], 73, 7500));
}

} // namespace
} // namespace brickfall
