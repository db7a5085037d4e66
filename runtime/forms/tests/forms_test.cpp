// The runtime's contract, through the testing driver: hit-testing and z-order, hidden
// controls, control arrays, option groups in frames, timers under the manual clock, a press
// held outside the window, geometry read-back, and an error escaping a handler.
#include "forms/form.h"
#include "library/errors.h"
#include "testing/driver.h"

#include <gtest/gtest.h>

#include <limits>

namespace rt {
namespace {

using testing::Driver;
using namespace std::chrono_literals;

// Two pixels in one row, red then black. On a twips form that is 30 by 15 units, which the hit
// tests below rely on.
const char* const kDot[] = {"2 1 2 1", "r c #FF0000", "k c #000000", "rk"};

// A form with one of everything, in twips.
class SampleForm final : public Form {
public:
    explicit SampleForm(Environment& env)
        : Form(env,
               {.clientLeft = 60, .clientTop = 345, .clientWidth = 6000, .clientHeight = 4500}) {}

    // The order of these members is the order the controls are made in, which decides both the
    // stacking within a layer and the order the tests expect. A frame has to be declared before
    // the controls that take it as their container.
    Label lbUnder{
        *this, "lbUnder", {.left = 0, .top = 0, .width = 3000, .height = 3000, .caption = "pod"}};
    Image imPic{*this, "imPic", {.left = 600, .top = 600, .picture = kDot}};
    CommandButton cbGo{
        *this,
        "cbGo",
        {.left = 1500, .top = 1500, .width = 1000, .height = 500, .caption = "Go", .tabIndex = 1}};
    TextBox tbText{*this,
                   "tbText",
                   {
                       .left = 3000,
                       .top = 0,
                       .width = 1500,
                       .height = 400,
                       .tabIndex = 0,
                   }};
    Line lnRule{*this, "lnRule", {.x1 = 0, .y1 = 2000, .x2 = 6000, .y2 = 2000}};
    Frame fmGroup{*this,
                  "fmGroup",
                  {.left = 3000, .top = 1000, .width = 2000, .height = 2000, .caption = "Skupina"}};
    OptionButton obA{
        fmGroup,
        "obA",
        {.left = 100, .top = 300, .width = 1000, .height = 300, .caption = "A", .value = true}};
    OptionButton obB{
        fmGroup, "obB", {.left = 100, .top = 700, .width = 1000, .height = 300, .caption = "B"}};
    Label lbInFrame{fmGroup,
                    "lbInFrame",
                    {.left = 1000, .top = 1500, .width = 500, .height = 300, .caption = "v rámu"}};
    OptionButton obC{
        *this,
        "obC",
        {.left = 100, .top = 4000, .width = 1000, .height = 300, .caption = "C", .value = true}};
    // Element zero starts hidden, so it takes no press at 4500, 3500 unless a test shows it.
    ControlArray<Image> imArray{
        *this, "imArray", {.left = 4500, .top = 3500, .visible = false, .picture = kDot}};
    // One timer off and one on, so that tests can tell a start from the layout from a start by the
    // program.
    Timer tmFast{*this, "tmFast", {.interval = 20, .enabled = false}};
    Timer tmSlow{*this, "tmSlow", {.interval = 50, .enabled = true}};
};

TEST(Picture, LoadsXpmPixelsAndRefusesBrokenData) {
    const Picture p = Picture::fromXpm(kDot);
    EXPECT_EQ(p.width(), 2);
    EXPECT_EQ(p.height(), 1);
    EXPECT_EQ(p.pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(p.pixel(1, 0), 0xFF000000u);
    // Two characters a pixel, in order: "ab" is not "ba".
    const char* const pairs[] = {"3 1 3 2", "ab c #0000FF", "ba c None", "aa c white", "baabaa"};
    const Picture two = Picture::fromXpm(pairs);
    // The row "baabaa" splits into "ba", "ab" and "aa": transparent, blue and white.
    EXPECT_EQ(two.pixel(0, 0), 0x00000000u);
    EXPECT_EQ(two.pixel(1, 0), 0xFF0000FFu);
    EXPECT_EQ(two.pixel(2, 0), 0xFFFFFFFFu);
    // The header and sizes are right here; it is the pixel "x" that has no entry in the colour
    // table.
    const char* const unknownColour[] = {"1 1 1 1", "r c #FF0000", "x"};
    EXPECT_THROW(Picture::fromXpm(unknownColour), std::invalid_argument);
    const char* const badHeader[] = {"a b c d"};
    EXPECT_THROW(Picture::fromXpm(badHeader), std::invalid_argument);
    // Fewer lines than the header promises: refused, never read past the end.
    const char* const rowsMissing[] = {"2 3 1 1", "r c #FF0000", "rr"};
    EXPECT_THROW(Picture::fromXpm(rowsMissing), std::invalid_argument);
    // Three colours are promised and one line follows, so the first of the two length checks
    // refuses it.
    const char* const coloursMissing[] = {"2 1 3 1", "r c #FF0000"};
    EXPECT_THROW(Picture::fromXpm(coloursMissing), std::invalid_argument);
    // The line count is right but the row holds one character where two are needed.
    const char* const shortRow[] = {"2 1 1 1", "r c #FF0000", "r"};
    EXPECT_THROW(Picture::fromXpm(shortRow), std::invalid_argument);
    EXPECT_THROW(Picture::fromXpm({}), std::invalid_argument);
}

struct FormTest : ::testing::Test {
    // The driver comes before the form because the form is built from its environment, and members
    // are destroyed in reverse, so the environment outlives the form.
    Driver d{"sample"};
    SampleForm f{d.env()};
    std::vector<std::string> log;

    // The handlers are in place before the start. The form logs all three mouse events, while the
    // label logs its press and the other controls their clicks, so a missing entry shows where an
    // event did not go.
    void SetUp() override {
        f.MouseDown = [this](Integer b, Integer s, Single x, Single y) {
            note("down", b, s, x, y);
        };
        f.MouseMove = [this](Integer b, Integer s, Single x, Single y) {
            note("move", b, s, x, y);
        };
        f.MouseUp = [this](Integer b, Integer s, Single x, Single y) { note("up", b, s, x, y); };
        f.lbUnder.MouseDown = [this](Integer b, Integer, Single x, Single y) {
            note("label down", b, 0, x, y);
        };
        f.cbGo.Click = [this] { log.push_back("go"); };
        f.imPic.Click = [this] { log.push_back("pic"); };
        f.imArray.Click = [this](Integer i) { log.push_back("array " + std::to_string(i)); };
        d.start(f);
    }
    void note(const char* what, Integer b, Integer s, Single x, Single y) {
        // std::to_string writes six decimals, hence "100.000000" in the expected logs.
        log.push_back(std::string(what) + " " + std::to_string(b) + " " + std::to_string(s) + " " +
                      std::to_string(x) + " " + std::to_string(y));
    }
};

TEST_F(FormTest, PressGoesToTheTopmostControlThatTakesPresses) {
    // The image (600..630 x 600..615) lies over the label; the button is native, above both.
    d.clickAt(610, 605);
    d.clickAt(1600, 1600);
    // A right press reaches the label's MouseDown but makes no click. The release goes to the
    // label as well, so the form logs no "up".
    d.press(100, 200, kRightButton);
    d.release(100, 200, kRightButton);
    EXPECT_EQ(log, (std::vector<std::string>{"pic", "go", "label down 2 0 100.000000 200.000000"}));
}

TEST_F(FormTest, AControlInAFrameLiesAboveTheFrame) {
    f.lbInFrame.MouseDown = [this](Integer b, Integer, Single x, Single y) {
        note("frame label down", b, 0, x, y);
    };
    // The frame stands at 3000, 1000, which puts the label's corner at 4000, 2500 on the form.
    d.press(4100, 2600); // 100, 100 into the label, which stands at 1000, 1500 in the frame
    d.release(4100, 2600);
    // The frame covers 3000 to 5000 across and 1000 to 3000 down, and the label begins at 4000, so
    // this point meets the bare frame. The frame has no handler, and nothing is logged.
    d.clickAt(3500, 2800); // the frame itself, beside the label: neither the label nor the form
    EXPECT_EQ(log, (std::vector<std::string>{"frame label down 1 0 100.000000 100.000000"}));
}

TEST_F(FormTest, OneStackingBackToFrontServesEveryPress) {
    // Labels beneath, then pictures and lines, then natives; a frame's own just above it,
    // labels beneath options there too.
    const std::vector<Control*> back_to_front = {&f.lbUnder, &f.imPic,  &f.lnRule,  &f.imArray[0],
                                                 &f.cbGo,    &f.tbText, &f.fmGroup, &f.lbInFrame,
                                                 &f.obA,     &f.obB,    &f.obC};
    EXPECT_EQ(d.host().stacking(), back_to_front);
    f.imArray.load(1);
    // Index 4 is just after element zero at 3: the new image ends the drawn layer and still lies
    // under the natives. The load also has to invalidate the cached order.
    EXPECT_EQ(d.host().stacking()[4], &f.imArray[1]); // a loaded element lies above the rest
    // The label in the frame lies above a picture made after it that it covers.
    f.imArray[1].Left = 4100;
    f.imArray[1].Top = 2600;
    // A loaded element is hidden and hitTest would pass it over, so without this line the check
    // below would prove nothing about the order.
    f.imArray[1].Visible = true;
    EXPECT_EQ(d.host().hitTest(4110, 2605), &f.lbInFrame);
}

// A handler may unload the control whose event it handles; nothing of it is read afterwards.
TEST(FormUnload, ALabelUnloadedByItsOwnMouseUpIsNotClickedAfterwards) {
    // Element zero covers 0 to 300 down and the loaded row 600 to 900, so a click at 100, 700 can
    // meet only the loaded one.
    struct Rows final : Form {
        explicit Rows(Environment& env) : Form(env, {.clientWidth = 3000, .clientHeight = 3000}) {}
        ControlArray<Label> lbRow{*this, "lbRow", {.width = 1500, .height = 300}};
    };
    Driver d{"rows"};
    Rows f{d.env()};
    d.start(f);
    f.lbRow.load(1);
    f.lbRow[1].Top = 600;
    f.lbRow[1].Visible = true;
    // The unload happens inside releaseControl's dispatch, where unregisterControl blanks the
    // raising_ entry and so holds back the click that would follow.
    f.lbRow[1].MouseUp = [&](Integer, Integer, Single, Single) { f.lbRow.unload(1); };
    int formUps = 0;
    f.MouseUp = [&](Integer, Integer, Single, Single) { ++formUps; };
    d.clickAt(100, 700);
    EXPECT_EQ(f.lbRow.Count(), 1);
    d.clickAt(100, 700); // where the label was, the form takes the press now
    // One and not two: the release that unloaded the label must not fall through to the form.
    EXPECT_EQ(formUps, 1);
    // An exception in the handler would have been turned into a message box by dispatch, so an
    // empty list shows that none escaped.
    EXPECT_TRUE(d.messages().empty());
}

TEST_F(FormTest, LineTakesNoPressAndTheFormGetsIt) {
    // The rule runs along y = 2000, and x = 5500 lies to the right of the frame's edge at 5000, so
    // nothing but the line is there. Button 4 and shift state 1 must arrive unchanged.
    d.press(5500, 2000, kMiddleButton, kShiftMask);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "down 4 1 5500.000000 2000.000000");
}

TEST_F(FormTest, HiddenControlsTakeNeitherClicksNorFocus) {
    f.imPic.Visible = false;
    f.cbGo.Visible = false;
    d.clickAt(610, 605); // falls through to the label
    // Clicking a control directly skips the hit test, so clickControl has to refuse a hidden one
    // itself.
    EXPECT_FALSE(d.click(f.cbGo));
    EXPECT_FALSE(d.click(f.imArray[0]));
    f.tbText.Visible = false;
    EXPECT_FALSE(d.type(f.tbText, "typed"));
    // The refusal must come before the text is written, not just show in the result.
    EXPECT_EQ(f.tbText.Text.get(), "");
    EXPECT_EQ(log, (std::vector<std::string>{"label down 1 0 610.000000 605.000000"}));
    const auto order = f.tabOrder();
    EXPECT_EQ(std::count(order.begin(), order.end(), &f.cbGo), 0);
}

TEST_F(FormTest, FocusStartsFirstInTabOrderAndMovesOnWhenHidden) {
    EXPECT_EQ(f.focused(), &f.tbText);
    // The text box has tab index 0 and the button 1, so the button is the next in order.
    f.tbText.Visible = false;
    EXPECT_EQ(f.focused(), &f.cbGo);
    f.cbGo.Visible = false;
    f.obA.Visible = false;
    f.obB.Visible = false;
    f.obC.Visible = false;
    // The focus passes through the option buttons as each is hidden; after the last, the tab order
    // is empty and the focus is cleared.
    EXPECT_EQ(f.focused(), nullptr);
    f.cbGo.Visible = true; // shown again with nothing focused: it takes the focus
    EXPECT_EQ(f.focused(), &f.cbGo);
}

TEST_F(FormTest, MovesAndReleaseFollowAPressOnTheFormOutsideTheWindow) {
    // The first press makes the form the target, and it stays so while either button is held, even
    // far outside the client area.
    d.press(5500, 3900);
    d.press(5500, 3900, kRightButton);
    d.move(-5000, 99999);
    // Of buttons 1 and 2, button 1 remains held, so the capture survives and the next move still
    // reaches the form with a state of 1.
    d.release(-5000, 99999, kRightButton);
    d.move(-6000, -1);
    d.release(-6000, -1);
    d.move(5900, 4400); // no button held, over nothing
    EXPECT_EQ(log, (std::vector<std::string>{
                       "down 1 0 5500.000000 3900.000000", "down 2 0 5500.000000 3900.000000",
                       "move 3 0 -5000.000000 99999.000000", "up 2 0 -5000.000000 99999.000000",
                       "move 1 0 -6000.000000 -1.000000", "up 1 0 -6000.000000 -1.000000",
                       "move 0 0 5900.000000 4400.000000"}));
}

TEST_F(FormTest, PressOnAControlKeepsItsMovesAndReleaseFromTheForm) {
    d.press(1600, 1600); // on the button
    d.move(100, 100);
    d.release(100, 100); // released away from it: no click either
    EXPECT_TRUE(log.empty());
    d.press(1600, 1600);
    d.move(100, 100);
    d.move(1600, 1600);
    d.release(1600, 1600); // slid back onto it: its click
    EXPECT_EQ(log, std::vector<std::string>{"go"});
}

// A press that a native widget took, and everything until all buttons are up, belong to its
// control: dragged over the form, a picture or a label, none of them hears of it, and the
// form clicks no native control (its widget clicks itself).
TEST_F(FormTest, APressANativeWidgetTookIsItsControlsUntilTheButtonsAreUp) {
    f.lbUnder.MouseUp = [this](Integer b, Integer, Single x, Single y) {
        note("label up", b, 0, x, y);
    };
    FormHost host = d.host();
    struct Case {
        const char* what;
        Control& control;
        Single x, y; // where it is dragged and released
    } cases[] = {
        {"button, over the form", f.cbGo, 5500, 3900},
        {"text box, over the picture", f.tbText, 610, 605},
        {"option, over the label", f.obA, 100, 100},
        {"frame, over the form", f.fmGroup, 5500, 3900},
        {"button, on itself", f.cbGo, 1600, 1600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Rect r = c.control.bounds();
        host.nativePress(c.control, kLeftButton, kLeftButton, 0, toSingle(r.left + 10),
                         toSingle(r.top + 10));
        EXPECT_EQ(host.pointerOwner(), &c.control);
        host.mouseMove(kLeftButton, 0, c.x, c.y);
        // A second button pressed where it went reaches the widget that holds the pointer.
        host.nativePress(c.control, kRightButton, kLeftButton | kRightButton, 0, c.x, c.y);
        host.mouseRelease(kRightButton, 0, c.x, c.y);
        host.mouseMove(kLeftButton, 0, c.x, c.y);
        host.mouseRelease(kLeftButton, 0, c.x, c.y);
        EXPECT_EQ(host.pointerOwner(), nullptr);
    }
    EXPECT_EQ(log, std::vector<std::string>{});
    EXPECT_EQ(f.focused(), &f.cbGo); // the press moved the focus, as a click does

    // Drawn ones too: a press on the picture released over the button clicks neither.
    d.press(610, 605);
    d.move(1600, 1600);
    d.release(1600, 1600);
    EXPECT_EQ(log, std::vector<std::string>{});
    // A disabled control's widget passes its press to what lies beneath: here the label.
    f.cbGo.Enabled = false;
    host.nativePress(f.cbGo, kLeftButton, kLeftButton, 0, 1600, 1600);
    host.mouseRelease(kLeftButton, 0, 5500, 3900);
    EXPECT_EQ(log, (std::vector<std::string>{"label down 1 0 1600.000000 1600.000000",
                                             "label up 1 0 5500.000000 3900.000000"}));
}

// A release the toolkit never passed on (a text box's context menu took it) holds the pointer
// no longer than until the next press with no other button held, or a move with none held.
TEST_F(FormTest, AReleaseNeverReportedEndsItsCaptureAtTheNextPressOrMove) {
    FormHost host = d.host();
    host.nativePress(f.tbText, kRightButton, kRightButton, 0, 3100, 100);
    host.mousePress(kLeftButton, kLeftButton, 0, 5500, 3900);
    host.mouseRelease(kLeftButton, 0, 5500, 3900);
    host.nativePress(f.tbText, kRightButton, kRightButton, 0, 3100, 100);
    host.mouseMove(0, 0, 5500, 3900);
    EXPECT_EQ(host.pointerOwner(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"down 1 0 5500.000000 3900.000000",
                                             "up 1 0 5500.000000 3900.000000",
                                             "move 0 0 5500.000000 3900.000000"}));
}

TEST_F(FormTest, GeometryReadsBackExactlyWhateverIsWritten) {
    // Extremes a conversion or a clamp would spoil: huge values, a fraction with no exact binary
    // form, negative zero, infinity and the smallest denormal.
    for (Single v : {1e9f, -1e9f, 0.1f, -0.0f, 3.4e38f, std::numeric_limits<Single>::infinity(),
                     std::numeric_limits<Single>::denorm_min()}) {
        f.imPic.Left = v;
        f.lnRule.X2 = v;
        EXPECT_EQ(f.imPic.Left.get(), v);
        // Needed besides the equality check, because -0 and 0 compare equal.
        EXPECT_EQ(std::signbit(f.imPic.Left.get()), std::signbit(v));
        EXPECT_EQ(f.lnRule.X2.get(), v);
    }
}

TEST_F(FormTest, LayoutIsInTwipsAndScaleIsReadLive) {
    EXPECT_EQ(f.ScaleWidth(), 6000);
    d.resize(1234.5f, 0);
    // 1234.5 is exact in binary, so plain equality is sound. The zero height must be taken as it
    // is.
    EXPECT_EQ(f.ScaleWidth(), 1234.5f);
    EXPECT_EQ(f.ScaleHeight(), 0);
}

// Fifteen twips make a pixel: 9375 / 15 = 625 and 2160 / 15 = 144. The layout's own size would
// give 128 by 61, but AutoSize puts the picture's 2 by 1 pixels in its place.
TEST(FormScale, PixelFormsConvertTheLayoutFromTwips) {
    Driver d("pixels");
    Form f(d.env(), {.clientWidth = 9375, .clientHeight = 5220, .scaleMode = ScaleMode::Pixels});
    PictureBox pb{f,
                  "pb",
                  {.left = 2160,
                   .top = 3720,
                   .width = 1920,
                   .height = 915,
                   .autoSize = true,
                   .picture = kDot}};
    EXPECT_EQ(f.ScaleWidth(), 625);
    EXPECT_EQ(f.ScaleHeight(), 348);
    EXPECT_EQ(pb.Left, 144);
    EXPECT_EQ(pb.Top, 248);
    EXPECT_EQ(pb.Width, 2); // AutoSize: the picture's size
    EXPECT_EQ(pb.Height, 1);
}

TEST_F(FormTest, ControlArrayLoadsHiddenCopiesOfElementZero) {
    // Changed after the layout was read, so that the copy is seen to take element zero's present
    // state and not the layout's 4500.
    f.imArray[0].Left = 111;
    f.imArray[0].Visible = true;
    // Index 5 leaves a gap: Count gives the number of loaded elements, two, and not the highest
    // index plus one.
    f.imArray.load(5);
    EXPECT_EQ(f.imArray.Count(), 2);
    Image& e = f.imArray[5];
    EXPECT_EQ(e.Left, 111);
    EXPECT_EQ(e.Top, f.imArray[0].Top);
    EXPECT_EQ(e.Width, 30);
    // Picture equality compares the shared pixel data, so this shows that the copy refers to the
    // same pixels.
    EXPECT_EQ(e.Picture.get(), f.imArray[0].Picture.get());
    // Element zero is visible at this point, yet its copy starts hidden.
    EXPECT_FALSE(e.Visible);
    EXPECT_EQ(e.Index(), 5);
    EXPECT_FALSE(f.imArray.isLoaded(3));
    // An index that is not loaded throws on access and creates nothing. Loading a loaded index,
    // loading a negative one and unloading element zero are refused as well.
    EXPECT_THROW(f.imArray[3], std::out_of_range);
    EXPECT_THROW(f.imArray.load(5), std::invalid_argument);
    EXPECT_THROW(f.imArray.load(-1), std::out_of_range);
    EXPECT_THROW(f.imArray.unload(0), std::invalid_argument);

    e.Visible = true;
    EXPECT_TRUE(d.click(e));
    // The array's single handler receives the index of the element that was clicked.
    EXPECT_EQ(log, (std::vector<std::string>{"array 5"}));
    f.imArray.unload(5);
    EXPECT_EQ(f.imArray.Count(), 1);
    EXPECT_FALSE(f.imArray.isLoaded(5));
}

TEST_F(FormTest, ControlArrayCountNeverWraps) {
    // Loads 1 to 32766, which with element zero makes 32767, the largest signed 16-bit value. One
    // more must fail with an overflow error and leave the count as it was.
    for (Integer i = 1; i < 32767; ++i)
        f.imArray.load(i);
    EXPECT_EQ(f.imArray.Count(), 32767);
    EXPECT_THROW(f.imArray.load(32767), OverflowError);
    EXPECT_EQ(f.imArray.Count(), 32767);
}

TEST_F(FormTest, OneOptionPerContainerAndHiddenFramesHideTheirContents) {
    EXPECT_TRUE(d.select(f.obB));
    EXPECT_FALSE(f.obA.Value);
    EXPECT_TRUE(f.obB.Value);
    // The option in the frame and the one on the form belong to different containers, so choosing
    // one leaves the other alone.
    EXPECT_TRUE(f.obC.Value); // another container
    // Bounds are in form coordinates: 3000 + 100 across and 1000 + 700 down.
    EXPECT_EQ(f.obB.bounds().left, 3100);
    EXPECT_EQ(f.obB.bounds().top, 1700);

    f.fmGroup.Visible = false;
    // The option's own Visible was not touched; shown takes the container into account.
    EXPECT_FALSE(f.obA.shown());
    EXPECT_FALSE(d.select(f.obA));
    EXPECT_FALSE(f.obA.Value);
    d.clickAt(3200, 1450); // where obA stood: the form gets it
    // One "down" and one "up", both the form's, since neither the hidden frame nor its contents
    // stop the press.
    EXPECT_EQ(log.size(), 2u);
}

struct TimerTest : FormTest {
    std::vector<std::pair<std::string, std::int64_t>> ticks;
    void SetUp() override {
        // The form has already started when these handlers are set. That works because timerTick
        // reads OnTimer at each tick.
        FormTest::SetUp();
        f.tmFast.OnTimer = [this] { ticks.emplace_back("fast", d.scheduler().now()); };
        f.tmSlow.OnTimer = [this] { ticks.emplace_back("slow", d.scheduler().now()); };
    }
};

TEST_F(TimerTest, EnabledInTheLayoutTicksFromTheStartAndTicksComeInOrder) {
    EXPECT_TRUE(d.timerRunning(f.tmSlow));
    EXPECT_FALSE(d.timerRunning(f.tmFast));
    d.advance(30ms);
    f.tmFast.Enabled = true; // from 30: due at 50, 70, 90
    d.advance(70ms);
    using T = std::vector<std::pair<std::string, std::int64_t>>;
    // Both timers are due at 50 and the slow one, running since 0, is expected first. The fast
    // one's next tick would be at 110, past the end.
    EXPECT_EQ(ticks, (T{{"slow", 50}, {"fast", 50}, {"fast", 70}, {"fast", 90}, {"slow", 100}}));
}

TEST_F(TimerTest, SettingEnabledToItsValueDoesNotRestartIt) {
    d.advance(40ms);
    // Writing the value it already has is no change, so the owner is not told. A restart here
    // would have moved the tick from 50 to 90, and the count below would be zero.
    f.tmSlow.Enabled = true;
    d.advance(10ms);
    ASSERT_EQ(ticks.size(), 1u);
    f.tmSlow.Enabled = false;
    d.advance(1000ms);
    EXPECT_EQ(ticks.size(), 1u);
    EXPECT_FALSE(d.timerRunning(f.tmSlow));
}

TEST_F(TimerTest, ATickDueDuringAHandlerWaitsForIt) {
    f.cbGo.Click = [this] {
        // The slow timer falls due while the click is being dispatched, so timerTick queues it,
        // and it runs once the handler has returned. Both entries read 50 because the manual clock
        // does not move on in between.
        d.advance(50ms); // time passes inside the handler
        ticks.emplace_back("click ends", d.scheduler().now());
    };
    d.click(f.cbGo);
    using T = std::vector<std::pair<std::string, std::int64_t>>;
    EXPECT_EQ(ticks, (T{{"click ends", 50}, {"slow", 50}}));
}

TEST_F(FormTest, AnErrorEscapingAHandlerIsShownAndSurvived) {
    int clicks = 0;
    f.cbGo.Click = [&] {
        ++clicks;
        f.cbGo.Caption = "half";
        throw OverflowError();
    };
    d.click(f.cbGo);
    // The second click shows that the first error left the form able to dispatch again.
    d.click(f.cbGo);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(f.cbGo.Caption.get(), "half"); // the state the handler left
    ASSERT_EQ(d.messages().size(), 2u);
    // reportError passes no title, so the box bears the program's name, "sample", as given to the
    // driver.
    EXPECT_EQ(d.messages()[0], (MessageBoxRequest{"Přetečení", MessageStyle::Critical, "sample"}));
    EXPECT_FALSE(f.ended());
}

TEST_F(FormTest, EndStopsAtOnceAndNoFurtherEventRuns) {
    bool after = false;
    f.cbGo.Click = [&] {
        // End throws, so the assignment after it must not be reached.
        f.End();
        after = true;
    };
    int ticks = 0;
    f.tmSlow.OnTimer = [&] { ++ticks; };
    d.click(f.cbGo);
    EXPECT_TRUE(f.ended());
    EXPECT_FALSE(after);
    EXPECT_FALSE(d.timerRunning(f.tmSlow));
    d.advance(1000ms);
    // This point lies on the label, whose press handler would have written to the log had the form
    // still been taking events.
    d.clickAt(100, 100);
    EXPECT_FALSE(d.click(f.cbGo));
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(FormTest, MessageBoxTitleDefaultsToTheProgramName) {
    f.MsgBox("Ahoj");
    f.MsgBox("Chyba!", MessageStyle::Critical, "Chyba");
    // An empty title is replaced by the program's name, while a given one is kept.
    EXPECT_EQ(d.messages()[0], (MessageBoxRequest{"Ahoj", MessageStyle::OkOnly, "sample"}));
    EXPECT_EQ(d.messages()[1], (MessageBoxRequest{"Chyba!", MessageStyle::Critical, "Chyba"}));
}

TEST(FocusFrame, AboutThePartInsideOrAStripAlongTheEdgeItLiesBeyond) {
    const struct {
        int x, y, w, h;
        FocusFrame frame;
    } cases[] = {
        {10, 20, 30, 40, {10, 20, 30, 40}},   // inside
        {-10, 20, 30, 40, {0, 20, 20, 40}},   // partly beyond the left edge
        {-100, 20, 30, 40, {0, 20, 4, 40}},   // wholly beyond it: a strip along it
        {190, 90, 30, 40, {190, 90, 10, 10}}, // beyond the lower right corner, partly
        {500, 500, 30, 40, {196, 96, 4, 4}},  // wholly beyond it
        {10, 20, 0, 0, {10, 20, 4, 4}},       // nothing to show: still seen
    };
    // The client area is 200 by 100. A box of width 30 at -10 keeps the 20 units inside it, and
    // one wholly past the lower right corner becomes a strip at 200 - 4 = 196 and 100 - 4 = 96.
    for (const auto& c : cases)
        EXPECT_EQ(focusFrameFor(c.x, c.y, c.w, c.h, 200, 100), c.frame) << c.x << "," << c.y;
    // Here 2 - 4 would put the frame at -2; it is expected at 0 and keeps its smallest size of 4,
    // although the area is smaller.
    EXPECT_EQ(focusFrameFor(5, 5, 10, 10, 2, 2), (FocusFrame{0, 0, 4, 4})); // a tiny client area
}

// Every backend names a control for assistive technology by this one rule.
class NamedForm final : public Form {
public:
    explicit NamedForm(Environment& env) : Form(env, {.clientWidth = 6000, .clientHeight = 4500}) {}
    // Made before the label that refers to it by name, so the link cannot depend on the label
    // coming first.
    TextBox tbJmeno{*this, "tbJmeno", {.caption = "Eva"}};
    Label lbJmeno{*this, "lbJmeno", {.caption = "Jméno:", .labelFor = "tbJmeno"}};
    TextBox tbJine{*this, "tbJine", {.caption = "x"}};
    Image imAuto{*this, "imAuto", {.picture = kDot, .accessibleName = "modré auto"}};
    // It has neither an accessible name nor a caption, which leaves its code name.
    Image imBez{*this, "imBez", {.picture = kDot}};
    ControlArray<Image> imCihla{*this, "imCihla", {.picture = kDot, .accessibleName = "cihla"}};
    Line lnRule{*this, "lnRule", {.x2 = 600}};
    CommandButton cbGo{*this, "cbGo", {.caption = "Vložit"}};
    Frame fmCas{*this, "fmCas", {.caption = "Čas"}};
    OptionButton obDen{fmCas, "obDen", {.caption = "Den"}};
};

TEST(SpokenName, FromTheLayoutElseTheCaptionElseTheCodeNameAndNeverATextBoxsValue) {
    Driver d{"jmena"};
    NamedForm f{d.env()};
    d.start(f);
    // Index 12 without 1 to 11 shows that the spoken number is the element's index, not its
    // position among the loaded ones.
    f.imCihla.load(12);
    const struct {
        const Control* control;
        const char* spoken;
    } cases[] = {
        {&f.tbJmeno, "Jméno:"},
        {&f.lbJmeno, "Jméno:"},
        {&f.tbJine, ""},
        {&f.imAuto, "modré auto"},
        {&f.imBez, "imBez"},
        {&f.imCihla[0], "cihla 0"},
        {&f.imCihla[12], "cihla 12"},
        {&f.lnRule, "lnRule"},
        {&f.cbGo, "Vložit"},
        {&f.fmCas, "Čas"},
        {&f.obDen, "Den"},
    };
    // The cases include a text box without a label: its caption, "x", is its value, so it is
    // expected to speak an empty name. A failure prints the control's code name.
    for (const auto& c : cases)
        EXPECT_EQ(c.control->spokenName(), c.spoken) << c.control->name();
    EXPECT_EQ(f.tbJmeno.labelledBy(), &f.lbJmeno);
    EXPECT_EQ(f.tbJine.labelledBy(), nullptr);
    EXPECT_EQ(f.lbJmeno.labelledBy(), nullptr); // only a text box is named by a label
    f.lbJmeno.Caption = "Příjmení:";
    // The name follows the label's present caption, so it must not be stored when the controls are
    // made.
    EXPECT_EQ(f.tbJmeno.spokenName(), "Příjmení:");
}

} // namespace
} // namespace rt
