// The ranking rule of the score table: ties, the empty places, rounding of the points, the
// locale's numeric test against the "." of the leading-number parse, and refused input.
#include "score_table.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace tabulka {
namespace {

using Rows = std::array<std::string, 3>;
using Scores = std::array<rt::Integer, 3>;

// Texts and scores are read by separate helpers because resetScores changes the scores alone.
Rows rows(const ScoreTable& t) {
    return {t.rowText1(), t.rowText2(), t.rowText3()};
}
Scores scores(const ScoreTable& t) {
    return {t.score1(), t.score2(), t.score3()};
}

// Written as literals and not taken from ScoreTable, so a changed empty text or score fails the
// tests.
const Rows kEmptyRows{"nikdo", "nikdo", "nikdo"};
const Scores kEmptyScores{-1, -1, -1};

// 0 beats the -1 of all three empty rows, so the very first entry goes straight to the top.
TEST(ScoreTable, FirstEntryOfZeroPointsTakesPlaceOne) {
    ScoreTable t;
    t.resetScores();
    EXPECT_EQ(rows(t), kEmptyRows);
    EXPECT_EQ(scores(t), kEmptyScores);
    EXPECT_EQ(t.insertEntry("Ada", "0", rt::Locale::c()), InsertResult::Place1);
    EXPECT_EQ(rows(t), (Rows{"Ada - 0", "nikdo", "nikdo"}));
    EXPECT_EQ(scores(t), (Scores{0, -1, -1}));
}

// Each step acts on the table the steps before it left.
struct Step {
    const char* name;
    const char* points;
    InsertResult result;
    Rows rows;
    Scores scores;
};

// Runs the steps on one table in the C locale. A failed EXPECT does not stop the loop, so a wrong
// step can make later ones fail; the trace names the step, and the first one reported is the one
// to look at.
void runSteps(const std::vector<Step>& steps) {
    ScoreTable t;
    t.resetScores();
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.name) + " " + s.points);
        EXPECT_EQ(t.insertEntry(s.name, s.points, rt::Locale::c()), s.result);
        EXPECT_EQ(rows(t), s.rows);
        EXPECT_EQ(scores(t), s.scores);
    }
}

// F with 61 beats both rows of 60 but not 70, so it becomes second, C moves to third and D drops
// out. G ties with B at 70 and goes below it, while H with 71 moves all the rows down.
TEST(ScoreTable, EqualPointsGoBelowAndTheThirdDropsOut) {
    runSteps({
        {"A", "50", InsertResult::Place1, {"A - 50", "nikdo", "nikdo"}, {50, -1, -1}},
        {"B", "70", InsertResult::Place1, {"B - 70", "A - 50", "nikdo"}, {70, 50, -1}},
        {"C", "60", InsertResult::Place2, {"B - 70", "C - 60", "A - 50"}, {70, 60, 50}},
        {"D", "60", InsertResult::Place3, {"B - 70", "C - 60", "D - 60"}, {70, 60, 60}},
        {"E", "60", InsertResult::NotPlaced, {"B - 70", "C - 60", "D - 60"}, {70, 60, 60}},
        {"F", "61", InsertResult::Place2, {"B - 70", "F - 61", "C - 60"}, {70, 61, 60}},
        {"G", "70", InsertResult::Place2, {"B - 70", "G - 70", "F - 61"}, {70, 70, 61}},
        {"H", "71", InsertResult::Place1, {"H - 71", "B - 70", "G - 70"}, {71, 70, 70}},
    });
}

// 5 beats the -1 of an empty row but not another 5, so equal entries settle downward in order of
// arrival until the table is full.
TEST(ScoreTable, EqualScoresFillTheEmptyPlacesInTurn) {
    runSteps({
        {"A", "5", InsertResult::Place1, {"A - 5", "nikdo", "nikdo"}, {5, -1, -1}},
        {"B", "5", InsertResult::Place2, {"A - 5", "B - 5", "nikdo"}, {5, 5, -1}},
        {"C", "5", InsertResult::Place3, {"A - 5", "B - 5", "C - 5"}, {5, 5, 5}},
        {"D", "5", InsertResult::NotPlaced, {"A - 5", "B - 5", "C - 5"}, {5, 5, 5}},
    });
}

// -1 equals the score of an empty row and so does not beat it. -0.6 rounds to -1 and ends the same
// way.
TEST(ScoreTable, NegativePointsAreNeverPlaced) {
    runSteps({
        {"A", "-1", InsertResult::NotPlaced, kEmptyRows, kEmptyScores},
        {"B", "-32768", InsertResult::NotPlaced, kEmptyRows, kEmptyScores},
        {"C", "-0.6", InsertResult::NotPlaced, kEmptyRows, kEmptyScores},
        // -0.5 rounds to 0, which is no negative score and shows without a sign.
        {"D", "-0.5", InsertResult::Place1, {"D - 0", "nikdo", "nikdo"}, {0, -1, -1}},
        {"E", "-7", InsertResult::NotPlaced, {"D - 0", "nikdo", "nikdo"}, {0, -1, -1}},
    });
}

struct PointsCase {
    const char* text;
    rt::Integer points;
};

// The table is new, so points of 0 or more have to take place one; a negative case would fail
// here. The row text is compared as well, to see that it shows the rounded number and not the text
// typed.
void expectCounted(const PointsCase& c, const rt::Locale& locale) {
    ScoreTable t;
    t.resetScores();
    EXPECT_EQ(t.insertEntry("X", c.text, locale), InsertResult::Place1) << c.text;
    EXPECT_EQ(t.score1(), c.points) << c.text;
    EXPECT_EQ(t.rowText1(), "X - " + std::to_string(c.points)) << c.text;
}

// 6.5 and 0.5 are midway and go to the even 6 and 0. An exponent counts, so "2.5E1" is 25, and
// 32767.4 still rounds down into the range. Spaces around the number, a plus sign and leading
// zeros are accepted.
TEST(ScoreTable, PointsAreTheNearestIntegerHalvesToEven) {
    const PointsCase cases[] = {
        {"6.5", 6},       {"7.5", 8},         {"6.4999", 6}, {"0.5", 0}, {" 12 ", 12},
        {"+3", 3},        {"1e2", 100},       {"2.5E1", 25}, {".5", 0},  {"5.", 5},
        {"32767", 32767}, {"32767.4", 32767}, {"007", 7},    {"-0", 0},
    };
    for (const PointsCase& c : cases)
        expectCounted(c, rt::Locale::c());
}

// "7,9" separates this reading from rounding: the number 7.9 would give 8, but parsing stops at
// the comma and gives 7. Without a comma the exponent is still read, so "3e1" is 30.
TEST(ScoreTable, DecimalCommaPassesTheTestButOnlyTheDigitsBeforeItCount) {
    const PointsCase cases[] = {{"6,5", 6}, {"7,9", 7}, {"0,99", 0}, {" 42 ", 42}, {"3e1", 30}};
    for (const PointsCase& c : cases)
        expectCounted(c, rt::Locale::czech());
}

// The name is neither trimmed nor checked for the separator, so "A - 1" gives "A - 1 - 5", and a
// row can be split only at its last " - ".
TEST(ScoreTable, NameIsTakenAsTyped) {
    const std::pair<const char*, const char*> cases[] = {
        {"", " - 5"},
        {"  Eva ", "  Eva  - 5"},
        {"Čeněk Šťastný", "Čeněk Šťastný - 5"},
        {"A - 1", "A - 1 - 5"},
    };
    for (const auto& [name, row] : cases) {
        ScoreTable t;
        t.resetScores();
        EXPECT_EQ(t.insertEntry(name, "5", rt::Locale::c()), InsertResult::Place1);
        EXPECT_EQ(t.rowText1(), row);
    }
}

// A table with all three places filled, to see that a refusal leaves it alone.
ScoreTable filledTable() {
    // Entered from best to worst, so the scores are 30, 20, 10, the values the refusal tests
    // compare with.
    ScoreTable t;
    t.resetScores();
    t.insertEntry("A", "30", rt::Locale::c());
    t.insertEntry("B", "20", rt::Locale::c());
    t.insertEntry("C", "10", rt::Locale::c());
    return t;
}

// "12abc" begins with a number, but the numeric test looks at the whole text and comes first.
// "6,5" and "6.5" mirror each other: each is refused in the locale that uses the other mark.
TEST(ScoreTable, TextThatIsNoNumberInTheLocaleIsRefused) {
    struct Case {
        const char* text;
        rt::Locale locale;
    };
    const Case cases[] = {
        {"", rt::Locale::c()},      {" ", rt::Locale::c()},       {"deset", rt::Locale::c()},
        {"12abc", rt::Locale::c()}, {".", rt::Locale::c()},       {"6,5", rt::Locale::c()},
        {"1e999", rt::Locale::c()}, {"6.5", rt::Locale::czech()}, {"", rt::Locale::czech()},
    };
    for (const Case& c : cases) {
        // A new table for each case, so a change made by one text cannot hide behind the next.
        ScoreTable t = filledTable();
        const Rows before = rows(t);
        EXPECT_EQ(t.insertEntry("Z", c.text, c.locale), InsertResult::Refused) << c.text;
        EXPECT_EQ(rows(t), before) << c.text;
        EXPECT_EQ(scores(t), (Scores{30, 20, 10})) << c.text;
    }
}

// 32767.5 goes to the even 32768, and -32768.6 to -32769, each one past the edge. 1e308 is still a
// number and so is out of range, unlike 1e999, which the numeric test refuses.
TEST(ScoreTable, PointsBeyondSixteenBitsAreOutOfRangeAndChangeNothing) {
    const char* const cases[] = {"32767.5", "32768",    "99999", "1e10",
                                 "-32769",  "-32768.6", "-1e10", "1e308"};
    for (const char* text : cases) {
        ScoreTable t = filledTable();
        const Rows before = rows(t);
        EXPECT_EQ(t.insertEntry("Z", text, rt::Locale::c()), InsertResult::OutOfRange) << text;
        EXPECT_EQ(rows(t), before) << text;
        EXPECT_EQ(scores(t), (Scores{30, 20, 10})) << text;
    }
    ScoreTable t;
    t.resetScores();
    // The comma passes the numeric test and the digits before it count as 99999, which is too
    // large.
    EXPECT_EQ(t.insertEntry("Z", "99999,5", rt::Locale::czech()), InsertResult::OutOfRange);
    EXPECT_EQ(rows(t), kEmptyRows);
    // The edges themselves still fit.
    EXPECT_EQ(t.insertEntry("Min", "-32768.5", rt::Locale::c()), InsertResult::NotPlaced);
    // The entry before this one rounds to the even -32768, which fits but is not placed, so the
    // table is still empty and 32767.49, rounded down, takes the top.
    EXPECT_EQ(t.insertEntry("Max", "32767.49", rt::Locale::c()), InsertResult::Place1);
    EXPECT_EQ(t.rowText1(), "Max - 32767");
}

// resetScores writes no text. A new table already reads "nikdo", so the difference shows only on a
// filled one.
TEST(ScoreTable, ResetEmptiesTheScoresButLeavesTheRowsShown) {
    ScoreTable t = filledTable();
    t.resetScores();
    EXPECT_EQ(scores(t), kEmptyScores);
    EXPECT_EQ(rows(t), (Rows{"A - 30", "B - 20", "C - 10"}));
}

} // namespace
} // namespace tabulka
