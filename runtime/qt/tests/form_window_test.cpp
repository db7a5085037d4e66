// The Qt layer on the offscreen platform: drawn controls in z-order, native widgets where
// the layout puts them, real mouse events routed through the form, extreme geometry clamped.
#include "library/fonts.h"
#include "qt/form_window.h"
#include "qt/qt_runtime.h"
#include "testing/driver.h"
#include "testing/qt_app.h"
#include "testing/screen_check.h"

#include <QFontInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <limits>

namespace rt::qt {
namespace {

// XPM pictures 4 pixels wide and 2 high in one colour, so a single pixel tells which image was
// painted there.
const char* const kRed[] = {"4 2 1 1", "r c #FF0000", "rrrr", "rrrr"};
const char* const kBlue[] = {"4 2 1 1", "b c #0000FF", "bbbb", "bbbb"};

// The tests below check pixels worked out from this layout at 15 units to the pixel, which makes
// the client area 200 by 100. Moving a control, or declaring one elsewhere in the order, changes
// the expected places, z-order and tab order.
class PaintForm final : public Form {
public:
    explicit PaintForm(Environment& env)
        : Form(env, {.caption = "Malba",
                     .clientWidth = 3000,
                     .clientHeight = 1500,
                     .backColor = kWhite}) {}
    // Covers columns 10 to 13 and rows 10 to 11; imBlue covers columns 12 to 15 of the same rows,
    // so the two overlap in columns 12 and 13.
    Image imRed{*this, "imRed", {.left = 150, .top = 150, .picture = kRed}};
    Image imBlue{*this, "imBlue", {.left = 180, .top = 150, .picture = kBlue}}; // above imRed
    Line lnRule{*this, "lnRule", {.x1 = 0, .y1 = 1200, .x2 = 3000, .y2 = 1200}};
    CommandButton cbGo{
        *this, "cbGo", {.left = 1500, .top = 150, .width = 1200, .height = 450, .caption = "Jdi"}};
    TextBox tbText{*this, "tbText", {.left = 1500, .top = 750, .width = 1200, .height = 375}};
    Frame fm{*this, "fm", {.left = 0, .top = 450, .width = 1200, .height = 700, .caption = "F"}};
    OptionButton obA{
        fm,
        "obA",
        {.left = 75, .top = 250, .width = 1000, .height = 300, .caption = "A", .value = true}};
    OptionButton obB{
        fm, "obB", {.left = 75, .top = 500, .width = 1000, .height = 150, .caption = "B"}};
    // Takes the focus but has no native widget. It covers columns 180 to 189 and rows 80 to 89,
    // with no border that could be mistaken for a focus frame.
    PictureBox pbFocus{*this,
                       "pbFocus",
                       {.left = 2700, .top = 1200, .width = 150, .height = 150, .borderStyle = 0}};
    // Element 0 stays hidden, so the array adds nothing to the picture until a test loads an
    // element and shows it.
    ControlArray<Image> imMany{
        *this, "imMany", {.left = 0, .top = 0, .visible = false, .picture = kRed}};
};

// As a base class it is constructed before the fixture's members, so the application exists before
// the first widget.
struct WithApplication {
    WithApplication() { rt::testing::testApplication(); }
};

// Built in the order driver, form, window and destroyed in reverse, because the window refers to
// the form and the form to the driver's environment. Handlers can still be set in a test, before
// it starts the form.
struct FormWindowTest : ::testing::Test, WithApplication {
    rt::testing::Driver d{"malba"};
    PaintForm f{d.env()};
    FormWindow w{f};
    // Starts the form and shows its window as the active one, where the keyboard goes.
    bool showActive() {
        // Returns false if the window does not become active in time. Callers assert on it, since
        // QApplication::focusWidget() and the focus frame mean nothing in an inactive window.
        d.start(f);
        w.show();
        QApplication::setActiveWindow(&w);
        return QTest::qWaitForWindowActive(&w);
    }
    // Delivers pending events, then has the widget render itself anew. The result shows the form's
    // state, not what the screen still holds, so pixels left behind on the screen need a check of
    // their own.
    QImage shot() {
        QCoreApplication::processEvents();
        return w.grab().toImage();
    }
};

// Drops the alpha byte, so that colours compare as plain 0xRRGGBB.
QRgb at(const QImage& img, int x, int y) {
    return img.pixel(x, y) & 0xFFFFFF;
}

TEST_F(FormWindowTest, DrawsPicturesInZOrderAndNativeWidgetsWhereLaidOut) {
    d.start(f);
    w.show();
    const QImage img = shot();
    EXPECT_EQ(img.size(), QSize(200, 100));
    EXPECT_EQ(at(img, 10, 10), 0xFF0000u);
    // Column 12 lies in both pictures, so its colour shows which one was painted last.
    EXPECT_EQ(at(img, 12, 10), 0x0000FFu); // imBlue, later, lies above imRed
    EXPECT_EQ(at(img, 50, 2), 0xFFFFFFu);
    // y1 = 1200 is row 80, and the column is clear of the frame and the picture box.
    EXPECT_EQ(at(img, 150, 80), 0x000000u); // the line
    auto* button = qobject_cast<QPushButton*>(w.widgetFor(f.cbGo));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->geometry(), QRect(100, 10, 80, 30));
    EXPECT_EQ(button->text(), "Jdi");
    auto* option = qobject_cast<QRadioButton*>(w.widgetFor(f.obA));
    ASSERT_TRUE(option);
    // Relative to the frame, and rounded to whole pixels: 75 / 15 = 5, 250 / 15 = 16.67 gives 17,
    // 1000 / 15 = 66.67 gives 67, 300 / 15 = 20.
    EXPECT_EQ(option->geometry(), QRect(5, 17, 67, 20)); // inside its frame
    EXPECT_TRUE(option->isChecked());
}

TEST_F(FormWindowTest, NativeWidgetsFollowTheFormAndTheUser) {
    int clicks = 0;
    // The handler changes the caption of the very button whose click is being handled, so the
    // widget is updated from within its own signal.
    f.cbGo.Click = [&] {
        ++clicks;
        f.cbGo.Caption = "Znovu";
    };
    d.start(f);
    w.show();
    auto* button = qobject_cast<QPushButton*>(w.widgetFor(f.cbGo));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->text(), "Znovu");
    auto* edit = qobject_cast<QLineEdit*>(w.widgetFor(f.tbText));
    edit->setFocus();
    // Typing goes from the widget to the form; the assignment below goes the other way, and the
    // empty text must reach the widget too.
    QTest::keyClicks(edit, "12,5");
    EXPECT_EQ(f.tbText.Text.get(), "12,5");
    f.tbText.Text = "";
    EXPECT_EQ(edit->text(), "");
    f.fm.Visible = false;
    // The option's own Visible is untouched: it is hidden because its widget is a child of the
    // frame's. isVisibleTo looks at the ancestors up to the window, whether or not the window
    // itself is on the screen.
    EXPECT_FALSE(w.widgetFor(f.obA)->isVisibleTo(&w));
}

// A program's window makes its native widgets as it is first exposed, not before its map:
// they show what the form did to them before, in its tab order and with its focus, and the
// first paint has them, as a fresh render of the window does.
TEST(FormWindowNativesWhenExposed, AreMadeWithTheFormsStateBeforeTheFirstPaint) {
    rt::testing::testApplication();
    rt::testing::Driver d{"malba"};
    PaintForm f{d.env()};
    FormWindow w{f, FormWindow::Natives::WhenExposed};
    d.start(f);
    // These changes come while the controls have no widgets, so the form alone holds them until
    // the widgets are made.
    f.tbText.Text = "ahoj";
    f.obB.Visible = false;
    FormHost(f).setFocus(&f.tbText);
    EXPECT_EQ(w.widgetFor(f.cbGo), nullptr);
    EXPECT_EQ(w.widgetFor(f.tbText), nullptr);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Reads back what was painted on the screen, before anything else can cause a repaint; grab()
    // in the next statement renders anew. Both are converted to one format because QImage compares
    // images of different formats as unequal.
    const QImage firstPaint =
        w.screen()->grabWindow(w.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(firstPaint == w.grab().toImage().convertToFormat(QImage::Format_RGB32));

    auto* edit = qobject_cast<QLineEdit*>(w.widgetFor(f.tbText));
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->text(), "ahoj");
    EXPECT_EQ(edit->geometry(), QRect(100, 50, 80, 25));
    ASSERT_TRUE(w.widgetFor(f.obA) && w.widgetFor(f.obB));
    // Made late, an option must still be placed inside its frame and not directly on the window.
    EXPECT_EQ(w.widgetFor(f.obA)->parentWidget(), w.widgetFor(f.fm));
    EXPECT_FALSE(w.widgetFor(f.obB)->isVisibleTo(&w));
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // The focus was set on the form before the text box had a widget, and must land on that widget
    // once the window is active.
    EXPECT_EQ(QApplication::focusWidget(), edit);
    QTest::keyClick(edit, Qt::Key_Tab);
    // Widgets made late must also be in the form's tab order: obA follows tbText, and the frame
    // between them is no stop.
    EXPECT_EQ(QApplication::focusWidget(), w.widgetFor(f.obA));
    QTest::keyClick(w.widgetFor(f.obA), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), edit);
}

TEST_F(FormWindowTest, MouseOnTheSurfaceIsRoutedThroughTheForm) {
    std::vector<std::string> log;
    f.imBlue.Click = [&] { log.push_back("blue"); };
    f.MouseDown = [&](Integer b, Integer, Single x, Single y) {
        log.push_back("down " + std::to_string(b) + " " + std::to_string(int(x)) + " " +
                      std::to_string(int(y)));
    };
    d.start(f);
    w.show();
    // The point (13, 11) lies in both pictures and goes to the upper one. The form's MouseDown is
    // not raised for it, which the log shows by having nothing before "blue".
    QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(13, 11));
    // A bare spot of the form: the button is 2 and the place is in layout units, 150 * 15 = 2250
    // and 90 * 15 = 1350.
    QTest::mousePress(&w, Qt::RightButton, {}, QPoint(150, 90));
    QTest::mouseRelease(&w, Qt::RightButton, {}, QPoint(150, 90));
    EXPECT_EQ(log, (std::vector<std::string>{"blue", "down 2 2250 1350"}));
}

TEST_F(FormWindowTest, ExtremeGeometryIsClampedAndStillPaints) {
    d.start(f);
    w.show();
    // Huge values of both signs, an infinity and a NaN, none of which converts to a usable int
    // pixel. They are set on a drawn picture, a line's end and a native widget's width.
    for (Single v : {1e9f, -1e9f, 3.4e38f, -std::numeric_limits<Single>::infinity(),
                     std::numeric_limits<Single>::quiet_NaN()}) {
        f.imRed.Left = v;
        f.imRed.Top = v;
        f.lnRule.X2 = v;
        f.cbGo.Width = v;
        const QImage img = shot();
        // imBlue was not touched and lies above imRed, so its pixel must survive wherever imRed
        // and the line end up.
        EXPECT_EQ(at(img, 12, 10), 0x0000FFu) << v;
        const QRect r = w.pixelRect(f.imRed.bounds());
        // 1e9 units would be some 66.7 million pixels; the clamp keeps the place within
        // 16,777,216.
        EXPECT_LE(std::abs(r.x()), 1 << 24);
    }
}

TEST_F(FormWindowTest, LoadedArrayElementsAppearAndUnloadedOnesGo) {
    d.start(f);
    w.show();
    f.imMany.load(1);
    // 900 / 15 = 60 and 1350 / 15 = 90, so the picture covers columns 60 to 63 and rows 90 to 91,
    // and the pixel checked is inside it.
    f.imMany[1].Left = 900;
    f.imMany[1].Top = 1350;
    f.imMany[1].Visible = true;
    EXPECT_EQ(at(shot(), 61, 91), 0xFF0000u);
    f.imMany.unload(1);
    // The form's white background must be back where the unloaded element was.
    EXPECT_EQ(at(shot(), 61, 91), 0xFFFFFFu);
}

TEST_F(FormWindowTest, KeysMoveAlongTheTabOrderPressButtonsAndChooseOptions) {
    int clicks = 0;
    f.cbGo.Click = [&] { ++clicks; };
    ASSERT_TRUE(showActive());
    QWidget* go = w.widgetFor(f.cbGo);
    QWidget* text = w.widgetFor(f.tbText);
    QWidget* a = w.widgetFor(f.obA);
    EXPECT_EQ(QApplication::focusWidget(), go); // first in tab order
    QTest::keyClick(go, Qt::Key_Return);
    // Return and Space press the button once each, hence the two clicks.
    QTest::keyClick(go, Qt::Key_Space);
    EXPECT_EQ(clicks, 2);
    QTest::keyClick(go, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), text);
    QTest::keyClick(text, Qt::Key_Tab);
    // Tab enters the option group at obA, the one chosen in the layout.
    EXPECT_EQ(QApplication::focusWidget(), a);
    // An arrow key moves the focus within the group and chooses the option it reaches, which
    // clears the other one.
    QTest::keyClick(a, Qt::Key_Down);
    EXPECT_TRUE(f.obB.Value);
    EXPECT_FALSE(f.obA.Value);
    EXPECT_EQ(QApplication::focusWidget(), w.widgetFor(f.obB));
    QTest::keyClick(w.widgetFor(f.obB), Qt::Key_Up);
    EXPECT_TRUE(f.obA.Value);
    EXPECT_FALSE(f.obB.Value);
}

TEST_F(FormWindowTest, TabVisitsDrawnControlsThatTakeFocusWhereSpaceDoesNothing) {
    int clicks = 0;
    f.cbGo.Click = [&] { ++clicks; };
    ASSERT_TRUE(showActive());
    QWidget* b = w.widgetFor(f.obB);
    b->setFocus();
    EXPECT_EQ(f.focused(), &f.obB); // Qt's focus moves the form's
    QTest::keyClick(b, Qt::Key_Tab);
    EXPECT_EQ(f.focused(), &f.pbFocus);
    // A drawn control has no widget to focus, so the window itself takes Qt's focus while the form
    // remembers which control has it.
    EXPECT_EQ(QApplication::focusWidget(), &w);
    // Space must neither press the picture box nor reach the button, so the count stays at 0.
    QTest::keyClick(&w, Qt::Key_Space);
    EXPECT_EQ(clicks, 0);
    QTest::keyClick(&w, Qt::Key_Tab); // round to the first again
    EXPECT_EQ(f.focused(), &f.cbGo);
    EXPECT_EQ(QApplication::focusWidget(), w.widgetFor(f.cbGo));
    QTest::keyClick(w.widgetFor(f.cbGo), Qt::Key_Backtab);
    EXPECT_EQ(f.focused(), &f.pbFocus);
}

// As on a plain Qt form, a control reached by Tab shows it has the focus: the style's
// focus frame on a button, an option and a drawn picture box, which keeps it beyond the edge.
TEST_F(FormWindowTest, TabShowsWhereTheFocusWent) {
    ASSERT_TRUE(showActive());
    QWidget* go = w.widgetFor(f.cbGo);
    QWidget* text = w.widgetFor(f.tbText);
    QWidget* a = w.widgetFor(f.obA);
    // Parks the focus on the text box, so that the pictures of the button and the option are taken
    // without a focus frame.
    text->setFocus(Qt::MouseFocusReason);
    const QImage goPlain = go->grab().toImage(), aPlain = a->grab().toImage();
    QTest::keyClick(text, Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), go);
    EXPECT_TRUE(go->grab().toImage() != goPlain) << "the button looks as unfocused";
    QTest::keyClick(go, Qt::Key_Tab);
    QTest::keyClick(text, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), a);
    EXPECT_TRUE(a->grab().toImage() != aPlain) << "the option looks as unfocused";
    EXPECT_TRUE(go->grab().toImage() == goPlain) << "the frame stayed behind";

    // This is the place before the move, columns 180 to 189 and rows 80 to 89; it is kept to check
    // later that the frame has left it.
    const QRect box = w.pixelRect(f.pbFocus.bounds());
    const QImage before = shot();
    QTest::keyClick(a, Qt::Key_Down); // the arrow moves the focus too, and chooses
    QTest::keyClick(w.widgetFor(f.obB), Qt::Key_Tab);
    ASSERT_EQ(f.focused(), &f.pbFocus);
    const QImage framed = shot();
    EXPECT_TRUE(framed.copy(box) != before.copy(box)) << "no frame on the picture box";
    // shot() renders anew and would not show a frame left on the screen or never painted there, so
    // the screen is compared with the form as well.
    EXPECT_EQ(rt::testing::screenDiffersFromForm(w), "");

    // Moved past the right edge by the program, its frame stands along that edge beside it.
    f.pbFocus.Left = 4500;
    EXPECT_EQ(rt::testing::screenDiffersFromForm(w), "");
    const QImage beyond = shot();
    EXPECT_TRUE(beyond.copy(box) == before.copy(box)) << "a frame left where it was";
    // The last four columns, 196 to 199, in the box's old rows. The box ended at column 189, so a
    // change here can only come from the frame at the edge.
    const QRect edge(w.width() - 4, box.top(), 4, box.height());
    EXPECT_TRUE(beyond.copy(edge) != before.copy(edge)) << "no frame at the edge";

    // Focus gone from the window: no frame, on the screen as in a render.
    QTest::keyClick(&w, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), go);
    EXPECT_EQ(rt::testing::screenDiffersFromForm(w), "");
    EXPECT_TRUE(shot().copy(edge) == before.copy(edge)) << "a frame without the focus";
}

// The face the window draws is the runtime's for the layout's, which the browser draws too.
TEST(ToQFont, DrawsTheRuntimesFacesForTheLayoutsFont) {
    rt::testing::testApplication();
    for (const char* face : {"MS Sans Serif", "Arial", "arial"}) {
        const QFont font = toQFont({.name = face, .size = 12, .bold = true});
        EXPECT_EQ(QFontInfo(font).family().toStdString(), drawnFaces(face).front()) << face;
        EXPECT_TRUE(QFontInfo(font).bold()) << face;
        EXPECT_EQ(font.pixelSize(), 16) << face;
    }
}

TEST(LocaleFrom, TakesTheRuntimesRowsAndQtsConventionsForOtherLanguages) {
    const DateValue day = dateSerial(2027, 1, 2) + timeSerial(9, 5, 7);
    struct Case {
        QLocale locale;
        const char* tag; // the runtime's row; nullptr: Qt's conventions
        const char* shown;
    };
    const Case cases[] = {
        {QLocale(QLocale::Czech, QLocale::Czechia), "cs", nullptr},
        {QLocale(QLocale::English, QLocale::UnitedStates), "en", nullptr},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "en-GB", nullptr},
        {QLocale(QLocale::German, QLocale::Austria), "de", nullptr},
        // Not in the table: the time with seconds, no zone, and a four-digit year.
        {QLocale(QLocale::Finnish, QLocale::Finland), nullptr, "2.1.2027 9.05.07"},
    };
    for (const Case& c : cases) {
        const Locale l = localeFrom(c.locale);
        const std::string expected =
            c.tag ? dateToText(day, *Locale::forLanguage(c.tag)) : std::string(c.shown);
        EXPECT_EQ(dateToText(day, l), expected) << c.locale.name().toStdString();
        if (c.tag) {
            EXPECT_EQ(l.decimalSeparator, Locale::forLanguage(c.tag)->decimalSeparator);
        }
    }
    // The C locale's short date names its month: what Qt itself shows there.
    const Locale c = localeFrom(QLocale::c());
    EXPECT_EQ(dateToText(46378, c),
              QLocale::c().toString(QDate(2026, 12, 22), QLocale::ShortFormat).toStdString());
    EXPECT_EQ(dateToText(46378, c), "22 Dec 2026");
}

} // namespace
} // namespace rt::qt
