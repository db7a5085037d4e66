// The page backend against a fake page (fake_page.js) that logs each call: what each kind
// becomes, what a change repaints, how input reaches the form, and the ended state.
#include "library/fonts.h"
#include "testing/driver.h"
#include "web/page_form.h"
#include "web/web_runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

extern "C" char* fake_page_take();

namespace rt::web {
namespace {

using testing::Driver;

// The calls since the last take whose names start with one of the prefixes.
std::vector<std::string> take(std::initializer_list<std::string> prefixes) {
    char* text = fake_page_take();
    std::istringstream in(text);
    std::free(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        for (const std::string& p : prefixes)
            if (line.rfind(p, 0) == 0)
                lines.push_back(line);
    return lines;
}

const char* const kDot[] = {"2 2 1 1", "r c #FF0000", "rr", "rr"};

class SampleForm final : public Form {
public:
    explicit SampleForm(Environment& env)
        : Form(env, {.caption = "Vzor", .clientWidth = 3000, .clientHeight = 1500}) {
        MouseDown = [this](Integer b, Integer s, Single x, Single y) {
            downs.push_back({b, s, x, y});
        };
        cbEnd.Click = [this] { End(); };
    }
    struct Down {
        Integer button, shift;
        Single x, y;
        bool operator==(const Down&) const = default;
    };
    std::vector<Down> downs;

    Label lbText{
        *this, "lbText", {.left = 0, .top = 0, .width = 1500, .height = 300, .caption = "Ahoj"}};
    Image imDot{*this, "imDot", {.left = 1500, .top = 750, .picture = kDot}};
    CommandButton cbEnd{
        *this,
        "cbEnd",
        {.left = 0, .top = 900, .width = 900, .height = 450, .caption = "Konec", .tabIndex = 1}};
    TextBox tbName{
        *this, "tbName", {.left = 1050, .top = 900, .width = 900, .height = 450, .tabIndex = 0}};
    Frame fmWho{
        *this, "fmWho", {.left = 1950, .top = 0, .width = 1050, .height = 900, .caption = "Kdo"}};
    OptionButton obA{
        fmWho,
        "obA",
        {.left = 60, .top = 150, .width = 900, .height = 300, .caption = "A", .value = true}};
    OptionButton obB{
        fmWho, "obB", {.left = 60, .top = 450, .width = 900, .height = 300, .caption = "B"}};
};

class PageFormTest : public ::testing::Test {
protected:
    Driver d{"vzor"};
    SampleForm f{d.env()};
};

TEST_F(PageFormTest, EachKindBecomesItsElementAndOptionsOfOneFrameOneGroup) {
    PageForm page(f);
    d.start(f);
    page.flush();
    // The DOM controls as they are made, the drawn ones' elements at the flush, in order.
    auto calls = take({"open", "native", "drawn", "tab_index"});
    const auto tabsAt = std::stable_partition(
        calls.begin(), calls.end(), [](const auto& l) { return l.rfind("tab_index", 0) != 0; });
    auto tabs = std::vector<std::string>(tabsAt, calls.end());
    calls.erase(tabsAt, calls.end());
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "open \"Vzor\" 200 100 15790320",
                         "native 3 \"button\" \"cbEnd\" -1 0",
                         "native 4 \"textbox\" \"tbName\" -1 0",
                         "native 5 \"group\" \"fmWho\" -1 0",
                         "native 6 \"option\" \"obA\" -1 5",
                         "native 7 \"option\" \"obB\" -1 5",
                         "drawn 1 \"note\" \"lbText\" -1",
                         "drawn 2 \"img\" \"imDot\" -1",
                     }));
    // Tab order: the text box, the button, then the options, as places that the page keeps
    // its elements in; labels, images and frames take none.
    std::sort(tabs.begin(), tabs.end());
    EXPECT_EQ(tabs, (std::vector<std::string>{"tab_index 3 2", "tab_index 4 1", "tab_index 6 3",
                                              "tab_index 7 4"}));
    // Hidden, the button keeps its place, out of the order; the others keep theirs.
    f.cbEnd.Visible = false;
    page.flush();
    EXPECT_EQ(take({"tab_index"}), std::vector<std::string>{"tab_index 3 -2"});
    f.cbEnd.Visible = true;
    page.flush();
    EXPECT_EQ(take({"tab_index"}), std::vector<std::string>{"tab_index 3 2"});
}

TEST_F(PageFormTest, AMovedPictureRepaintsItsOldAndNewPlaceOnly) {
    PageForm page(f);
    d.start(f);
    page.flush();
    take({});
    f.imDot.Left = 2250;
    f.imDot.Top = 150; // two steps, one repaint of the first and the last place
    EXPECT_EQ(take({"paint", "fill"}), std::vector<std::string>{}); // nothing before the flush
    page.flush();
    EXPECT_EQ(take({"paint", "fill"}), (std::vector<std::string>{
                                           "paint_begin 100 50 2 2",
                                           "fill 100 50 2 2 15790320",
                                           "paint_end",
                                           "paint_begin 150 10 2 2",
                                           "fill 150 10 2 2 15790320",
                                           "paint_picture 1 150 10 2 2",
                                           "paint_end",
                                       }));
    page.flush();
    EXPECT_EQ(take({"paint", "fill"}), std::vector<std::string>{}); // nothing changed since
}

TEST_F(PageFormTest, AShortMoveRepaintsTheUnionOfItsPlacesOnce) {
    PageForm page(f);
    d.start(f);
    page.flush();
    take({});
    f.imDot.Left = 1515; // one pixel right and down: the places overlap
    f.imDot.Top = 765;
    page.flush();
    EXPECT_EQ(take({"paint", "fill"}), (std::vector<std::string>{
                                           "paint_begin 100 50 3 3",
                                           "fill 100 50 3 3 15790320",
                                           "paint_picture 1 101 51 2 2",
                                           "paint_end",
                                       }));
}

TEST_F(PageFormTest, ACaptionReachesThePageAsLaidOutLineByLine) {
    PageForm page(f);
    d.start(f);
    page.flush();
    take({});
    // Each line at its baseline in the label's box, blanks and all, at the layout's size.
    f.lbText.Height = 600;
    f.lbText.Caption = " - 5 a dalsi slovicka";
    page.flush();
    const std::string faces = R"("\"Liberation Sans\", \"DejaVu Sans\", sans-serif")";
    EXPECT_EQ(take({"paint_text"}),
              (std::vector<std::string>{
                  R"(paint_text 0 0 100 40 0 8.25 " - 5 a dalsi" )" + faces + " 11 0 0 0 66",
                  R"(paint_text 0 0 100 40 0 22.25 "slovicka" )" + faces + " 11 0 0 0 44"}));
}

TEST_F(PageFormTest, PointerInCssPixelsReachesTheFormInScaleUnits) {
    PageForm page(f);
    d.start(f);
    page.pointer(0, kRightButton, kRightButton, kShiftMask, 140.5, 80);
    page.pointer(2, kRightButton, 0, 0, 140.5, 80);
    // On the label: its press goes to the label, not to the form.
    page.pointer(0, kLeftButton, kLeftButton, 0, 10, 10);
    EXPECT_EQ(f.downs, (std::vector<SampleForm::Down>{{kRightButton, kShiftMask, 2107.5f, 1200}}));
}

TEST_F(PageFormTest, TypingRefusedShowsTheProgramsTextAgain) {
    PageForm page(f);
    d.start(f);
    f.tbName.Text = "Eva";
    f.tbName.Enabled = false;
    take({});
    page.typed(4, "Evička");
    EXPECT_EQ(f.tbName.Text.get(), "Eva");
    EXPECT_EQ(take({"update 4"}), std::vector<std::string>{"update 4 70 60 60 30 1 0 \"Eva\" 0"});
}

TEST_F(PageFormTest, EndAndTheCloseButtonLeaveTheEndedPage) {
    {
        PageForm page(f);
        d.start(f);
        take({});
        page.clicked(3); // cbEnd: End
        EXPECT_EQ(take({"ended"}), std::vector<std::string>{"ended"});
        EXPECT_TRUE(f.ended());
    }
    Driver d2{"vzor"};
    SampleForm g{d2.env()};
    PageForm page(g);
    d2.start(g);
    take({});
    page.closed();
    EXPECT_EQ(take({"ended"}), std::vector<std::string>{"ended"});
}

// Named as the desktop names them: a text box by the label laid out for it (even after it in
// the layout), which the page points at; a picture by its layout name, a brick with its index.
class NamedForm final : public Form {
public:
    explicit NamedForm(Environment& env)
        : Form(env, {.caption = "Jména", .clientWidth = 3000, .clientHeight = 1500}) {}
    TextBox tbPocet{*this, "tbPocet", {.width = 900, .height = 300}};
    TextBox tbJine{*this, "tbJine", {.width = 900, .height = 300}};
    Label lbPocet{*this,
                  "lbPocet",
                  {.width = 900, .height = 300, .caption = "Počet:", .labelFor = "tbPocet"}};
    ControlArray<Image> imCihla{*this, "imCihla", {.picture = kDot, .accessibleName = "cihla"}};
};

TEST(PageFormNames, ATextBoxPointsAtItsLabelAndDrawnControlsCarryTheirSpokenName) {
    take({}); // what earlier tests left
    Driver d{"jmena"};
    NamedForm f{d.env()};
    PageForm page(f);
    d.start(f);
    page.flush();
    // Elements 1 tbPocet, 2 tbJine, 3 lbPocet, 4 imCihla(0): only the labelled box is named.
    auto first = take({"name", "update 3 ", "update 4 "});
    std::sort(first.begin(), first.end());
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0], "name 1 \"\" 3");
    EXPECT_NE(first[1].find("\"Počet:\""), std::string::npos) << first[1];
    EXPECT_NE(first[2].find("\"cihla 0\""), std::string::npos) << first[2];

    // A brick loaded: its element, its name, then the commit that adds it to the page.
    f.imCihla.load(12);
    page.flush();
    const auto loaded = take({"drawn", "update 5 ", "name", "commit"});
    ASSERT_EQ(loaded.size(), 3u) << ::testing::PrintToString(loaded); // nobody else renamed
    EXPECT_EQ(loaded[0], "drawn 5 \"img\" \"imCihla\" 12");
    EXPECT_NE(loaded[1].find("\"cihla 12\""), std::string::npos) << loaded[1];
    EXPECT_EQ(loaded[2], "commit");
    f.lbPocet.Caption = "Kolik:";
    page.flush();
    const auto renamed = take({"update 3 "});
    ASSERT_EQ(renamed.size(), 1u);
    EXPECT_NE(renamed[0].find("\"Kolik:\""), std::string::npos) << renamed[0];
}

// A mass load (a pyramid of bricks) paints at its flush and leaves the bricks' elements for
// the page to ask for after that frame, a part each task, in the order they were loaded.
TEST(PageFormNames, AMassLoadPaintsAtOnceAndMakesItsElementsAfterTheFrameInOrder) {
    take({});
    Driver d{"jmena"};
    NamedForm f{d.env()};
    PageForm page(f);
    d.start(f);
    page.flush();
    take({});
    for (Integer i = 1; i <= 600; ++i) {
        f.imCihla.load(i);
        f.imCihla[i].Visible = true;
    }
    f.imCihla.unload(7); // gone before its element was made: none is made or removed
    page.flush();
    const auto flushed = take({"drawn", "aria_later", "paint_picture", "remove"});
    const auto count = [&](const char* call) {
        return std::count_if(flushed.begin(), flushed.end(),
                             [&](const std::string& l) { return l.rfind(call, 0) == 0; });
    };
    EXPECT_EQ(count("aria_later"), 1);
    EXPECT_GT(count("paint_picture"), 0) << "painted at once";
    EXPECT_EQ(count("paint_picture") + 1, std::ptrdiff_t(flushed.size())) << "no element made yet";

    std::vector<std::string> indices;
    for (int task = 0; task < 2; ++task) {
        page.ariaLater();
        const auto made = take({"drawn", "aria_later", "commit", "remove"});
        ASSERT_GE(made.size(), 2u);
        EXPECT_EQ(made[made.size() - (task == 0 ? 2 : 1)], "commit");
        EXPECT_EQ(made.back(), task == 0 ? "aria_later" : "commit")
            << "asks again while any are left";
        for (const std::string& l : made)
            if (l.rfind("drawn", 0) == 0)
                indices.push_back(l.substr(l.rfind("\" ") + 2));
    }
    std::vector<std::string> expected;
    for (int i = 1; i <= 600; ++i)
        if (i != 7)
            expected.push_back(std::to_string(i));
    EXPECT_EQ(indices, expected);
}

// The page is given the runtime's faces for a layout's font, the faces the desktop draws.
TEST_F(PageFormTest, FontsAreTheRuntimesFacesForTheLayoutsFace) {
    const auto css = [](const char* face) {
        std::string list;
        for (std::string_view f : drawnFaces(face))
            list += "\\\"" + std::string(f) + "\\\", ";
        return "\"" + list + "sans-serif\"";
    };
    f.lbText.Font = {.name = "Arial", .size = 12, .bold = true};
    f.cbEnd.Font = {.name = "MS Sans Serif", .size = 9};
    PageForm page(f);
    d.start(f);
    page.flush();
    const auto fonts = take({"font 3 ", "paint_text"});
    ASSERT_EQ(fonts.size(), 2u);
    EXPECT_EQ(fonts[0], "font 3 " + css("MS Sans Serif") + " 12 0 0 0");
    EXPECT_NE(fonts[1].find("\"Ahoj\" " + css("Arial") + " 16 1 0 0"), std::string::npos)
        << fonts[1];
    EXPECT_EQ(css("Arial").rfind("\"\\\"Liberation Sans\\\", ", 0), 0u) << css("Arial");
}

TEST(PageLocale, TakesTheRuntimesRowForTheLanguageElseThePagesConventions) {
    const DateValue day = dateSerial(2027, 1, 2) + timeSerial(9, 5, 7);
    struct Case {
        const char* given;
        const char* tag; // the runtime's row (the desktop's); nullptr: `shown`
        const char* shown;
    };
    const Case cases[] = {
        // The page's own conventions for a known language do not count.
        {"cs-CZ\t.\tHH:mm\tyyyy/M/d", "cs", nullptr},
        {"en-US\t,\tH:mm:ss\td.M.yyyy", "en", nullptr},
        {"en-GB\t.\th:mm:ss AP\tM/d/yyyy", "en-GB", nullptr},
        {"fi-FI\t,\tH.mm.ss\td.M.yyyy", nullptr, "2.1.2027 9.05.07"},
        {"", nullptr, "2027-01-02 09:05:07"},                    // nothing given: the C locale
        {"fi\t,\tH:mm", nullptr, "2027-01-02 09:05:07"},         // half given: the C locale
        {"\t,\tH:mm:ss\td.M.yyyy", nullptr, "2.1.2027 9:05:07"}, // no language
    };
    for (const Case& c : cases) {
        const Locale l = localeFrom(c.given);
        const std::string expected =
            c.tag ? dateToText(day, *Locale::forLanguage(c.tag)) : std::string(c.shown);
        EXPECT_EQ(dateToText(day, l), expected) << c.given;
    }
    EXPECT_EQ(localeFrom("cs\t.\tHH:mm\tyyyy").decimalSeparator, ',');
}

// What the program is given on a Czech page: the row the desktop takes too.
TEST(PageLocale, ThePageGivesTheProgramTheRuntimesCzechRow) {
    EXPECT_EQ(WebRuntime("stopky").env().locale, Locale::czech());
}

} // namespace
} // namespace rt::web
