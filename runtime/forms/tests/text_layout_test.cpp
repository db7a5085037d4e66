// A caption's layout in its box with a table of advances: the layout's size where the text
// shows whole, just small enough where it would not, never below the legible floor, and
// past the floor broken at words within the width and cut at the height; blanks as given.
#include "forms/text_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace rt {
namespace {

// Every code point half the pixel size wide, a blank a quarter, "W" a whole one; ascent
// three quarters of it, descent a quarter, lines a quarter apart.
class TableMetrics final : public TextMetrics {
public:
    mutable int calls = 0;
    double advance(const Font&, int px, std::string_view text) const override {
        ++calls;
        double w = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if ((c & 0xC0) == 0x80)
                continue;
            w += c == ' ' ? px / 4.0 : c == 'W' ? px : px / 2.0;
        }
        return w;
    }
    FontVertical vertical(const Font&, int px) const override {
        return {0.75 * px, 0.25 * px, 1.5 * px};
    }
};

Font atPixels(int px) {
    return {.name = "Arial", .size = px * 0.75};
}

std::string joined(const TextLayout& layout) {
    std::string all;
    for (const TextLine& l : layout.lines)
        all += l.text + "|";
    return all;
}

TEST(TextLayout, WholeAtTheLayoutsSizeAlignedAndOnBaselines) {
    const TableMetrics m;
    struct Case {
        int alignment;
        double x;
    } cases[] = {{0, 0}, {1, 84}, {2, 42}};
    for (const Case& c : cases) {
        const TextLayout l = layOutText(m, "ab", atPixels(16), 100, 40, c.alignment);
        EXPECT_EQ(l.pixelSize, 16);
        EXPECT_TRUE(l.whole);
        ASSERT_EQ(l.lines.size(), 1u);
        EXPECT_EQ(l.lines[0].x, c.x) << c.alignment;
        EXPECT_EQ(l.lines[0].baseline, 12);
        EXPECT_EQ(l.lines[0].width, 16);
    }
    // Wrapped: each line aligned on its own, each top a line spacing lower on a whole pixel.
    const TextLayout two = layOutText(m, "aaaa bb", atPixels(11), 30, 100, 2);
    ASSERT_EQ(joined(two), "aaaa|bb|");
    EXPECT_EQ(two.lines[0].x, (30 - 22) / 2.0);
    EXPECT_EQ(two.lines[1].x, (30 - 11) / 2.0);
    EXPECT_EQ(two.lines[0].baseline, 8.25);
    EXPECT_EQ(two.lines[1].baseline, 17 + 8.25); // ceil(16.5)
}

TEST(TextLayout, ShrinksJustEnoughWhereTheTextWouldNotShowWhole) {
    const TableMetrics m;
    struct Case {
        const char* text;
        int width, height;
        int px; // the largest size where it shows whole
    } cases[] = {
        {"aaaa aaaa", 60, 13, 14},  // too wide at 16 on one line; two lines are too low
        {"aaaa aaaa", 100, 13, 16}, // fits
        {"aaaa aaaa", 40, 30, 13},  // two lines: the second baseline ceil(1.5 px) + 0.75 px
        {"WWWWW", 60, 40, 12},      // one word, too wide
    };
    for (const Case& c : cases) {
        const TextLayout l = layOutText(m, c.text, atPixels(16), c.width, c.height, 0);
        EXPECT_EQ(l.pixelSize, c.px) << c.text << " in " << c.width << "x" << c.height;
        EXPECT_TRUE(l.whole) << c.text;
        for (const TextLine& line : l.lines) {
            EXPECT_LE(line.width, c.width) << c.text;
            EXPECT_LE(line.baseline, c.height) << c.text;
        }
    }
}

TEST(TextLayout, NeverBelowTheLegibleFloor) {
    struct Case {
        int px, floor;
    } cases[] = {{5, 5}, {8, 8}, {11, 8}, {12, 8}, {13, 9}, {16, 11}, {32, 22}, {64, 43}};
    for (const Case& c : cases)
        EXPECT_EQ(legibleFloor(c.px), c.floor) << c.px;

    // A greeting for a long name: the greeting's words stay, at the floor, in lines
    // as wide as the box at most, down to the last whose baseline lies in it.
    const TableMetrics m;
    const std::string greeting = "Preji dobry den studentu jmenem ";
    for (const std::string& name : {std::string(100, 'x'), std::string(2000, 'y'),
                                    std::string(40, 'z') + " " + std::string(40, 'z')}) {
        const TextLayout l = layOutText(m, greeting + name, atPixels(32), 321, 105, 2);
        EXPECT_EQ(l.pixelSize, 22);
        EXPECT_FALSE(l.whole);
        ASSERT_EQ(l.lines.size(), 3u); // baselines 16.5, 49.5, 82.5; the next 115.5
        EXPECT_EQ(l.lines[0].text, "Preji dobry den studentu jmenem");
        EXPECT_EQ(l.lines[1].text.substr(0, 3), name.substr(0, 3));
        EXPECT_EQ(l.lines[2].baseline, 66 + 16.5);
        for (const TextLine& line : l.lines)
            EXPECT_LE(line.width, 321) << line.text;
    }
}

TEST(TextLayout, PastTheFloorAWordWiderThanTheBoxIsBrokenWhereTheBoxEnds) {
    const TableMetrics m;
    // 4 px a letter at 8 px: five letters to a 20 px line; the words before stay whole.
    const TextLayout l = layOutText(m, "ab cdefghijkl", atPixels(8), 20, 100, 0);
    EXPECT_FALSE(l.whole);
    EXPECT_EQ(joined(l), "ab|cdefg|hijkl|");
    // Not within a letter of two bytes; a box narrower than a letter shows one a line.
    EXPECT_EQ(joined(layOutText(m, "čšřžýá", atPixels(8), 12, 100, 0)), "čšř|žýá|");
    EXPECT_EQ(joined(layOutText(m, "čšř", atPixels(8), 2, 100, 0)), "č|š|ř|");
}

TEST(TextLayout, CutAtTheBoxsHeight) {
    const TableMetrics m;
    // At 8 px the baselines lie at 6, 18, 30: a box 20 high shows two lines.
    const TextLayout l = layOutText(m, "aaaaa bbbbb ccccc ddddd", atPixels(8), 20, 20, 0);
    EXPECT_EQ(l.pixelSize, 8);
    EXPECT_EQ(joined(l), "aaaaa|bbbbb|");
    // A box lower than one line still shows its first, cut; a box of no width shows none.
    EXPECT_EQ(joined(layOutText(m, "aaaaa bbbbb", atPixels(8), 20, 3, 0)), "aaaaa|");
    EXPECT_TRUE(layOutText(m, "aaaaa", atPixels(8), 0, 20, 0).lines.empty());
    EXPECT_TRUE(layOutText(m, "", atPixels(8), 20, 20, 0).lines.empty());
}

TEST(TextLayout, BlanksAreDrawnAsTheyAreExceptWhereALineBreaks) {
    const TableMetrics m;
    struct Case {
        const char* text;
        int width;
        const char* lines;
    } cases[] = {
        {" - 5", 100, " - 5|"},              // an entry with no name: the blank leads
        {"  a  b", 100, "  a  b|"},          // between words too
        {"a   ", 100, "a|"},                 // nothing to show after the last word
        {"  aaaa bbbb", 40, "  aaaa|bbbb|"}, // a break takes the blanks it falls on
        {"aaaa    bbbb", 40, "aaaa|bbbb|"},
        {"a\nb", 100, "a|b|"},
        {"a\r\nb", 100, "a|b|"},
        {"a\rb", 100, "a|b|"},
        {"a\n\n b", 100, "a|| b|"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(joined(layOutText(m, c.text, atPixels(11), c.width, 100, 0)), c.lines)
            << '"' << c.text << '"';
    // The leading blank takes its room: the dash starts a blank's width in.
    const TextLayout dash = layOutText(m, " - 5", atPixels(16), 100, 40, 0);
    EXPECT_EQ(dash.lines[0].width, 4 + 8 + 4 + 8);
}

TEST(TextLayout, EachLayoutIsMeasuredOnce) {
    const TableMetrics m;
    TextLayouts layouts(m);
    const std::string name(2000, 'y');
    const TextLayout& first = layouts.get("Preji " + name, atPixels(32), 321, 105, 2);
    // A long name costs a few measures a line shown, not one a letter.
    EXPECT_LT(m.calls, 400);
    const int calls = m.calls;
    EXPECT_EQ(layouts.get("Preji " + name, atPixels(32), 321, 105, 2), first);
    EXPECT_EQ(m.calls, calls);
    layouts.get("Preji " + name, atPixels(32), 321, 140, 2); // another box
    EXPECT_GT(m.calls, calls);
    EXPECT_EQ(layouts.size(), 2u);
}

} // namespace
} // namespace rt
