// The pyramid's rules over a plain list of bricks: the build and its rounding, the refusals
// that leave everything as it was, the falls of the click sequences, the support edges, the
// 16-bit limits, and the model held to the literal fall over random clicks.
#include "brick_pyramid.h"
#include "reference_fall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace brickfall {
namespace {

// Element 0 as the form lays it out: hidden, 900 x 225 twips at 4200, 3000.
constexpr Brick kZero{4200, 3000, 900, 225, rt::kFalse};

std::vector<Brick> snapshot(const BrickList& bricks) {
    std::vector<Brick> all;
    for (Integer k = 0; k < bricks.count(); ++k)
        all.push_back(bricks[k]);
    return all;
}

struct Pyramid {
    explicit Pyramid(Brick zero = kZero) : bricks(zero) {}
    BrickList bricks;
    BrickPyramid pyramid{bricks};

    void build(Integer rows, Single floor = 7500) {
        ASSERT_EQ(pyramid.buildPyramid(rows, floor), BuildResult::Built) << rows << " rows";
    }
    Brick at(Integer k) const { return bricks[k]; }
};

Brick shown(Single left, Single top) {
    return {left, top, 900, 225, rt::kTrue};
}

TEST(Build, ThreeRowsGiveTheSixPositions) {
    Pyramid p;
    p.build(3);
    const std::vector<Brick> expected = {shown(900, 6825), shown(450, 7050), shown(1350, 7050),
                                         shown(0, 7275),   shown(900, 7275), shown(1800, 7275)};
    EXPECT_EQ(snapshot(p.bricks), expected);
    EXPECT_EQ(p.pyramid.brickCount(), 6);
}

TEST(Build, EveryCountUpTo73FollowsTheRowFormula) {
    for (Single floor : {7500.0f, 0.0f, 16425.0f, 32767.0f}) {
        Pyramid p;
        for (Integer n = 1; n <= 73; ++n) {
            p.build(n, floor);
            ASSERT_EQ(p.bricks.count(), n * (n + 1) / 2);
            ASSERT_EQ(p.pyramid.brickCount(), n * (n + 1) / 2);
            for (int r = 1; r <= n; ++r)
                for (int j = 1; j <= r; ++j) {
                    const Integer k = Integer(r * (r - 1) / 2 + j - 1);
                    ASSERT_EQ(p.at(k), shown(Single((n - r) * 450 + (j - 1) * 900),
                                             Single(floor - (n - r + 1) * 225)))
                        << n << " rows, floor " << floor << ", brick " << k;
                }
        }
    }
}

TEST(Build, OneRowIsTheApexAloneAndUnloadsTheOldPyramid) {
    Pyramid p;
    p.build(5);
    p.build(1);
    EXPECT_EQ(p.bricks.count(), 1);
    EXPECT_EQ(p.pyramid.brickCount(), 1);
    EXPECT_EQ(p.at(0), shown(0, 7275));
    p.build(5);
    p.build(2);
    EXPECT_EQ(p.bricks.count(), 3);
    EXPECT_FALSE(p.bricks.isLoaded(3));
}

// The cursors round halves to even; the later bricks of a row add W as a Single; the apex
// keeps its unrounded Top.
TEST(Build, CursorsRoundHalvesToEvenAndLaterLeftsStaySingleSums) {
    struct Case {
        Brick zero;
        Single floor;
        std::vector<std::pair<Single, Single>> expected; // Left, Top of bricks 0..5
    };
    // clang-format off
    const Case cases[] = {
        // Apex Top 6825.5 stays; its cursor rounds to 6826.
        {kZero, 7500.5f, {{900, 6825.5f}, {450, 7051}, {1350, 7051}, {0, 7276}, {900, 7276}, {1800, 7276}}},
        // W 901: 901 - 450.5 = 450.5 gives 450, then 450 - 450.5 = -0.5 gives 0.
        {{0, 0, 901, 225}, 7500, {{901, 6825}, {450, 7050}, {1351, 7050}, {0, 7275}, {901, 7275}, {1802, 7275}}},
        // W 900.25: the row cursor is whole, the next Left is not rounded back to it.
        {{0, 0, 900.25f, 225}, 7500, {{900.25f, 6825}, {450, 7050}, {1350.25f, 7050}, {0, 7275}, {900.25f, 7275}, {1800.5f, 7275}}},
        // H 225.5: the cursor steps by H and rounds each time: 6823.5 -> 6824, 7049.5 -> 7050.
        {{0, 0, 900, 225.5f}, 7500, {{900, 6823.5f}, {450, 7050}, {1350, 7050}, {0, 7276}, {900, 7276}, {1800, 7276}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        Pyramid p(c.zero);
        p.build(3, c.floor);
        for (Integer k = 0; k < 6; ++k) {
            EXPECT_EQ(p.at(k).left, c.expected[std::size_t(k)].first) << "brick " << k;
            EXPECT_EQ(p.at(k).top, c.expected[std::size_t(k)].second) << "brick " << k;
        }
    }
}

TEST(Build, SeventyThreeRowsLoad2701Bricks) {
    Pyramid p;
    p.build(73);
    EXPECT_EQ(p.bricks.count(), 2701);
    EXPECT_EQ(p.pyramid.brickCount(), 2701);
    EXPECT_EQ(p.at(2700), shown(64800, 7275));
    EXPECT_EQ(p.at(0), shown(32400, 7500 - 73 * 225));
}

// A pyramid with a hidden and a fallen brick, for the refusals to leave alone.
Pyramid clickedPyramid() {
    Pyramid p;
    p.build(3);
    p.pyramid.removeBrick(4, 7500);
    p.pyramid.removeBrick(3, 7500);
    return p;
}

TEST(Build, RefusalsChangeNothing) {
    struct Case {
        Integer rows;
        Single floor;
        BuildResult result;
    };
    const Case cases[] = {
        {0, 7500, BuildResult::TooFewRows},
        {-2, 7500, BuildResult::TooFewRows},
        {-32768, 7500, BuildResult::TooFewRows},
        {74, 7500, BuildResult::TooManyRows},
        {32767, 7500, BuildResult::TooManyRows},
        {1, 32992.5f, BuildResult::TooManyRows},
        {3, 40000, BuildResult::TooManyRows},
        // The bottom row's Top fits, but not its next Top, the floor, where a fall ends.
        {3, 32900, BuildResult::TooManyRows},
        {1, 32768, BuildResult::TooManyRows},
        {73, 32992, BuildResult::TooManyRows},
        {72, 32767.5f, BuildResult::TooManyRows},
    };
    for (const Case& c : cases) {
        Pyramid p = clickedPyramid();
        const auto before = snapshot(p.bricks);
        ASSERT_EQ(before[1].top, 7275); // brick 1 fell, bricks 3 and 4 are hidden
        EXPECT_EQ(p.pyramid.buildPyramid(c.rows, c.floor), c.result) << c.rows;
        EXPECT_EQ(snapshot(p.bricks), before) << c.rows;
        EXPECT_EQ(p.pyramid.brickCount(), 6) << c.rows;
    }
}

// The largest count is the one whose every cursor fits: the apex Left (N - 1) W / 2, the
// apex Top floor - N H, the bottom row's next Top (the floor), and brickCount N(N + 1)/2.
TEST(Build, LargestRowCountIsTheLastThatBuilds) {
    struct Case {
        Single width, height, floor;
        Integer largest;
    };
    const Case cases[] = {
        {900, 225, 7500, 73},
        {900, 225, 32767, 73},
        {900, 225, 32768, 0},
        {900, 225, 32992, 0},
        {900, 225, 40000, 0},
        {2, 225, 0, 145},
        {2, 225, 0.5f, 145},
        {0, 0, 7500, 255},
        {65534, 225, 7500, 2},
        {65536, 225, 7500, 1},
        {21845, 225, 7500, 3},
        // The apex Top 32767.5 - N H rounds to even: an odd count ends its bottom row's next
        // Top on 32767, an even one on 32768. With 890-twip bricks 74 rows fit across.
        {900, 225, 32767.5f, 73},
        {890, 225, 32767, 74},
        {890, 225, 32767.5f, 73},
    };
    for (const Case& c : cases) {
        Pyramid p({0, 0, c.width, c.height});
        EXPECT_EQ(p.pyramid.largestRowCount(c.floor), c.largest)
            << c.width << " x " << c.height << " over " << c.floor;
        if (c.largest > 0) {
            EXPECT_EQ(p.pyramid.buildPyramid(c.largest, c.floor), BuildResult::Built);
        }
        EXPECT_EQ(p.pyramid.buildPyramid(Integer(c.largest + 1), c.floor),
                  BuildResult::TooManyRows);
    }
}

TEST(Build, FromTextRoundsHalvesToEvenAndExplainsRefusals) {
    struct Case {
        const char* text;
        const char* refusal; // "" when built
        Integer bricks;      // brickCount afterwards
    };
    const Case cases[] = {
        {"3", "", 6},
        {" 2.5 ", "", 3},
        {"3.5", "", 10},
        {"0.5", "Umim stavet nejmene jednen radek.", 1},
        {"0", "Umim stavet nejmene jednen radek.", 1},
        {"-2", "Umim stavet nejmene jednen radek.", 1},
        {"", "Počet úrovní pyramidy zadejte číslem, například 3.", 1},
        {"tři", "Počet úrovní pyramidy zadejte číslem, například 3.", 1},
        {"3 řady", "Počet úrovní pyramidy zadejte číslem, například 3.", 1},
        {"74", "Umím postavit nejvýše 73 úrovní pyramidy.", 1},
        {"32767", "Umím postavit nejvýše 73 úrovní pyramidy.", 1},
        {"32767.5", "Počet úrovní pyramidy musí být od 1 do 73.", 1},
        {"-40000", "Počet úrovní pyramidy musí být od 1 do 73.", 1},
        {"1e300", "Počet úrovní pyramidy musí být od 1 do 73.", 1},
    };
    for (const Case& c : cases) {
        Pyramid p;
        p.build(1);
        EXPECT_EQ(p.pyramid.buildFromText(c.text, rt::Locale::c(), 7500), c.refusal) << c.text;
        EXPECT_EQ(p.pyramid.brickCount(), c.bricks) << c.text;
    }
    Pyramid p;
    EXPECT_EQ(p.pyramid.buildFromText("3", rt::Locale::c(), 40000), kWindowTooTall);
    EXPECT_EQ(p.pyramid.buildFromText("3", rt::Locale::c(), 32900), kWindowTooTall);
    EXPECT_EQ(p.pyramid.buildFromText("99999", rt::Locale::c(), 40000), kWindowTooTall);
    EXPECT_EQ(p.pyramid.buildFromText("2,5", rt::Locale::czech(), 7500), "");
    EXPECT_EQ(p.pyramid.brickCount(), 3);
}

TEST(Build, TooManyRowsNamesTheCountInCzech) {
    EXPECT_EQ(tooManyRows(1), "Umím postavit nejvýše 1 úroveň pyramidy.");
    EXPECT_EQ(tooManyRows(3), "Umím postavit nejvýše 3 úrovně pyramidy.");
    EXPECT_EQ(tooManyRows(5), "Umím postavit nejvýše 5 úrovní pyramidy.");
    EXPECT_EQ(tooManyRows(0), kWindowTooTall);
}

// The click sequences from a fresh build over floor 7500: what moved, every other brick
// where the build put it, and only the clicked ones hidden.
TEST(Fall, ClickSequences) {
    struct Case {
        Integer rows;
        std::vector<Integer> clicks;
        std::vector<std::pair<Integer, Single>> fallenTo; // brick, new Top
    };
    const Case cases[] = {
        {3, {0}, {}},
        {3, {1}, {}},
        {3, {4}, {}},
        {3, {4, 3}, {{1, 7275}}},
        {3, {5, 4}, {{2, 7275}}},
        {2, {1, 2}, {{0, 7275}}},
        {4, {3, 7, 8}, {{4, 7275}, {1, 7050}}},
        // Brick 4 falls on the second click; on the third, brick 3 drops beside it and
        // brick 1 comes down onto both.
        {4, {8, 7, 6}, {{4, 7275}, {3, 7275}, {1, 7050}}},
    };
    for (const Case& c : cases) {
        Pyramid fresh, p;
        fresh.build(c.rows);
        p.build(c.rows);
        for (Integer k : c.clicks)
            ASSERT_TRUE(p.pyramid.removeBrick(k, 7500));
        for (Integer k = 0; k < p.bricks.count(); ++k) {
            Brick expected = fresh.at(k);
            for (auto [brick, top] : c.fallenTo)
                if (brick == k)
                    expected.top = top;
            if (std::find(c.clicks.begin(), c.clicks.end(), k) != c.clicks.end())
                expected.visible = rt::kFalse;
            EXPECT_EQ(p.at(k), expected) << c.rows << " rows, brick " << k;
        }
    }
}

// Two rows with brick 2 hidden: the apex at 450 falls past brick 1 unless it lies less than
// W to either side.
TEST(Fall, SupportNeedsAnOverlapOfMoreThanTouching) {
    struct Case {
        Single supportLeft;
        bool falls;
    };
    const Case cases[] = {
        {450 - 900, true},
        {450 + 900, true},
        {450 - 899, false},
        {450 + 899, false},
        {450, false},
        {std::nextafter(1350.0f, 0.0f), false},
        {std::nextafter(-450.0f, 0.0f), false},
        {std::nextafter(-450.0f, -1000.0f), true},
    };
    for (const Case& c : cases) {
        Pyramid p;
        p.build(2);
        p.bricks.setVisible(2, rt::kFalse);
        p.bricks.setLeft(1, c.supportLeft);
        ASSERT_TRUE(p.pyramid.SpadniCihlu(0, 7500));
        EXPECT_EQ(p.at(0).top, c.falls ? 7275 : 7050) << "support at " << c.supportLeft;
        EXPECT_EQ(p.at(0).left, 450);
    }
}

TEST(Fall, HiddenBricksFallButNeverSupport) {
    Pyramid p;
    p.build(3);
    p.bricks.setVisible(1, rt::kFalse); // hidden, though not clicked
    p.bricks.setVisible(2, rt::kFalse);
    ASSERT_TRUE(p.pyramid.removeBrick(4, 7500));
    // The apex drops through bricks 1 and 2 to the floor, between bricks 3 and 5, which
    // still hold the hidden 1 and 2.
    EXPECT_EQ(p.at(0).top, 7275);
    EXPECT_EQ(p.at(1).top, 7050);
    EXPECT_EQ(p.at(2).top, 7050);

    Pyramid q;
    q.build(2);
    q.bricks.setVisible(0, rt::kFalse);
    ASSERT_TRUE(q.pyramid.removeBrick(1, 7500));
    EXPECT_EQ(q.at(0).top, 7050); // on brick 2
    ASSERT_TRUE(q.pyramid.removeBrick(2, 7500));
    EXPECT_EQ(q.at(0).top, 7275); // hidden, it falls all the same
}

// The floor is the one given with the click: taller than at the build, the bottom row
// drops onto it; a fractional floor stops a brick whose bottom would pass it.
TEST(Fall, FloorIsTheOneGivenWithTheClick) {
    struct Case {
        Single floor;
        Single brick4Top;
    };
    const Case cases[] = {{7500, 7275}, {7950, 7725}, {7949.5f, 7500}, {7725, 7500}, {7000, 7275}};
    for (const Case& c : cases) {
        Pyramid p;
        p.build(3);
        ASSERT_TRUE(p.pyramid.removeBrick(5, c.floor));
        EXPECT_EQ(p.at(4).top, c.brick4Top) << "floor " << c.floor;
    }
}

// Past 32767 twips the next position cannot be held: the click is refused whole, even when
// an earlier brick of the same click could fall.
TEST(Fall, ClickThatWouldPassSixteenBitsChangesNothing) {
    Pyramid p;
    p.build(3);
    p.bricks.setTop(4, 32000); // falls to 32450 over floor 32800 ...
    p.bricks.setTop(3, 32600); // ... but 32600 + 225 is past 32767
    const auto before = snapshot(p.bricks);
    EXPECT_FALSE(p.pyramid.removeBrick(5, 32800));
    EXPECT_EQ(snapshot(p.bricks), before);
    EXPECT_FALSE(p.pyramid.SpadniCihlu(3, 32800));
    EXPECT_EQ(snapshot(p.bricks), before);
    ASSERT_TRUE(p.pyramid.SpadniCihlu(4, 32800));
    EXPECT_EQ(p.at(4).top, 32450);

    Pyramid tall;
    tall.build(3);
    const auto built = snapshot(tall.bricks);
    EXPECT_FALSE(tall.pyramid.removeBrick(4, 40000));
    EXPECT_EQ(snapshot(tall.bricks), built);
    EXPECT_TRUE(tall.pyramid.removeBrick(4, 32767)); // the largest floor that fits
}

TEST(Fall, BrickOfNoHeightStopsInsteadOfSteppingForEver) {
    Pyramid p({0, 0, 900, 0});
    p.build(2, 7500);
    p.bricks.setVisible(0, rt::kFalse);
    p.bricks.setVisible(1, rt::kFalse);
    EXPECT_TRUE(p.pyramid.removeBrick(2, 7500));
    EXPECT_EQ(p.at(0).top, 7500);
    EXPECT_EQ(p.at(1).top, 7500);
}

// The model against the literal fall: random clicks on visible bricks, on pyramids of 1 to
// 73 rows, clicked over the build's floor and over taller, shorter and fractional ones.
TEST(Fall, AgreesWithTheLiteralFallOverRandomClicks) {
    std::mt19937 random(20240501);
    std::vector<Integer> rowCounts = {1, 2, 3, 4, 5, 8, 13, 34, 72, 73};
    for (int i = 0; i < 14; ++i)
        rowCounts.push_back(Integer(std::uniform_int_distribution<int>(1, 73)(random)));
    struct Floors {
        Single build, click;
    };
    const Floors floors[] = {{7500, 7500},    {7500, 7950},      {7500, 7200},
                             {7500, 7500.5f}, {16425.5f, 18675}, {32767, 32767}};
    for (Integer rows : rowCounts)
        for (Floors f : floors) {
            Pyramid model, literal;
            model.build(rows, f.build);
            literal.build(rows, f.build);
            const Integer n = model.pyramid.brickCount();
            // The literal scan costs some n * n / 2 visits a click: fewer clicks on big
            // pyramids, up to every brick on small ones.
            const int clicks = std::min<int>(n, std::max(4, 3000000 / (n * n / 2 + 1)));
            for (int c = 0; c < clicks; ++c) {
                std::vector<Integer> visible;
                for (Integer k = 0; k < n; ++k)
                    if (rt::isTrue(model.at(k).visible))
                        visible.push_back(k);
                if (visible.empty())
                    break;
                const Integer k = visible[std::uniform_int_distribution<std::size_t>(
                    0, visible.size() - 1)(random)];
                ASSERT_TRUE(model.pyramid.removeBrick(k, f.click));
                reference::removeBrick(literal.bricks, n, k, f.click);
                ASSERT_EQ(snapshot(model.bricks), snapshot(literal.bricks))
                    << rows << " rows built over " << f.build << ", clicked over " << f.click
                    << ", click " << c << " on brick " << k;
            }
        }
}

// Geometry no pyramid of the form has: bricks of negative or no width, Lefts that are not
// finite. The model still answers as the literal fall does.
TEST(Fall, AgreesWithTheLiteralFallOnOddGeometry) {
    struct Case {
        Single width;
        std::vector<std::pair<Integer, Single>> lefts; // brick, Left set after the build
    };
    const Single inf = std::numeric_limits<Single>::infinity();
    const Single nan = std::numeric_limits<Single>::quiet_NaN();
    const Case cases[] = {
        {-900, {}},
        {0, {}},
        {900, {{7, nan}, {12, inf}, {16, -inf}, {3, 1e30f}}},
        {900, {{20, nan}, {21, nan}}},
    };
    // The bits of a Single (memcpy: std::bit_cast is missing from some C++ libraries).
    auto raw = [](Single v) {
        std::uint32_t u;
        std::memcpy(&u, &v, sizeof u);
        return u;
    };
    auto bits = [&raw](const BrickList& bricks) {
        std::vector<std::array<std::uint32_t, 5>> all;
        for (const Brick& b : snapshot(bricks))
            all.push_back(
                {raw(b.left), raw(b.top), raw(b.width), raw(b.height), std::uint32_t(b.visible)});
        return all;
    };
    std::mt19937 random(99);
    for (const Case& c : cases) {
        Pyramid model({0, 0, c.width, 225}), literal({0, 0, c.width, 225});
        model.build(7);
        literal.build(7);
        for (auto [k, left] : c.lefts) {
            model.bricks.setLeft(k, left);
            literal.bricks.setLeft(k, left);
        }
        for (int click = 0; click < 20; ++click) {
            const auto k = Integer(std::uniform_int_distribution<int>(0, 27)(random));
            if (!rt::isTrue(model.at(k).visible))
                continue;
            ASSERT_TRUE(model.pyramid.removeBrick(k, 7500));
            reference::removeBrick(literal.bricks, 28, k, 7500);
            ASSERT_EQ(bits(model.bricks), bits(literal.bricks)) << "width " << c.width;
        }
    }
}

} // namespace
} // namespace brickfall
