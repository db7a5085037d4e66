// Random use through the testing driver: after every event the scores are ordered, -1
// stands exactly where a row reads "nikdo", each row ends in its score, and every entry
// lands where a plain ranked list puts it. Then the hostile texts in both boxes.
#include "form1.h"

#include "library/conversions.h"
#include "testing/form_snapshot.h"
#include "testing/hostile_texts.h"
#include "testing/random_use.h"
#include "testing/screen_check.h"

#include <gtest/gtest.h>

#include <array>
#include <iostream>
#include <map>
#include <random>

namespace tabulka {
namespace {

using rt::testing::Driver;

// Joins the score held by the table to the caption shown on the label, so comparing two rows
// checks the model and the screen at once.
struct Row {
    rt::Integer score;
    std::string text;
    bool operator==(const Row&) const = default;
};
using Rows = std::array<Row, 3>;

Rows rowsOf(const Form1& f) {
    return {Row{f.table().score1(), f.lbMisto1.Caption},
            Row{f.table().score2(), f.lbMisto2.Caption},
            Row{f.table().score3(), f.lbMisto3.Caption}};
}

// The length is compared first, as otherwise the subtraction below would wrap around for a text
// shorter than the ending.
bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The table's invariants, or what breaks them.
std::string checkRows(const Form1& f) {
    const Rows rows = rowsOf(f);
    // Equal neighbours are allowed, since ties are kept. The lower bound is -1, the score of an
    // empty row.
    if (!(rows[0].score >= rows[1].score && rows[1].score >= rows[2].score && rows[2].score >= -1))
        return "scores out of order: " + std::to_string(rows[0].score) + ", " +
               std::to_string(rows[1].score) + ", " + std::to_string(rows[2].score);
    const std::string model[] = {f.table().rowText1(), f.table().rowText2(), f.table().rowText3()};
    for (int i = 0; i < 3; ++i) {
        const Row& r = rows[std::size_t(i)];
        const std::string place = "row " + std::to_string(i + 1);
        if (r.text != model[i])
            return place + " shows another text than the table holds";
        // Has to hold in both directions. An entry's text contains " - ", so even a player named
        // "nikdo" gives "nikdo - 5" and is not mistaken for an empty row. The text is cut to 40
        // characters to keep the report short.
        if ((r.score == -1) != (r.text == "nikdo"))
            return place + " reads \"" + r.text.substr(0, 40) + "\" with score " +
                   std::to_string(r.score);
        // Only the ending is compared, because the name before it may itself contain " - " or
        // digits.
        if (r.score != -1 && (r.score < 0 || !endsWith(r.text, " - " + std::to_string(r.score))))
            return place + " does not end in its score " + std::to_string(r.score);
    }
    return {};
}

// A ranked list of three, the oracle: an entry goes below those with as many points.
Rows ranked(Rows rows, const Row& entry) {
    // Finds the first row that the entry strictly beats. With scores 70, 50, -1 an entry of 60
    // stops at the second row, giving 70, 60, 50. If it beats none, the rows are returned
    // unchanged.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (entry.score > rows[i].score) {
            // Runs from the bottom up, so a row is copied down before it is overwritten.
            for (std::size_t j = rows.size() - 1; j > i; --j)
                rows[j] = rows[j - 1];
            rows[i] = entry;
            // Without leaving the loop, the entry would also beat the row it has just moved down
            // and be put in twice.
            break;
        }
    return rows;
}

const std::string kRefused = kNoPointsMessage;
const std::string kOutOfRange = kOutOfRangeMessage;

// Counts outcomes outside the subject, so they can still be read once the run is over.
struct Seen {
    long placed = 0, notPlaced = 0, refused = 0, outOfRange = 0;
};

// Puts the form under random use and judges each click on its button. The button's handler is
// wrapped: the state is noted, the real handler runs, and judgeClick compares the result with the
// ranked list. The verdict is kept until check() reports it.
class TabulkaSubject final : public rt::testing::Subject {
public:
    explicit TabulkaSubject(Seen& seen) : seen_(seen) {
        // The form's own handler is copied before Click is replaced; the wrapper calls that copy,
        // as calling Click would bring it back to itself.
        auto vlozit = f.cbVlozit.Click;
        f.cbVlozit.Click = [this, vlozit] {
            const Rows before = rowsOf(f);
            // Both texts are copied before the handler runs, because an accepted entry empties the
            // boxes.
            const std::string name = f.tbJmeno.Text, points = f.tbBodu.Text;
            const std::size_t shown = d.messages().size();
            vlozit();
            clickFailure_ = judgeClick(before, name, points, shown);
        };
        // Started only after the handler is wrapped, so that no click can go unjudged.
        d.start(f);
    }

    Driver& driver() override { return d; }
    rt::Form& form() override { return f; }

    // Returns the first failure found, or an empty text. The click's verdict comes before the
    // general invariants because it says more exactly what went wrong.
    std::string check() override {
        if (std::string why = screen.check(); !why.empty())
            return why;
        if (!clickFailure_.empty())
            return clickFailure_;
        if (std::string why = checkRows(f); !why.empty())
            return why;
        // messagesJudged_ is the number of messages at the last judged click, so a different
        // number now means that something other than a click opened a box.
        if (d.messages().size() != messagesJudged_)
            return "a message box outside a click: " + d.messages().back().text;
        return {};
    }

private:
    // What one click did, against what the ranked list and the library's reading give.
    std::string judgeClick(const Rows& before, const std::string& name, const std::string& points,
                           std::size_t shown) {
        const auto& messages = d.messages();
        // shown is the number of messages before the click, and one click may add at most one.
        if (messages.size() > shown + 1)
            return "more than one message box for a click";
        messagesJudged_ = messages.size();
        if (messages.size() == shown + 1) {
            const rt::MessageBoxRequest& m = messages.back();
            if (m.style != rt::MessageStyle::OkOnly || m.title != "Tabulka" ||
                (m.text != kRefused && m.text != kOutOfRange))
                return "a message box: " + m.text;
            // Either message means the entry was turned down, so the rows and both boxes have to
            // be exactly as before.
            if (rowsOf(f) != before || f.tbJmeno.Text.get() != name ||
                f.tbBodu.Text.get() != points)
                return "a refused entry changed the table or the boxes";
            if (m.text == kRefused && rt::isNumeric(points, f.locale()))
                return "a number was refused as no number";
            ++(m.text == kRefused ? seen_.refused : seen_.outOfRange);
            return {};
        }
        // No message means the entry was taken, and only a text that passes the numeric test in
        // the form's locale may be.
        if (!rt::isNumeric(points, f.locale()))
            return "points that are no number were taken";
        // Reads the points as insertEntry does. That conversion has already succeeded for this
        // text, or there would have been a message, so it does not overflow here.
        const rt::Integer p = rt::nearestInteger(rt::leadingNumber(points));
        const Rows expected = ranked(before, {p, name + " - " + std::to_string(p)});
        if (rowsOf(f) != expected)
            return "the entry " + std::to_string(p) + " was not ranked as a list ranks it";
        if (!f.tbJmeno.Text.get().empty() || !f.tbBodu.Text.get().empty())
            return "the boxes were not emptied";
        // A placed entry strictly beats the row it takes, so at least that score changes; equal
        // rows therefore mean that the entry was not placed.
        ++(expected == before ? seen_.notPlaced : seen_.placed);
        return {};
    }

    Seen& seen_;
    // The declaration order is needed: the form takes its environment from d, and the screen check
    // takes the form.
    Driver d{"Tabulka"};
    Form1 f{d.env()};
    rt::testing::ScreenCheck screen{f}; // the window shows what the form holds
    std::string clickFailure_;
    std::size_t messagesJudged_ = 0;
};

TEST(TabulkaRandomUse, TheTableStaysRankedAfterEveryEvent) {
    const auto texts = rt::testing::randomUseTexts();
    const auto plan = rt::testing::randomUsePlan({1, 2, 3});
    for (const std::uint64_t seed : plan.seeds) {
        // Fresh counters for each seed, so the demands below apply to each run and not to their
        // sum.
        Seen seen;
        const auto r = rt::testing::runRandomUse(
            [&] { return std::make_unique<TabulkaSubject>(seen); }, seed, plan.events, texts);
        EXPECT_TRUE(r.failure.empty()) << r.report(texts);
        EXPECT_EQ(r.eventsRun, plan.events);
        // A run of the length ./test makes went through every case it checks.
        if (plan.events >= rt::testing::kRandomUseEvents) {
            // These guard against a run that passes because it never reached a case. Entries out
            // of range are only reported below, not demanded.
            EXPECT_GT(seen.placed, 0);
            EXPECT_GT(seen.notPlaced, 0);
            EXPECT_GT(seen.refused, 0);
        }
        std::cout << "Tabulka " << r.report(texts) << "; " << seen.placed << " placed, "
                  << seen.notPlaced << " not placed, " << seen.refused << " refused, "
                  << seen.outOfRange << " out of range\n";
    }
}

// Random use fills the table with its largest numbers soon; here many short tables take
// entries of points near each other, so that every rank and every tie comes up often.
TEST(TabulkaRandomEntries, RankAsAPlainListRanksThem) {
    // The fixed seed lets a failing table and entry number be found again on the next run.
    std::mt19937_64 rng(5);
    long placed = 0;
    for (int table = 0; table < 2000; ++table) {
        Driver d("Tabulka");
        Form1 f{d.env()};
        d.start(f);
        for (int entry = 0; entry < 8; ++entry) {
            // Fifteen possible values for eight entries make ties frequent. -2 and -1 are never
            // placed, -1 being equal to an empty row's score, and 0 is the lowest that can be.
            const int points = std::uniform_int_distribution<int>(-2, 12)(rng);
            const std::string name = "N" + std::to_string(entry);
            const Rows expected =
                ranked(rowsOf(f), {rt::Integer(points), name + " - " + std::to_string(points)});
            // Adds 1 when the entry should change the rows. It has to stand before the click,
            // while the form still shows the old ones.
            placed += expected != rowsOf(f);
            d.type(f.tbJmeno, name);
            d.type(f.tbBodu, std::to_string(points));
            d.click(f.cbVlozit);
            ASSERT_EQ(rowsOf(f), expected) << "table " << table << ", entry " << entry;
            ASSERT_EQ(checkRows(f), "");
        }
    }
    // Of the 16000 entries more than 5000 have to be placed, so the comparison is not made mostly
    // on tables that stay the same.
    EXPECT_GT(placed, 5000);
}

// One fresh table with an entry of 40 points, a hostile text typed into one box and an
// ordinary one into the other, and the click.
struct Entry {
    Driver d;
    Form1 f{d.env()};
    rt::testing::Snapshot before, after;

    // The locale applies to both entries; the first, "40", reads the same with a decimal point or
    // comma.
    Entry(const rt::Locale& locale, const std::string& name, const std::string& points)
        : d("Tabulka", locale) {
        d.start(f);
        d.type(f.tbJmeno, "Ada");
        d.type(f.tbBodu, "40");
        d.click(f.cbVlozit);
        d.type(f.tbJmeno, name);
        d.type(f.tbBodu, points);
        // Taken after the typing and before the click, so the difference between the two snapshots
        // is what the click alone did.
        before = rt::testing::snapshot(d, f);
        d.click(f.cbVlozit);
        after = rt::testing::snapshot(d, f);
    }
};

// With 50 points the entry beats Ada's 40, so the hostile name has to appear in the top row and
// Ada in the second.
TEST(TabulkaHostileInput, AnyNameIsTakenAsTyped) {
    int tried = 0;
    for (const rt::testing::HostileText& h : rt::testing::hostileTexts()) {
        SCOPED_TRACE(h.name);
        Entry e(rt::Locale::c(), h.text, "50");
        ++tried;
        EXPECT_TRUE(e.d.messages().empty());
        EXPECT_EQ(e.f.lbMisto1.Caption.get(), h.text + " - 50");
        EXPECT_EQ(e.f.lbMisto2.Caption.get(), "Ada - 40");
        EXPECT_EQ(e.f.lbMisto3.Caption.get(), "nikdo");
        EXPECT_EQ(checkRows(e.f), "");
        // The third caption is not among the allowed changes, since "nikdo" moves into a row that
        // already read so. The focus is allowed to move because the button is clicked after typing
        // in tbBodu.
        EXPECT_EQ(rt::testing::unexpectedChanges(e.before, e.after,
                                                 {"lbMisto1.Caption", "lbMisto2.Caption",
                                                  "tbJmeno.Text", "tbBodu.Text", "Form.focus"}),
                  "");
    }
    std::cout << "Tabulka: " << tried << " hostile names tried in tbJmeno\n";
}

TEST(TabulkaHostileInput, PointsAreRankedOrRefusedInCzechWithNothingChanged) {
    // What each text gives, where it is not the refusal "Je treba zadat pocet bodu.".
    struct Outcome {
        std::string row; // the row the entry shows, "" when it is not placed
        std::string message;
    };
    // 0 is below Ada's 40 but above the empty -1, so such an entry takes the second row.
    const Outcome placedAs0{"Eva - 0", ""}, notPlaced{"", ""};
    // 1.5 goes to the even 2. 32767.5 goes to 32768 and overflows, while -32768.5 goes to the even
    // -32768, which fits but is too low to be placed.
    const std::map<std::string, Outcome> inC{{"-0", placedAs0},
                                             {"1e-400", placedAs0},
                                             {"1.5", {"Eva - 2", ""}},
                                             {"32767.5", {"", kOutOfRange}},
                                             {"-32768.5", notPlaced}};
    // The leading number stops at the comma, so "1,5" counts 1 and "3,5e2" counts 3, its exponent
    // being left unread.
    const std::map<std::string, Outcome> inCzech{{"-0", placedAs0},
                                                 {"1e-400", placedAs0},
                                                 {"1,5", {"Eva - 1", ""}},
                                                 {"3,5e2", {"Eva - 3", ""}}};
    int tried = 0;
    for (const auto& [locale, outcomes] :
         {std::pair{rt::Locale::c(), inC}, std::pair{rt::Locale::czech(), inCzech}}) {
        for (const rt::testing::HostileText& h : rt::testing::hostileTexts()) {
            SCOPED_TRACE(h.name + (locale == rt::Locale::c() ? " (C)" : " (Czech)"));
            Entry e(locale, "Eva", h.text);
            ++tried;
            EXPECT_EQ(checkRows(e.f), "");
            const auto it = outcomes.find(h.name);
            // A text missing from the map is expected to be refused as no number, so a new shared
            // text that is a number needs an entry in the map.
            const Outcome expected = it != outcomes.end() ? it->second : Outcome{"", kRefused};
            if (!expected.message.empty()) {
                ASSERT_EQ(e.d.messages().size(), 1u);
                EXPECT_EQ(e.d.messages()[0].text, expected.message);
                // After a refusal even the boxes may not differ; only the focus may.
                EXPECT_EQ(rt::testing::unexpectedChanges(e.before, e.after, {"Form.focus"}), "");
                continue;
            }
            EXPECT_TRUE(e.d.messages().empty());
            std::set<std::string> allowed{"tbJmeno.Text", "tbBodu.Text", "Form.focus"};
            // An empty row with no message means a number too low for the table. The boxes are
            // still emptied, but no caption may change, so none is added to the allowed names.
            if (expected.row.empty()) {
                EXPECT_EQ(e.f.lbMisto2.Caption.get(), "nikdo");
            } else {
                EXPECT_EQ(e.f.lbMisto2.Caption.get(), expected.row);
                allowed.insert("lbMisto2.Caption");
            }
            EXPECT_EQ(rt::testing::unexpectedChanges(e.before, e.after, allowed), "");
        }
    }
    // Every name in the tables is one of the shared texts.
    for (const auto& table : {inC, inCzech})
        for (const auto& entry : table)
            EXPECT_TRUE(std::any_of(
                rt::testing::hostileTexts().begin(), rt::testing::hostileTexts().end(),
                [&](const rt::testing::HostileText& h) { return h.name == entry.first; }))
                << entry.first;
    std::cout << "Tabulka: " << tried << " hostile points tried in tbBodu (C and Czech)\n";
}

} // namespace
} // namespace tabulka
