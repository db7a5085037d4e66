// The frame as the core decides it: the display list a region repaints, the record of each
// native widget, and the damage a change leaves, on a form in pixels.
#include "forms/damage_tracker.h"
#include "forms/form.h"
#include "forms/native_record.h"
#include "testing/driver.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

using testing::Driver;

// A layout's twips for a number of pixels.
constexpr Single px(int pixels) {
    return Single(pixels * 15);
}

// Every character 6 pixels wide; ascent 10, descent 3, lines 14 apart.
class FixedMetrics final : public TextMetrics {
public:
    double advance(const Font&, int, std::string_view text) const override {
        return 6.0 * double(text.size());
    }
    FontVertical vertical(const Font&, int) const override { return {10, 3, 14}; }
};

const char* const kSquare[] = {"8 8 1 1",  "r c #FF0000", "rrrrrrrr", "rrrrrrrr", "rrrrrrrr",
                               "rrrrrrrr", "rrrrrrrr",    "rrrrrrrr", "rrrrrrrr", "rrrrrrrr"};

class PixelForm final : public Form {
public:
    explicit PixelForm(Environment& env)
        : Form(env, {.clientWidth = px(200),
                     .clientHeight = px(100),
                     .scaleMode = ScaleMode::Pixels,
                     .backColor = 0x123456}) {}
    Label label{*this,
                "label",
                {.left = px(10),
                 .top = px(10),
                 .width = px(60),
                 .height = px(20),
                 .caption = "ab",
                 .borderStyle = 1}};
    PictureBox picture{*this,
                       "picture",
                       {.left = px(100),
                        .top = px(10),
                        .width = px(5),
                        .height = px(30),
                        .borderStyle = 0,
                        .picture = kSquare}};
    Line line{*this, "line", {px(0), px(90), px(9), px(90)}};
    CommandButton button{*this,
                         "button",
                         {.left = px(10),
                          .top = px(10),
                          .width = px(40),
                          .height = px(20),
                          .caption = "OK",
                          .accessibleName = "potvrdit"}};
    Frame frame{
        *this,
        "frame",
        {.left = px(120), .top = px(40), .width = px(70), .height = px(50), .caption = "Volba"}};
    OptionButton option{frame,
                        "option",
                        {.left = px(5),
                         .top = px(15),
                         .width = px(60),
                         .height = px(20),
                         .caption = "ano",
                         .value = true}};
    Label boxLabel{*this,
                   "boxLabel",
                   {.left = px(10),
                    .top = px(40),
                    .width = px(40),
                    .height = px(15),
                    .caption = "Jméno",
                    .labelFor = "box"}};
    TextBox box{
        *this,
        "box",
        {.left = px(50), .top = px(40), .width = px(50), .height = px(15), .caption = "Eva"}};
};

struct PaintTest : ::testing::Test {
    Driver d{"frame"};
    PixelForm f{d.env()};
    FixedMetrics metrics;
    Painter painter{metrics};
    Screen screen{1, 200, 100};

    void SetUp() override { d.start(f); }
    DisplayList paint(PixelBox area, std::optional<PixelBox> focus = std::nullopt) {
        DisplayList list;
        painter.paint(d.host(), screen, area, focus, list);
        return list;
    }
};

TEST_F(PaintTest, BackColourThenTheDrawnControlsBackToFrontThenTheFocusFrame) {
    const DisplayList list = paint(screen.client(), PixelBox{98, 8, 9, 34});
    const DisplayList want{
        draw::Fill{{0, 0, 200, 100}, 0x123456},
        // The label's caption, one line on its baseline, clipped to its box; its border.
        draw::GlyphRun{"ab", f.label.Font, 11, 10, 20, 12, {10, 10, 60, 20}},
        draw::PixelRuns{kBlack,
                        {{10, 10, 60, 1}, {10, 29, 60, 1}, {10, 11, 1, 18}, {69, 11, 1, 18}}},
        draw::GlyphRun{"Jméno", f.boxLabel.Font, 11, 10, 50, 36, {10, 40, 40, 15}},
        // The picture only as wide as its box; the line's pixels; no native widget.
        draw::Image{f.picture.Picture, {100, 10, 5, 8}},
        draw::PixelRuns{kBlack, {{0, 90, 10, 1}}},
        draw::FocusFrame{{98, 8, 9, 34}, 0x123456},
    };
    EXPECT_EQ(list, want);
}

TEST_F(PaintTest, OnlyWhatMeetsTheAreaAndIsShown) {
    // The label's box is its extent, though its text covers less of it.
    EXPECT_EQ(painter.extent(f.label, screen), (PixelBox{10, 10, 60, 20}));
    EXPECT_EQ(painter.extent(f.picture, screen), (PixelBox{100, 10, 5, 8}));
    EXPECT_EQ(painter.extent(f.line, screen), (PixelBox{0, 90, 10, 1}));
    const DisplayList list = paint({60, 25, 20, 5}, PixelBox{0, 0, 4, 4});
    ASSERT_EQ(list.size(), 3u); // the fill, the label's text and border; no frame
    EXPECT_EQ(std::get<draw::Fill>(list[0]).box, (PixelBox{60, 25, 20, 5}));
    f.label.Visible = false;
    EXPECT_EQ(paint({60, 25, 20, 5}).size(), 1u);
    // A picture beyond the screen's edge still has an extent (its damage is clipped to the
    // screen as it comes back); a line beyond it has none.
    f.picture.Left = 250;
    EXPECT_EQ(painter.extent(f.picture, screen), (PixelBox{250, 10, 5, 8}));
    f.line.Y1 = 500;
    f.line.Y2 = 500;
    EXPECT_TRUE(painter.extent(f.line, screen).empty());
}

// A border is the box's outermost pixels, each once; a box of no pixels has none, and
// draws nothing beside it.
TEST_F(PaintTest, BorderSidesAtEverySize) {
    f.label.Caption = "";
    struct Case {
        int w, h;
        std::vector<PixelRun> runs;
    } cases[] = {
        {1, 1, {{10, 10, 1, 1}}},
        {3, 1, {{10, 10, 3, 1}}},
        {1, 3, {{10, 10, 1, 1}, {10, 12, 1, 1}, {10, 11, 1, 1}}},
        {2, 2, {{10, 10, 2, 1}, {10, 11, 2, 1}}},
        {0, 5, {}},
        {5, 0, {}},
    };
    for (const Case& c : cases) {
        f.label.Width = Single(c.w);
        f.label.Height = Single(c.h);
        const DisplayList list = paint(screen.client());
        const auto* border = std::get_if<draw::PixelRuns>(&list.at(1));
        if (c.runs.empty()) {
            EXPECT_FALSE(border) << c.w << "x" << c.h;
            continue;
        }
        ASSERT_TRUE(border) << c.w << "x" << c.h;
        EXPECT_EQ(border->runs, c.runs) << c.w << "x" << c.h;
    }
}

TEST_F(PaintTest, FocusFrameOfTheFocusedDrawnControlOnly) {
    // The picture box is first in the tab order.
    ASSERT_EQ(f.focused(), &f.picture);
    EXPECT_EQ(focusFrameBox(f, screen), (PixelBox{100, 10, 5, 30}));
    f.picture.Left = 250; // beyond the right edge: a strip along it
    EXPECT_EQ(focusFrameBox(f, screen), (PixelBox{196, 10, 4, 30}));
    f.picture.Visible = false;
    EXPECT_FALSE(focusFrameBox(f, screen));
    f.picture.Visible = true;
    d.host().setFocus(&f.button); // a native widget shows its own
    EXPECT_FALSE(focusFrameBox(f, screen));
}

TEST_F(PaintTest, NativeRecordsSayWhatEachWidgetShows) {
    EXPECT_FALSE(nativeRecord(f.label, screen));
    EXPECT_FALSE(nativeRecord(f.line, screen));

    const NativeRecord button = *nativeRecord(f.button, screen);
    EXPECT_EQ(button.role, NativeRole::Button);
    EXPECT_EQ(button.text, "OK");
    EXPECT_EQ(button.pixelSize, 11);
    EXPECT_EQ(button.box, (PixelBox{10, 10, 40, 20}));
    EXPECT_EQ(button.inGroup, button.box);
    EXPECT_EQ(button.group, nullptr);
    EXPECT_EQ(button.accessibleName, "potvrdit");

    // An option in a frame: grouped by it, placed from its origin, shown only with it.
    const NativeRecord option = *nativeRecord(f.option, screen);
    EXPECT_EQ(option.role, NativeRole::Option);
    EXPECT_TRUE(option.value);
    EXPECT_EQ(option.group, &f.frame);
    EXPECT_EQ(option.box, (PixelBox{125, 55, 60, 20}));
    EXPECT_EQ(option.inGroup, (PixelBox{5, 15, 60, 20}));
    EXPECT_FALSE(option.accessibleName); // named by its caption
    f.frame.Visible = false;
    const NativeRecord hidden = *nativeRecord(f.option, screen);
    EXPECT_TRUE(hidden.visible);
    EXPECT_FALSE(hidden.shown);
    EXPECT_EQ(nativeRecord(f.frame, screen)->role, NativeRole::Group);

    // A text box is named by its label, never by its text, which is its value.
    const NativeRecord box = *nativeRecord(f.box, screen);
    EXPECT_EQ(box.role, NativeRole::TextBox);
    EXPECT_EQ(box.text, "Eva");
    EXPECT_EQ(box.accessibleName, "Jméno");
    EXPECT_EQ(box.labelledBy, &f.boxLabel);
    EXPECT_EQ(namesControl(f.boxLabel), "box");
    EXPECT_EQ(namesControl(f.label), "");
    f.boxLabel.Caption = "";
    EXPECT_EQ(nativeRecord(f.box, screen)->accessibleName, "");

    // Far beyond the form, a widget stays within reach of it.
    f.button.Left = 1e7f;
    f.button.Enabled = false;
    const NativeRecord far = *nativeRecord(f.button, screen);
    EXPECT_EQ(far.box.x, 10000000);
    EXPECT_TRUE(far.inGroup.empty());
    EXPECT_FALSE(far.enabled);
}

TEST_F(PaintTest, TypingAndChoosingReachOnlyTheirRoles) {
    EXPECT_TRUE(userTyped(d.host(), f.box, "Jana"));
    EXPECT_EQ(f.box.Text.get(), "Jana");
    EXPECT_FALSE(userTyped(d.host(), f.button, "x"));
    EXPECT_FALSE(userChose(d.host(), f.box));
    f.option.Value = false;
    EXPECT_TRUE(userChose(d.host(), f.option));
    EXPECT_TRUE(f.option.Value);
    f.box.Enabled = false;
    EXPECT_FALSE(userTyped(d.host(), f.box, "Petr"));
}

TEST(Region, CoversWhereTheBoxesLeaveNothingOfIt) {
    struct Case {
        Region region;
        PixelBox box;
        bool covers;
    } cases[] = {
        {{}, {0, 0, 5, 5}, false},
        {{{0, 0, 10, 10}}, {2, 2, 5, 5}, true},
        {{{0, 0, 5, 10}, {5, 0, 5, 10}}, {2, 2, 6, 6}, true},  // two halves
        {{{0, 0, 5, 10}, {6, 0, 5, 10}}, {2, 2, 6, 6}, false}, // a column between
        {{{0, 0, 10, 4}, {0, 4, 4, 6}, {4, 4, 6, 6}}, {1, 1, 8, 8}, true},
        {{{3, 3, 2, 2}}, {0, 0, 10, 10}, false}, // a hole's rim
    };
    for (const Case& c : cases)
        EXPECT_EQ(regionCovers(c.region, c.box), c.covers) << c.box.x << "," << c.box.w;
    EXPECT_EQ(boundingBox({{0, 0, 2, 2}, {}, {5, 6, 1, 1}}), (PixelBox{0, 0, 6, 7}));
}

struct DamageTest : PaintTest {
    DamageTracker tracker{painter};
    void SetUp() override {
        PaintTest::SetUp();
        for (Control* c : f.controls())
            if (!c->isNative())
                tracker.added(*c);
        // The first frame: everything painted.
        tracker.flush(screen, std::nullopt);
        tracker.painted({screen.client()}, screen);
    }
};

TEST_F(DamageTest, AControlMovedInStepsRepaintsItsFirstAndLastPlace) {
    f.picture.Left = 150;
    EXPECT_TRUE(tracker.changed(f.picture, screen));
    f.picture.Top = 50;
    EXPECT_TRUE(tracker.changed(f.picture, screen));
    const Region damaged = tracker.flush(screen, std::nullopt);
    EXPECT_EQ(damaged, (Region{{100, 10, 5, 8}, {150, 50, 5, 8}}));
    EXPECT_TRUE(tracker.flush(screen, std::nullopt).empty());
}

TEST_F(DamageTest, APaintThatMissedTheOldPlaceLeavesItToBeRepainted) {
    f.picture.Left = 150;
    tracker.changed(f.picture, screen);
    tracker.flush(screen, std::nullopt);
    tracker.painted({{150, 10, 5, 8}}, screen); // only its new place reached the screen
    f.picture.Left = 170;
    tracker.changed(f.picture, screen);
    // Both places it may still show at are damaged, not only the last painted.
    EXPECT_EQ(tracker.flush(screen, std::nullopt), (Region{{100, 10, 55, 8}, {170, 10, 5, 8}}));
}

TEST_F(DamageTest, RemovedShownAndFocusFrameMoves) {
    tracker.removed(f.label, screen);
    EXPECT_EQ(tracker.flush(screen, std::nullopt), (Region{{10, 10, 60, 20}}));
    EXPECT_FALSE(tracker.changed(f.label, screen)); // gone: not known any more
    // The frame's old and new place; a damage off the screen is none.
    tracker.damage({300, 300, 5, 5}, screen);
    EXPECT_EQ(tracker.flush(screen, PixelBox{1, 1, 4, 4}), (Region{{1, 1, 4, 4}}));
    EXPECT_EQ(tracker.flush(screen, PixelBox{9, 1, 4, 4}), (Region{{1, 1, 4, 4}, {9, 1, 4, 4}}));
    EXPECT_EQ(tracker.flush(screen, std::nullopt), (Region{{9, 1, 4, 4}}));
    // A hidden control's new place is not painted; its old one is.
    f.picture.Visible = false;
    tracker.changed(f.picture, screen);
    EXPECT_EQ(tracker.flush(screen, std::nullopt), (Region{{100, 10, 5, 8}}));
}

TEST_F(DamageTest, PlacesComeAsTheyAreAndTheChangedInTheOrderTheyFirstChanged) {
    f.picture.Left = 101; // one pixel on: a backend that clips to the region paints no more
    tracker.changed(f.picture, screen);
    f.label.Caption = "cd";
    tracker.changed(f.label, screen);
    tracker.changed(f.picture, screen); // its first place is listed once
    std::vector<const Control*> changed;
    EXPECT_EQ(tracker.flush(screen, std::nullopt, &changed),
              (Region{{100, 10, 5, 8}, {10, 10, 60, 20}, {101, 10, 5, 8}}));
    EXPECT_EQ(changed, (std::vector<const Control*>{&f.picture, &f.label}));
    // Everything damaged: nothing else is listed.
    tracker.damage({50, 50, 5, 5}, screen);
    tracker.damage(screen.client(), screen);
    tracker.damage({5, 5, 5, 5}, screen);
    EXPECT_EQ(tracker.flush(screen, std::nullopt), Region{screen.client()});
}

TEST_F(DamageTest, KeptExtentsFollowEachChangeAndTheScreen) {
    EXPECT_EQ(tracker.extent(f.picture, screen), (PixelBox{100, 10, 5, 8}));
    f.picture.Left = 150;
    tracker.changed(f.picture, screen);
    // Asked before the flush, as a paint between two changes asks: where it is now.
    EXPECT_EQ(tracker.extent(f.picture, screen), (PixelBox{150, 10, 5, 8}));
    DisplayList list;
    tracker.paint(d.host(), screen, {150, 10, 5, 8}, std::nullopt, list);
    EXPECT_EQ(
        std::count_if(list.begin(), list.end(),
                      [](const Primitive& p) { return std::holds_alternative<draw::Image>(p); }),
        1);
    const Screen narrow{screen.unitsPerPixel, 4, screen.height};
    EXPECT_NE(painter.extent(f.line, narrow), painter.extent(f.line, screen));
    EXPECT_EQ(tracker.extent(f.line, screen), painter.extent(f.line, screen));
    EXPECT_EQ(tracker.extent(f.line, narrow), painter.extent(f.line, narrow));
}

} // namespace
} // namespace rt
