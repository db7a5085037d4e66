// State reached from outside the form: an option checked or a box's text changed by any
// means (the mouse, the keyboard, assistive technology, the widget's own API) changes the
// form as the user's click or typing does, and Qt's focus stays where the form's is.
#include "qt/form_window.h"
#include "testing/driver.h"
#include "testing/qt_app.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace rt::qt {
namespace {

// Shows a form with two option containers, a text box, a button and a picture in an active window,
// then drives it through its Qt widgets or its own properties. The tests compare the form's values
// with the state of the widgets that stand for them, so both directions of the link are checked.
// The case tables send one change along several routes and reset the form through its own
// properties before each. Focus checks depend on the window being active, which SetUp waits for
// before a test body runs.
const char* const kDot[] = {"4 4 1 1", "r c #FF0000", "rrrr", "rrrr", "rrrr", "rrrr"};

class ChoiceForm final : public Form {
public:
    explicit ChoiceForm(Environment& env)
        : Form(env, {.caption = "Volba", .clientWidth = 4500, .clientHeight = 3000}) {}
    CommandButton cbGo{
        *this, "cbGo", {.left = 3000, .top = 150, .width = 1200, .height = 450, .caption = "Jdi"}};
    TextBox tbName{*this, "tbName", {.left = 3000, .top = 900, .width = 1200, .height = 375}};
    Frame fmCas{
        *this, "fmCas", {.left = 150, .top = 150, .width = 2100, .height = 1200, .caption = "Čas"}};
    OptionButton obDen{
        fmCas,
        "obDen",
        {.left = 120, .top = 300, .width = 1800, .height = 300, .caption = "Den", .value = true}};
    OptionButton obNoc{
        fmCas, "obNoc", {.left = 120, .top = 750, .width = 1800, .height = 300, .caption = "Noc"}};
    // A second container: the form itself.
    OptionButton obA{
        *this,
        "obA",
        {.left = 150, .top = 1800, .width = 1200, .height = 300, .caption = "A", .value = true}};
    OptionButton obB{
        *this, "obB", {.left = 150, .top = 2250, .width = 1200, .height = 300, .caption = "B"}};
    Image imDot{*this, "imDot", {.left = 2700, .top = 2400, .picture = kDot}};
};

// A base class, so its constructor runs before the fixture's members are built: FormWindow is a
// widget, and Qt needs the application object to exist before any widget does.
struct WithApplication {
    WithApplication() { rt::testing::testApplication(); }
};

struct OutsideStateTest : ::testing::Test, WithApplication {
    rt::testing::Driver d{"volba"};
    ChoiceForm f{d.env()};
    // Members are built in this order and destroyed in reverse, so the window goes before the form
    // it shows, and the form before the driver whose environment it was given.
    FormWindow w{f};
    int nocClicks = 0;

    void SetUp() override {
        f.obNoc.Click = [this] { ++nocClicks; };
        d.start(f);
        w.show();
        QApplication::setActiveWindow(&w);
        // Qt reports a focus widget only while one of its windows is active. If activation fails,
        // the fatal assertion keeps the test body from running, instead of letting the focus
        // checks fail for the wrong reason.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    QRadioButton* radio(const Control& c) { return qobject_cast<QRadioButton*>(w.widgetFor(c)); }
    QLineEdit* edit() { return qobject_cast<QLineEdit*>(w.widgetFor(f.tbName)); }
    QAccessibleInterface* accessible(QWidget* widget) {
        return QAccessible::queryAccessibleInterface(widget);
    }
    // Form and widgets agree: the form's values, the checked widgets, one per container.
    void expectChosen(bool noc, bool b) {
        // Each flag settles a pair: noc picks obNoc over obDen in the frame, b picks obB over obA
        // on the form. expectChosen(true, false) therefore means obNoc and obA. A container with
        // none chosen can't be expressed this way, so such a state has to be checked widget by
        // widget.
        EXPECT_EQ(f.obNoc.Value.get(), noc);
        EXPECT_EQ(f.obDen.Value.get(), !noc);
        EXPECT_EQ(radio(f.obNoc)->isChecked(), noc);
        EXPECT_EQ(radio(f.obDen)->isChecked(), !noc);
        EXPECT_EQ(f.obB.Value.get(), b);
        EXPECT_EQ(f.obA.Value.get(), !b);
        EXPECT_EQ(radio(f.obB)->isChecked(), b);
        EXPECT_EQ(radio(f.obA)->isChecked(), !b);
    }
};

TEST_F(OutsideStateTest, OptionsReportAsRadioButtons) {
    for (const Control* c : {(Control*)&f.obDen, (Control*)&f.obNoc, (Control*)&f.obA})
        EXPECT_EQ(accessible(w.widgetFor(*c))->role(), QAccessible::RadioButton) << c->name();
}

TEST_F(OutsideStateTest, AnOptionChosenByAnyMeansIsChosenOnTheForm) {
    struct Case {
        const char* means;
        std::function<void(OutsideStateTest&)> choose;
    } cases[] = {
        {"mouse",
         [](OutsideStateTest& t) { QTest::mouseClick(t.radio(t.f.obNoc), Qt::LeftButton); }},
        {"arrow key",
         [](OutsideStateTest& t) {
             // Down is sent to the first option in the frame, so the next one, obNoc, must become
             // chosen by the key alone.
             t.radio(t.f.obDen)->setFocus();
             QTest::keyClick(t.radio(t.f.obDen), Qt::Key_Down);
         }},
        {"assistive technology",
         [](OutsideStateTest& t) {
             QAccessibleActionInterface* a = t.accessible(t.radio(t.f.obNoc))->actionInterface();
             // A failed assertion leaves only this lambda. The loop still goes on to its own
             // checks, which then fail under the same trace.
             ASSERT_TRUE(a);
             ASSERT_TRUE(a->actionNames().contains(QAccessibleActionInterface::toggleAction()));
             a->doAction(QAccessibleActionInterface::toggleAction());
         }},
        {"setChecked", [](OutsideStateTest& t) { t.radio(t.f.obNoc)->setChecked(true); }},
        {"toggle", [](OutsideStateTest& t) { t.radio(t.f.obNoc)->toggle(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.means);
        // Choosing obDen clears obNoc, its neighbour in the frame, so every route starts from the
        // same state. The counter is zeroed afterwards so that nothing the reset does is counted.
        f.obDen.Value = true;
        nocClicks = 0;
        expectChosen(false, false);
        c.choose(*this);
        expectChosen(true, false); // the other container keeps its choice
        // Exactly one: a route that told the form twice about the same choice would fail here, as
        // would one that changed the value without raising Click.
        EXPECT_EQ(nocClicks, 1);
    }
    // The arrow keys go no further than the last option, and back up again.
    QTest::keyClick(radio(f.obNoc), Qt::Key_Down);
    // obNoc stays chosen: Down neither wraps round to obDen nor crosses into the form's own
    // container, where it would disturb obA.
    expectChosen(true, false);
    QTest::keyClick(radio(f.obNoc), Qt::Key_Up);
    expectChosen(false, false);
}

TEST_F(OutsideStateTest, AnOptionTheFormRefusesOrClearsShowsTheFormsValue) {
    f.obNoc.Enabled = false;
    // Qt's setChecked works on a disabled button too, so the widget has to be set back to the
    // form's value, not merely ignored.
    radio(f.obNoc)->setChecked(true); // a disabled option takes no choice
    expectChosen(false, false);
    EXPECT_EQ(nocClicks, 0);
    // Qt's exclusive button groups refuse to uncheck their checked button, so this case would fail
    // if the widgets were left to that rule alone.
    f.obDen.Value = false; // the form may leave a container with none chosen
    EXPECT_FALSE(radio(f.obDen)->isChecked());
    EXPECT_FALSE(radio(f.obNoc)->isChecked());
}

TEST_F(OutsideStateTest, TheFormsTextFollowsEveryChangeOfABoxsText) {
    struct Case {
        const char* means;
        std::function<void(OutsideStateTest&)> change;
        const char* expected;
    } cases[] = {
        {"typing",
         [](OutsideStateTest& t) {
             t.edit()->setFocus();
             QTest::keyClicks(t.edit(), "Eva");
         },
         "Eva"},
        {"accessible value",
         [](OutsideStateTest& t) { t.accessible(t.edit())->setText(QAccessible::Value, "3"); },
         "3"},
        {"accessible editable text",
         [](OutsideStateTest& t) {
             QAccessibleEditableTextInterface* e = t.accessible(t.edit())->editableTextInterface();
             ASSERT_TRUE(e);
             // Offset 0 puts the text in front of what is there. The box was emptied first, so the
             // inserted text is the whole result.
             e->insertText(0, QString::fromUtf8("Petr Novák"));
         },
         "Petr Novák"},
        {"setText", [](OutsideStateTest& t) { t.edit()->setText("73"); }, "73"},
        {"insert", [](OutsideStateTest& t) { t.edit()->insert("12"); }, "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.means);
        // Emptied from the form's side, which also checks that direction: the widget must be empty
        // before the route is tried. Without the reset, insert would add "12" to the "73" left by
        // the case before.
        f.tbName.Text = "";
        EXPECT_EQ(edit()->text(), "");
        c.change(*this);
        EXPECT_EQ(f.tbName.Text.get(), c.expected);
        EXPECT_EQ(edit()->text().toStdString(), c.expected);
    }
    // A box that takes no input now keeps the form's text.
    f.tbName.Text = "stále";
    f.tbName.Enabled = false;
    // A disabled QLineEdit still accepts setText from code, so the widget's text must be put back
    // as well as kept from the form.
    edit()->setText("jinak");
    EXPECT_EQ(f.tbName.Text.get(), "stále");
    EXPECT_EQ(edit()->text(), QString::fromUtf8("stále"));
}

TEST_F(OutsideStateTest, AClickLeavesQtsFocusWhereTheFormsIs) {
    int goClicks = 0;
    f.cbGo.Click = [&] { ++goClicks; };
    QWidget* go = w.widgetFor(f.cbGo);
    // The checks below need the button to hold the focus from the start. A fatal assertion stops
    // the test here if it doesn't.
    ASSERT_EQ(QApplication::focusWidget(), go);
    // At 15 layout units to a pixel this point is 2250 by 2850, below the frame and the options
    // and left of the picture, so no control is hit.
    QTest::mouseClick(&w, Qt::LeftButton, {}, QPoint(150, 190)); // the bare surface
    EXPECT_EQ(QApplication::focusWidget(), go);
    EXPECT_EQ(f.focused(), &f.cbGo);
    // The key goes to whatever Qt has focused, so the click count proves that the button is still
    // usable from the keyboard, not just named as focused.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(goClicks, 1);

    QTest::mouseClick(edit(), Qt::LeftButton);
    EXPECT_EQ(f.focused(), &f.tbName);
    const QRect dot = w.pixelRect(f.imDot.bounds());
    // The click is sent to the window itself, at the picture's centre in window pixels. Focus must
    // remain in the text box, and the digit typed next must arrive there.
    QTest::mouseClick(&w, Qt::LeftButton, {}, dot.center()); // a picture
    EXPECT_EQ(QApplication::focusWidget(), edit());
    QTest::keyClicks(QApplication::focusWidget(), "5");
    EXPECT_EQ(f.tbName.Text.get(), "5");
}

} // namespace
} // namespace rt::qt
