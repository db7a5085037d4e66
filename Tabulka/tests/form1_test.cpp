// Form1 through the testing driver: the layout, what the user types and clicks, what the
// three rows and the two boxes then show, and the message boxes.
#include "form1.h"
#include "testing/driver.h"

#include <gtest/gtest.h>

#include <array>
#include <iterator>
#include <string>
#include <vector>

namespace tabulka {
namespace {

using rt::MessageBoxRequest;
using rt::MessageStyle;
using rt::testing::Driver;
using Rows = std::array<std::string, 3>;

// Each test gets its own driver and form, so it begins with an empty table. The helpers work
// through the controls and never touch the score table directly.
class TabulkaForm : public ::testing::Test {
protected:
    // The default locale takes a point as the decimal sign. Both members below are already built
    // when the body runs, so start receives a finished form.
    explicit TabulkaForm(rt::Locale locale = rt::Locale::c()) : d("Tabulka", std::move(locale)) {
        d.start(f);
    }

    // A failed ASSERT_TRUE returns from this helper only; the calling test carries on with its own
    // checks.
    void enter(const std::string& name, const std::string& points) {
        d.type(f.tbJmeno, name);
        d.type(f.tbBodu, points);
        ASSERT_TRUE(d.click(f.cbVlozit));
    }
    // The captions are returned as copies, top row first, so a result taken before an entry can be
    // compared with the rows after it.
    Rows shown() const {
        return {f.lbMisto1.Caption.get(), f.lbMisto2.Caption.get(), f.lbMisto3.Caption.get()};
    }
    void expectBoxes(const std::string& name, const std::string& points) const {
        EXPECT_EQ(f.tbJmeno.Text.get(), name);
        EXPECT_EQ(f.tbBodu.Text.get(), points);
    }

    // The driver has to stay declared before the form: the form is built from d.env(), and members
    // are built in declaration order and destroyed in reverse.
    Driver d;
    Form1 f{d.env()};
};

// TEST_F builds its fixture without arguments, so another locale needs a fixture class of its own.
class TabulkaFormCzech : public TabulkaForm {
protected:
    TabulkaFormCzech() : TabulkaForm(rt::Locale::czech()) {}
};

TEST_F(TabulkaForm, OpensEmptyWithTheFocusOnTheNameAndTabsThroughTheInputs) {
    EXPECT_EQ(f.Caption.get(), "Tabulka");
    EXPECT_EQ(f.ScaleWidth(), 6240);
    EXPECT_EQ(f.ScaleHeight(), 4155);
    EXPECT_EQ(shown(), (Rows{"nikdo", "nikdo", "nikdo"}));
    expectBoxes("", "");
    EXPECT_EQ(f.focused(), &f.tbJmeno);
    EXPECT_EQ(f.tabOrder(), (std::vector<rt::Control*>{&f.tbJmeno, &f.tbBodu, &f.cbVlozit}));
}

TEST_F(TabulkaForm, LaidOutInTwipsAsDesigned) {
    const rt::FormLayout& l = f.layout();
    EXPECT_EQ(f.Caption.get(), "Tabulka");
    EXPECT_EQ(l.clientLeft, 60);
    EXPECT_EQ(l.clientTop, 345);
    EXPECT_EQ(l.clientWidth, 6240);
    EXPECT_EQ(l.clientHeight, 4155);
    EXPECT_EQ(l.startUpPosition, 3); // the system places the window
    EXPECT_EQ(f.scaleMode(), rt::ScaleMode::Twips);

    // Holds a reference to the control, so the checks read its current values rather than a copy.
    struct Row {
        const rt::Control& control;
        rt::Single left, top, width, height;
        const char* caption; // a text box's Text
    };
    const Row rows[] = {
        {f.Label6, 240, 240, 4095, 375, "Výsledková listina:"},
        {f.Label1, 720, 720, 1215, 375, "1. místo:"},
        {f.Label2, 720, 1200, 1215, 375, "2. místo:"},
        {f.Label3, 720, 1680, 1215, 375, "3. místo:"},
        {f.lbMisto1, 2040, 720, 2175, 375, "nikdo"},
        {f.lbMisto2, 2040, 1200, 2175, 375, "nikdo"},
        {f.lbMisto3, 2040, 1680, 2175, 375, "nikdo"},
        {f.Label4, 240, 2520, 2175, 375, "Jméno:"},
        {f.Label5, 2760, 2520, 2175, 375, "Počet bodů:"},
        {f.tbJmeno, 240, 2880, 2175, 465, ""},
        {f.tbBodu, 2760, 2880, 1935, 465, ""},
        {f.cbVlozit, 240, 3480, 2415, 495, "Vložit do tabulky"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.control.name());
        EXPECT_EQ(&r.control.parent(), &f);
        EXPECT_EQ(r.control.Left, r.left);
        EXPECT_EQ(r.control.Top, r.top);
        EXPECT_EQ(r.control.Width, r.width);
        EXPECT_EQ(r.control.Height, r.height);
        EXPECT_EQ(r.control.text(), r.caption);
        EXPECT_TRUE(r.control.Visible);
    }
    // The rule under the table, and nothing else on the form.
    EXPECT_EQ(f.Line1.X1, 120);
    EXPECT_EQ(f.Line1.Y1, 2280);
    EXPECT_EQ(f.Line1.X2, 6000);
    EXPECT_EQ(f.Line1.Y2, 2280);
    EXPECT_TRUE(f.Line1.Visible);
    // Twelve rows and Line1 make thirteen controls; one added to the form fails here until the
    // test accounts for it.
    EXPECT_EQ(f.controls().size(), std::size(rows) + 1);
}

TEST_F(TabulkaForm, EveryTextIsInTheLayoutFontAndOnlyTheHeadingIsUnderlined) {
    for (rt::Control* c : f.controls()) {
        if (c->kind() == rt::Kind::Line)
            continue;
        // Font is read through the concrete class, which kind() selects. The last branch casts
        // whatever remains to CommandButton, so a further kind of control needs its own branch
        // before it.
        const rt::Font font = c->kind() == rt::Kind::Label ? static_cast<rt::Label*>(c)->Font.get()
                              : c->kind() == rt::Kind::TextBox
                                  ? static_cast<rt::TextBox*>(c)->Font.get()
                                  : static_cast<rt::CommandButton*>(c)->Font.get();
        EXPECT_EQ(font.name, "MS Sans Serif") << c->name();
        EXPECT_EQ(font.size, 13.5) << c->name();
        EXPECT_EQ(font.charset, 238) << c->name();
        EXPECT_EQ(font.underline, c == &f.Label6) << c->name();
    }
    for (rt::Label* l : {&f.Label1, &f.Label2, &f.Label3})
        EXPECT_EQ(l->Alignment.get(), 1) << l->name();
}

TEST_F(TabulkaForm, FirstEntryOfZeroPointsTakesTheTopRow) {
    // An empty place scores -1, so even 0 points outrank it.
    enter("Ada", "0");
    EXPECT_EQ(shown(), (Rows{"Ada - 0", "nikdo", "nikdo"}));
    expectBoxes("", "");
    EXPECT_TRUE(d.messages().empty());
}

TEST_F(TabulkaForm, EntriesAreRankedAndBothBoxesEmptiedEachTime) {
    struct Step {
        const char* name;
        const char* points;
        Rows rows;
    };
    // A tie ranks below the entry already there. D's 60 goes under C's 60 and pushes A's 50 out;
    // E's 60 then only equals the third score and finds no place.
    const Step steps[] = {
        {"A", "50", {"A - 50", "nikdo", "nikdo"}},   {"B", "70", {"B - 70", "A - 50", "nikdo"}},
        {"C", "60", {"B - 70", "C - 60", "A - 50"}}, {"D", "60", {"B - 70", "C - 60", "D - 60"}},
        {"E", "60", {"B - 70", "C - 60", "D - 60"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        enter(s.name, s.points);
        EXPECT_EQ(shown(), s.rows);
        expectBoxes("", "");
    }
    EXPECT_TRUE(d.messages().empty());
}

TEST_F(TabulkaForm, NegativePointsAreNotPlacedButTheBoxesEmpty) {
    // -5 is a valid number but lies below the -1 of an empty place. That is NotPlaced, not a
    // refusal, so the click handler goes on to empty the boxes.
    enter("Zaporny", "-5");
    EXPECT_EQ(shown(), (Rows{"nikdo", "nikdo", "nikdo"}));
    expectBoxes("", "");
    EXPECT_TRUE(d.messages().empty());
}

TEST_F(TabulkaForm, DecimalPointRoundsHalvesToEven) {
    // 6.5 lies midway between 6 and 7 and goes to the even 6, while 7.5 goes up to the even 8.
    enter("Sest", "6.5");
    EXPECT_EQ(shown(), (Rows{"Sest - 6", "nikdo", "nikdo"}));
    enter("Osm", "7.5");
    EXPECT_EQ(shown(), (Rows{"Osm - 8", "Sest - 6", "nikdo"}));
    EXPECT_TRUE(d.messages().empty());
}

TEST_F(TabulkaFormCzech, DecimalCommaIsANumberButCountsOnlyItsWholePart) {
    // The comma passes the numeric test in this locale, but the points are then read with a point
    // as the decimal sign, so reading stops at the comma and 6 is left.
    enter("Karel", "6,5");
    EXPECT_EQ(shown(), (Rows{"Karel - 6", "nikdo", "nikdo"}));
    expectBoxes("", "");
    // A decimal point is no number here.
    enter("Jana", "7.5");
    // One message in all also shows that the entry with the comma raised none.
    ASSERT_EQ(d.messages().size(), 1u);
    EXPECT_EQ(d.messages()[0].text, kNoPointsMessage);
    expectBoxes("Jana", "7.5");
}

TEST_F(TabulkaForm, EmptyNameGivesARowStartingWithTheSeparator) {
    // The name is not checked, so only the separator and the points remain in the row.
    enter("", "5");
    EXPECT_EQ(shown(), (Rows{" - 5", "nikdo", "nikdo"}));
}

TEST_F(TabulkaForm, PointsThatAreNoNumberAreRefusedAndNothingIsEmptied) {
    enter("A", "40");
    const Rows before = shown();
    // "12 bodu" starts with a number, yet the whole text has to be numeric to count.
    for (const char* points : {"", "hodne", "12 bodu", " "}) {
        SCOPED_TRACE(points);
        // Emptied on each pass, so the count of one below belongs to this entry alone.
        d.clearMessages();
        enter("Petr", points);
        ASSERT_EQ(d.messages().size(), 1u);
        EXPECT_EQ(d.messages()[0],
                  (MessageBoxRequest{kNoPointsMessage, MessageStyle::OkOnly, "Tabulka"}));
        EXPECT_EQ(shown(), before);
        expectBoxes("Petr", points);
    }
    // The table still ranks what comes after.
    d.type(f.tbBodu, "50");
    ASSERT_TRUE(d.click(f.cbVlozit));
    EXPECT_EQ(shown(), (Rows{"Petr - 50", "A - 40", "nikdo"}));
}

TEST_F(TabulkaForm, PointsBeyondSixteenBitsAreRefusedWithTheRangeAndChangeNothing) {
    enter("A", "40");
    enter("B", "30");
    const Rows before = shown();
    // 32767.5 rounds to the even 32768, one more than a 16-bit Integer holds, and -40000 lies
    // below its minimum of -32768.
    for (const char* points : {"32767.5", "99999", "1e10", "-40000"}) {
        SCOPED_TRACE(points);
        d.clearMessages();
        enter("Velky", points);
        ASSERT_EQ(d.messages().size(), 1u);
        EXPECT_EQ(d.messages()[0],
                  (MessageBoxRequest{kOutOfRangeMessage, MessageStyle::OkOnly, "Tabulka"}));
        EXPECT_EQ(shown(), before);
        expectBoxes("Velky", points);
        // A value out of range costs only a message box; the program keeps running.
        EXPECT_FALSE(f.ended());
    }
    // The largest score that fits is still accepted, and the name is again the one kept from the
    // refused entry.
    d.type(f.tbBodu, "32767");
    ASSERT_TRUE(d.click(f.cbVlozit));
    EXPECT_EQ(shown(), (Rows{"Velky - 32767", "A - 40", "B - 30"}));
}

// Each entry is heard with its place; one that takes none is heard so; a refusal is a message
// box, and nothing is announced.
TEST_F(TabulkaForm, EachEntryIsAnnouncedWithItsPlace) {
    enter("Eva", "50");
    enter("Jan", "20");
    // Petr's 30 beats Jan's 20 and takes second place, so two announcements name that place. Jan
    // is then third, and Ota's 5 falls short of his 20.
    enter("Petr", "30");
    enter("Ota", "5");
    d.type(f.tbJmeno, "Iva");
    // The click handler returns on a refusal before it announces anything, so five entries leave
    // four announcements.
    d.type(f.tbBodu, "hodně");
    d.click(f.cbVlozit);
    EXPECT_EQ(d.announcements(), (std::vector<std::string>{
                                     "Eva - 50 na 1. místě.", "Jan - 20 na 2. místě.",
                                     "Petr - 30 na 2. místě.", "Na místo v tabulce to nestačí."}));
}

} // namespace
} // namespace tabulka
