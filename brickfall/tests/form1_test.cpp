// Form1 through the testing driver, as a user works it: typing into tbPocet, clicking
// Zobraz and the bricks, resizing the window; message boxes recorded.
#include "form1.h"
#include "reference_fall.h"
#include "testing/driver.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace brickfall {
namespace {

using rt::MessageBoxRequest;
using rt::MessageStyle;

// The comparison is exact, without tolerance: twip positions such as 450 or 7275 are whole numbers
// that a Single holds exactly. Width and Height are left out, so a change of brick size would not
// show here.
struct Shown {
    Single left, top;
    bool visible;
    bool operator==(const Shown&) const = default;
};

// Found by argument-dependent lookup, so a failed comparison of brick lists prints positions
// instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Shown& s) {
    return out << "(" << s.left << ", " << s.top << (s.visible ? ", shown)" : ", hidden)");
}

// Each test gets its own driver and form. The driver must be declared first: the form is built
// from its environment and is destroyed before it.
struct Form1Test : ::testing::Test {
    rt::testing::Driver d{"brickfall", rt::Locale::c()};
    Form1 form{d.env()};

    void SetUp() override { d.start(form); }

    // Typing replaces the old text, so build("5") then build("2") asks for 2 rows, not 52. A
    // failed ASSERT here leaves only this helper; the calling test runs on.
    void build(const std::string& text) {
        d.type(form.tbPocet, text);
        ASSERT_TRUE(d.click(form.cbZobraz));
    }
    // Fails when the driver finds nothing to click, as with a hidden brick, so callers must pass
    // one that is still visible.
    void click(rt::Integer k) { ASSERT_TRUE(d.click(form.imCihla[k])) << "brick " << k; }

    // Index order is top row first, each row from left to right: with three rows, 0 is the top, 1
    // and 2 the middle, 3 to 5 the bottom.
    std::vector<Shown> bricks() const {
        std::vector<Shown> all;
        for (rt::Integer k = 0; k < form.imCihla.Count(); ++k) {
            const rt::Image& b = form.imCihla[k];
            all.push_back({b.Left, b.Top, b.Visible});
        }
        return all;
    }
    MessageBoxRequest box(std::string_view text) const {
        return {std::string(text), MessageStyle::OkOnly, "brickfall"};
    }
};

TEST_F(Form1Test, LayoutAsPlaced) {
    EXPECT_EQ(form.Caption.get(), "Form1");
    EXPECT_EQ(form.ScaleWidth(), 10920);
    EXPECT_EQ(form.ScaleHeight(), 7500);
    EXPECT_EQ(form.layout().clientLeft, 60);
    EXPECT_EQ(form.layout().clientTop, 345);
    EXPECT_EQ(form.layout().startUpPosition, 3);
    EXPECT_EQ(form.scaleMode(), rt::ScaleMode::Twips);
    const rt::Font font{.name = "MS Sans Serif", .size = 17.25, .charset = 238};
    struct Placed {
        const rt::Control& control;
        Single left, top, width, height;
    };
    const Placed placed[] = {{form.cbZobraz, 7560, 240, 1935, 495},
                             {form.tbPocet, 4920, 240, 2295, 495},
                             {form.Label1, 120, 240, 4695, 495},
                             {form.imCihla[0], 4200, 3000, 900, 225}};
    for (const Placed& p : placed) {
        EXPECT_EQ(p.control.Left, p.left) << p.control.name();
        EXPECT_EQ(p.control.Top, p.top) << p.control.name();
        EXPECT_EQ(p.control.Width, p.width) << p.control.name();
        EXPECT_EQ(p.control.Height, p.height) << p.control.name();
    }
    EXPECT_EQ(form.cbZobraz.Caption.get(), "Zobraz");
    EXPECT_EQ(form.Label1.Caption.get(), "Zadej pocet urovni pyramidy:");
    EXPECT_EQ(form.tbPocet.Text.get(), "");
    EXPECT_EQ(form.cbZobraz.Font.get(), font);
    EXPECT_EQ(form.tbPocet.Font.get(), font);
    EXPECT_EQ(form.Label1.Font.get(), font);
    // Only element 0, hidden, so nothing can be clicked; the user types first.
    EXPECT_EQ(form.imCihla.Count(), 1);
    EXPECT_FALSE(form.imCihla[0].Visible);
    EXPECT_FALSE(d.click(form.imCihla[0]));
    EXPECT_EQ(form.pyramid().brickCount(), 0);
    EXPECT_EQ(form.focused(), &form.tbPocet);
    // The picture is measured in pixels, the control in twips: 60 by 15 at 15 twips a pixel is the
    // 900 by 225 checked above.
    const rt::Picture& brick = form.imCihla[0].Picture.get();
    EXPECT_EQ(brick.width(), 60);
    EXPECT_EQ(brick.height(), 15);
}

TEST_F(Form1Test, ThreeRowsStandOnTheBottomEdge) {
    build("3");
    // Brick 0 has Left 3 * 450 - 450 = 900 and Top 7500 - 3 * 225 = 6825. Each further row starts
    // 450 to the left and 225 lower, and its bricks are 900 apart.
    const std::vector<Shown> expected = {{900, 6825, true}, {450, 7050, true}, {1350, 7050, true},
                                         {0, 7275, true},   {900, 7275, true}, {1800, 7275, true}};
    EXPECT_EQ(bricks(), expected);
    EXPECT_EQ(form.pyramid().brickCount(), 6);
    EXPECT_TRUE(d.messages().empty());
    EXPECT_EQ(form.tbPocet.Text.get(), "3");
}

// Shrinking is the harder direction: going from 15 bricks to 3 and then to 1 must unload the
// surplus elements, not just hide them, or Count would stay too high.
TEST_F(Form1Test, RebuildsReplaceTheOldPyramid) {
    build("5");
    build("2");
    EXPECT_EQ(form.imCihla.Count(), 3);
    EXPECT_EQ(form.pyramid().brickCount(), 3);
    build("1");
    EXPECT_EQ(bricks(), (std::vector<Shown>{{0, 7275, true}}));
    EXPECT_EQ(form.pyramid().brickCount(), 1);
    // Halves to even with the full stop: 2.5 builds 2 rows, 3.5 builds 4.
    build("2.5");
    // Rounding halves up would give 6 bricks here, and cutting off the fraction would give 6 for
    // 3.5, so it takes both texts to pin the rule.
    EXPECT_EQ(form.imCihla.Count(), 3);
    build("3.5");
    EXPECT_EQ(form.imCihla.Count(), 10);
}

TEST_F(Form1Test, RebuildAfterClicksShowsTheFullPyramid) {
    build("3");
    const std::vector<Shown> full = bricks();
    click(4);
    click(3);
    click(0);
    // Guards against an empty proof: brick 1 has fallen and three bricks are hidden, so the
    // rebuild has both Top and Visible to restore.
    ASSERT_NE(bricks(), full);
    ASSERT_TRUE(d.click(form.cbZobraz));
    EXPECT_EQ(bricks(), full);
}

TEST_F(Form1Test, ResizeMovesNothingAndTheNextBuildStandsOnTheNewEdge) {
    build("3");
    const std::vector<Shown> before = bricks();
    // One height above the built 7500 and one below it, so neither a lower floor nor a cut-off
    // bottom row moves a brick by itself.
    for (Single height : {9000.0f, 4500.0f}) {
        d.resize(10920, height);
        EXPECT_EQ(bricks(), before);
    }
    d.resize(10920, 9000);
    ASSERT_TRUE(d.click(form.cbZobraz));
    EXPECT_EQ(form.imCihla[3].Top, 9000 - 225);
    EXPECT_EQ(form.imCihla[5].Top, 9000 - 225);
    EXPECT_EQ(form.imCihla[0].Top, 9000 - 3 * 225);
}

// 73 * 74 / 2 = 2701. This is the largest pyramid: its top brick has Left 72 * 450 = 32400, while
// 74 rows would need 32850, past the 16-bit limit of 32767.
TEST_F(Form1Test, SeventyThreeRowsLoad2701Elements) {
    build("73");
    EXPECT_EQ(form.imCihla.Count(), 2701);
    EXPECT_EQ(form.pyramid().brickCount(), 2701);
    // 72 * 900 = 64800 is beyond 16 bits and far outside the window, so Left has to stay a Single
    // along a row.
    EXPECT_EQ(form.imCihla[2700].Left, 64800);
    EXPECT_EQ(form.imCihla[2700].Top, 7275);
    EXPECT_TRUE(form.imCihla[2700].Visible);
}

// Every refusal: its message in a style-0 box titled with the program's name, every brick,
// brickCount and the text as they were, and the program still running.
TEST_F(Form1Test, BadCountsAreRefusedWithNothingChanged) {
    struct Case {
        const char* text;
        std::string message;
    };
    // The refusals differ by where the text fails: 0 and -2 are too few rows, 40000 and -40000 do
    // not fit a 16-bit Integer, and 74 and 32767 fit but are more rows than can be built.
    const Case cases[] = {
        {"0", "Umim stavet nejmene jednen radek."},
        {"-2", "Umim stavet nejmene jednen radek."},
        {"", "Počet úrovní pyramidy zadejte číslem, například 3."},
        {"abc", "Počet úrovní pyramidy zadejte číslem, například 3."},
        {"40000", "Počet úrovní pyramidy musí být od 1 do 73."},
        {"-40000", "Počet úrovní pyramidy musí být od 1 do 73."},
        {"74", "Umím postavit nejvýše 73 úrovní pyramidy."},
        {"32767", "Umím postavit nejvýše 73 úrovní pyramidy."},
    };
    // The start has a hole and a fallen brick, so a refusal that rebuilt or reset anything would
    // differ from it; a fresh pyramid could hide that.
    build("3");
    click(4);
    click(3); // brick 1 now lies on the floor, 3 and 4 are hidden
    const std::vector<Shown> before = bricks();
    for (const Case& c : cases) {
        d.clearMessages();
        d.type(form.tbPocet, c.text);
        ASSERT_TRUE(d.click(form.cbZobraz)) << c.text;
        EXPECT_EQ(d.messages(), std::vector<MessageBoxRequest>{box(c.message)}) << c.text;
        EXPECT_EQ(bricks(), before) << c.text;
        // brickCount still includes the two hidden bricks.
        EXPECT_EQ(form.pyramid().brickCount(), 6) << c.text;
        EXPECT_EQ(form.tbPocet.Text.get(), c.text);
        EXPECT_FALSE(form.ended());
    }
    // The program goes on: a click still lets bricks fall.
    click(5);
    // Brick 2 rested on 4 and 5; with both gone it drops from 7050 to the floor row, 7500 - 225.
    EXPECT_EQ(form.imCihla[2].Top, 7275);
}

TEST_F(Form1Test, TooTallAWindowRefusesBuildsAndClicksWithNothingChanged) {
    build("3");
    const std::vector<Shown> before = bricks();
    // At this height a bottom row would have Top 39775, and brick 3, falling in steps of 225 once
    // 4 is clicked, would also pass 32767 before reaching the floor.
    d.resize(10920, 40000);
    d.type(form.tbPocet, "2");
    ASSERT_TRUE(d.click(form.cbZobraz));
    click(4);
    EXPECT_EQ(d.messages(),
              (std::vector<MessageBoxRequest>{box(kWindowTooTall), box(kWindowTooTall)}));
    EXPECT_EQ(bricks(), before);
    EXPECT_EQ(form.pyramid().brickCount(), 6);
    EXPECT_FALSE(form.ended());
    // Back to a height the positions fit, the same click goes through.
    d.resize(10920, 7500);
    // This click can only land because the refused one left brick 4 visible.
    click(4);
    EXPECT_FALSE(form.imCihla[4].Visible);
    EXPECT_EQ(d.messages().size(), 2u);
}

TEST_F(Form1Test, ClicksLetTheBricksAboveFall) {
    struct Case {
        const char* rows;
        std::vector<rt::Integer> clicks;
        // Index and final Top of each brick that moves. Any brick not listed must keep its place,
        // since the whole list is compared.
        std::vector<std::pair<rt::Integer, Single>> fallenTo;
    };
    const Case cases[] = {
        {"3", {4, 3}, {{1, 7275}}},
        {"3", {5, 4}, {{2, 7275}}},
        {"2", {1, 2}, {{0, 7275}}},
        {"4", {3, 7, 8}, {{4, 7275}, {1, 7050}}},
    };
    for (const Case& c : cases) {
        build(c.rows);
        std::vector<Shown> expected = bricks();
        for (rt::Integer k : c.clicks) {
            click(k);
            expected[std::size_t(k)].visible = false;
        }
        for (auto [k, top] : c.fallenTo)
            expected[std::size_t(k)].top = top;
        EXPECT_EQ(bricks(), expected) << c.rows << " rows";
        // A hidden brick takes no click.
        EXPECT_FALSE(d.click(form.imCihla[c.clicks.front()]));
    }
    EXPECT_TRUE(d.messages().empty());
}

TEST_F(Form1Test, FloorIsTheWindowHeightAtEachClick) {
    build("3");
    d.resize(10920, 7950);
    click(5);
    // Bricks 3 and 4 lose no support; a click works out the fall for every lower index, and the
    // floor is now 7950. From 7275 they go to 7500 and 7725, as 7725 + 225 just fits.
    EXPECT_EQ(form.imCihla[4].Top, 7725); // two steps down to the new bottom edge
    EXPECT_EQ(form.imCihla[3].Top, 7725);
    d.resize(10920, 7500);
    click(4);
    EXPECT_EQ(form.imCihla[3].Top, 7725); // below the edge now, and it stays there
}

// The clicks through the control array, against the literal fall over a plain list.
TEST_F(Form1Test, ClicksAgreeWithTheLiteralFall) {
    // The fixed seed repeats the same clicks on each run, so a failure can be reproduced.
    std::mt19937 random(7);
    for (const char* rows : {"6", "21", "40"}) {
        build(rows);
        BrickList literal({4200, 3000, 900, 225, rt::kFalse});
        for (rt::Integer k = 1; k < form.imCihla.Count(); ++k)
            literal.load(k);
        // The literal list starts from the form's own positions, so only the falls are compared
        // here, not the build.
        for (rt::Integer k = 0; k < form.imCihla.Count(); ++k) {
            literal.setLeft(k, form.imCihla[k].Left);
            literal.setTop(k, form.imCihla[k].Top);
            literal.setVisible(k, rt::kTrue);
        }
        const rt::Integer n = form.pyramid().brickCount();
        // Indexes may repeat, so fewer than two thirds of the bricks go: 6 rows make 21 bricks and
        // 14 tries.
        for (int c = 0; c < n * 2 / 3; ++c) {
            const auto k = rt::Integer(std::uniform_int_distribution<int>(0, n - 1)(random));
            if (!d.click(form.imCihla[k]))
                continue; // hidden already
            // 7500 is the window's starting height; this test never resizes, so both sides fall to
            // the same floor.
            reference::removeBrick(literal, n, k, 7500);
        }
        for (rt::Integer k = 0; k < n; ++k) {
            const Shown expected{literal[k].left, literal[k].top, rt::isTrue(literal[k].visible)};
            ASSERT_EQ(bricks()[std::size_t(k)], expected) << rows << " rows, brick " << k;
        }
    }
}

// A screen reader's user hears how many bricks stand, which one went and which fell; a
// refusal is a message box, and nothing is announced.
TEST_F(Form1Test, BuildsAndClicksAreAnnounced) {
    struct Case {
        const char* rows;
        std::vector<rt::Integer> clicks;
        std::vector<std::string> heard;
    };
    // The three builds cover the Czech plural forms: 1 cihla, 3 cihly, 6 cihel. Fallen bricks are
    // named in increasing index.
    const Case cases[] = {
        {"1", {}, {"Postavena 1 cihla."}},
        {"2", {}, {"Postaveny 3 cihly."}},
        {"3",
         {5, 4},
         {"Postaveno 6 cihel.", "Cihla 5 zmizela, žádná nespadla.",
          "Cihla 4 zmizela, spadla cihla 2."}},
        {"4",
         {3, 7, 8},
         {"Postaveno 10 cihel.", "Cihla 3 zmizela, žádná nespadla.",
          "Cihla 7 zmizela, žádná nespadla.", "Cihla 8 zmizela, spadly cihly 1, 4."}},
        {"0", {}, {}},
        {"tři", {}, {}},
    };
    for (const Case& c : cases) {
        // All cases share one form, so without this the announcements of earlier cases would be
        // counted again.
        d.clearAnnouncements();
        d.type(form.tbPocet, c.rows);
        d.click(form.cbZobraz);
        for (rt::Integer k : c.clicks)
            click(k);
        EXPECT_EQ(d.announcements(), c.heard) << c.rows << " rows";
    }
}

} // namespace
} // namespace brickfall
