// Assistive technology's view of a form on the offscreen platform: every control with its
// role, name, visibility and actions, following what the handlers change.
#include "qt/form_window.h"
#include "testing/driver.h"
#include "testing/qt_app.h"

#include <QAccessible>
#include <QTest>
#include <gtest/gtest.h>

namespace rt::qt {
namespace {

// An XPM picture in source form: the first string gives 2 pixels wide, 1 high, 1 colour and 1
// character per pixel, the second maps r to red, and the last is the single row.
const char* const kDot[] = {"2 1 1 1", "r c #FF0000", "rr"};

// A flat form with no frames, so its four controls are direct children of the window in the
// accessible tree. Layout units are 15 to the pixel.
class SpokenForm final : public Form {
public:
    explicit SpokenForm(Environment& env)
        : Form(env, {.caption = "Mluvící", .clientWidth = 3000, .clientHeight = 1500}) {}
    Label lbInfo{
        *this, "lbInfo", {.left = 0, .top = 0, .width = 1500, .height = 300, .caption = "nikdo"}};
    Line lnRule{*this, "lnRule", {.x1 = 0, .y1 = 600, .x2 = 3000, .y2 = 600}};
    // The array starts with element 0 alone, so it adds one child to the tree until a test loads
    // more.
    ControlArray<Image> imBrick{*this, "imBrick", {.left = 150, .top = 900, .picture = kDot}};
    CommandButton cbGo{
        *this, "cbGo", {.left = 1500, .top = 0, .width = 1200, .height = 450, .caption = "Vložit"}};
};

// A base class and not a member: bases are constructed before members, so the application exists
// by the time the fixture builds its FormWindow, as QWidget demands.
struct WithApplication {
    WithApplication() { rt::testing::testApplication(); }
};

// The members are built in order, each from the one before: the driver's environment, the form in
// it, the window on the form. They are destroyed in reverse, so the window never outlives the form
// it holds by reference.
struct AccessibilityTest : ::testing::Test, WithApplication {
    rt::testing::Driver d{"mluv"};
    SpokenForm f{d.env()};
    FormWindow w{f};
    int clicks = 0;
    std::vector<Integer> bricks;

    void SetUp() override {
        // The handlers are set before the form starts. The image having a Click handler matters to
        // the tests below, which expect the role of a button and a press action for it; the images
        // of NamedForm have no handler and are expected as graphics.
        f.cbGo.Click = [this] { ++clicks; };
        f.imBrick.Click = [this](Integer i) { bricks.push_back(i); };
        d.start(f);
        w.show();
    }
    // Qt owns the interface and keeps it for the widget, so the tests neither delete it nor need
    // to keep it themselves.
    QAccessibleInterface* root() { return QAccessible::queryAccessibleInterface(&w); }
    // Searches the window's direct children only, which is enough for a form without containers.
    // The name is read at each call, so nullptr also serves as proof that an old name is gone.
    QAccessibleInterface* named(const QString& name) {
        QAccessibleInterface* r = root();
        for (int i = 0; i < r->childCount(); ++i)
            if (QAccessibleInterface* c = r->child(i); c && c->text(QAccessible::Name) == name)
                return c;
        return nullptr;
    }
};

TEST_F(AccessibilityTest, EveryControlHasItsRoleAndName) {
    QAccessibleInterface* r = root();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->role(), QAccessible::Window);
    EXPECT_EQ(r->text(QAccessible::Name), QString("Mluvící"));
    // lbInfo, lnRule, element 0 of imBrick and cbGo.
    EXPECT_EQ(r->childCount(), 4);

    // A control with a caption is named by it; the line and the image have neither a caption nor
    // an accessible name, so the name of the control itself is expected.
    struct Case {
        const char* name;
        QAccessible::Role role;
    } cases[] = {{"nikdo", QAccessible::StaticText},
                 {"lnRule", QAccessible::Separator},
                 {"imBrick", QAccessible::Button},
                 {"Vložit", QAccessible::Button}};
    for (const Case& c : cases) {
        QAccessibleInterface* i = named(QString::fromUtf8(c.name));
        // An assertion that ends the test, since the lines after it dereference the interface.
        ASSERT_TRUE(i) << c.name;
        EXPECT_EQ(i->role(), c.role) << c.name;
        EXPECT_EQ(i->parent(), r) << c.name;
        EXPECT_FALSE(i->state().invisible) << c.name;
    }
}

TEST_F(AccessibilityTest, TheTreeFollowsWhatHandlersChange) {
    // No event loop runs between a change and its check: the tree has to answer from the form's
    // present state.
    f.lbInfo.Caption = "Eva - 42";
    EXPECT_TRUE(named("Eva - 42"));
    EXPECT_FALSE(named("nikdo"));
    f.lnRule.Visible = false;
    // Hidden, the line keeps its place in the tree and is marked invisible; only unloading an
    // element takes a child away.
    EXPECT_TRUE(named("lnRule")->state().invisible);
    f.imBrick.load(1);
    EXPECT_EQ(root()->childCount(), 5);
    f.imBrick.unload(1);
    EXPECT_EQ(root()->childCount(), 4);
}

TEST_F(AccessibilityTest, ButtonsAndClickableImagesCanBePressed) {
    QAccessibleInterface* brick = named("imBrick");
    ASSERT_TRUE(brick->actionInterface());
    // Compares the whole list, so an extra action on the image would fail as well.
    EXPECT_EQ(brick->actionInterface()->actionNames(),
              QStringList{QAccessibleActionInterface::pressAction()});
    brick->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The handler has run by the time doAction returns, and it got index 0, the element the layout
    // made.
    EXPECT_EQ(bricks, std::vector<Integer>{0});

    QAccessibleInterface* go = named("Vložit");
    ASSERT_TRUE(go->actionInterface());
    go->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Qt animates a pressed button before it clicks: wait for that, not for a time (the
    // ceiling is for a loaded machine; the wait ends at the click).
    EXPECT_TRUE(QTest::qWaitFor([this] { return clicks == 1; }, 30000));

    EXPECT_FALSE(named("nikdo")->actionInterface()); // a label does nothing
}

// Names a listener understands, from the layout: a text box by the label laid out for it,
// a picture by what it shows, a brick by its number; options as radio buttons; a level
// line with a place.
class NamedForm final : public Form {
public:
    explicit NamedForm(Environment& env)
        : Form(env, {.caption = "Jmenovaný", .clientWidth = 3000, .clientHeight = 3000}) {}
    // The label is built before its text box, so labelFor gives the box by its control name and
    // not by reference.
    Label lbJmeno{*this,
                  "lbJmeno",
                  {.left = 0,
                   .top = 0,
                   .width = 1000,
                   .height = 300,
                   .caption = "Jméno:",
                   .labelFor = "tbJmeno"}};
    TextBox tbJmeno{*this, "tbJmeno", {.left = 1200, .top = 0, .width = 1500, .height = 300}};
    TextBox tbJine{*this, "tbJine", {.left = 1200, .top = 450, .width = 1500, .height = 300}};
    PictureBox pbAuto{
        *this,
        "pbAuto",
        {.left = 0, .top = 450, .autoSize = true, .picture = kDot, .accessibleName = "modré auto"}};
    // Elements share one accessible name and are told apart by their index, as in "cihla 0".
    ControlArray<Image> imCihla{
        *this, "imCihla", {.left = 0, .top = 750, .picture = kDot, .accessibleName = "cihla"}};
    Line Line1{*this, "Line1", {.x1 = 120, .y1 = 1200, .x2 = 2880, .y2 = 1200}};
    // The options are built with the frame as their container, which puts them one level deeper in
    // the tree and makes them exclusive of each other.
    Frame fmCas{
        *this, "fmCas", {.left = 0, .top = 1500, .width = 2000, .height = 1200, .caption = "Čas"}};
    OptionButton obDen{
        fmCas,
        "obDen",
        {.left = 120, .top = 300, .width = 1500, .height = 300, .caption = "Den", .value = true}};
    OptionButton obNoc{
        fmCas, "obNoc", {.left = 120, .top = 700, .width = 1500, .height = 300, .caption = "Noc"}};
};

struct NamingTest : ::testing::Test, WithApplication {
    rt::testing::Driver d{"jmena"};
    NamedForm f{d.env()};
    FormWindow w{f};

    void SetUp() override {
        d.start(f);
        w.show();
    }
    // The first interface in the window's tree, at any depth, with this role and name.
    QAccessibleInterface* find(QAccessible::Role role, const QString& name,
                               QAccessibleInterface* in = nullptr) {
        // The search starts below the window, whose own interface is never compared.
        if (!in)
            in = QAccessible::queryAccessibleInterface(&w);
        // Depth first: a child is tested before its descendants, and its whole subtree before the
        // next sibling. A missing child is skipped and does not end the search.
        for (int i = 0; i < in->childCount(); ++i) {
            QAccessibleInterface* c = in->child(i);
            if (!c)
                continue;
            if (c->role() == role && c->text(QAccessible::Name) == name)
                return c;
            if (QAccessibleInterface* deeper = find(role, name, c))
                return deeper;
        }
        return nullptr;
    }
};

TEST_F(NamingTest, TextBoxesPicturesAndBricksAreNamedFromTheLayout) {
    QAccessibleInterface* box = find(QAccessible::EditableText, "Jméno:");
    ASSERT_TRUE(box);
    // The interface belongs to the native widget itself, not to a second object made for the
    // control.
    EXPECT_EQ(box->object(), w.widgetFor(f.tbJmeno));
    f.lbJmeno.Caption = "Příjmení:"; // the name follows its label
    EXPECT_EQ(box->text(QAccessible::Name), QString("Příjmení:"));
    d.type(f.tbJmeno, "Eva"); // what is typed is the value, never the name
    EXPECT_EQ(box->text(QAccessible::Name), QString("Příjmení:"));
    EXPECT_EQ(box->text(QAccessible::Value), QString("Eva"));
    EXPECT_TRUE(find(QAccessible::EditableText, "")); // tbJine: no label laid out for it

    EXPECT_TRUE(find(QAccessible::Graphic, "modré auto"));
    EXPECT_TRUE(find(QAccessible::Graphic, "cihla 0"));
    // The index need not follow on from 0: the name carries 12, the element's index, not its
    // position as the second one loaded.
    f.imCihla.load(12);
    EXPECT_TRUE(find(QAccessible::Graphic, "cihla 12"));
    f.imCihla.unload(12);
    EXPECT_FALSE(find(QAccessible::Graphic, "cihla 12"));
}

TEST_F(NamingTest, OptionsAreRadioButtonsThatSayWhichIsChosen) {
    QAccessibleInterface* den = find(QAccessible::RadioButton, "Den");
    QAccessibleInterface* noc = find(QAccessible::RadioButton, "Noc");
    ASSERT_TRUE(den);
    ASSERT_TRUE(noc);
    EXPECT_TRUE(den->state().checked);
    EXPECT_FALSE(noc->state().checked);
    // Choosing one option clears the other, and the interfaces fetched earlier must report both
    // changes.
    d.select(f.obNoc);
    EXPECT_FALSE(den->state().checked);
    EXPECT_TRUE(noc->state().checked);
}

TEST_F(NamingTest, AControlBeyondTheWindowsEdgeIsOffscreen) {
    QAccessibleInterface* car = find(QAccessible::Graphic, "modré auto");
    ASSERT_TRUE(car);
    EXPECT_FALSE(car->state().offscreen);
    // The layout gives no width, as autoSize settles it, so the place is reckoned from Width. The
    // right edge comes to -15, one pixel outside the window.
    f.pbAuto.Left = -f.pbAuto.Width - 15; // wholly left of the window
    EXPECT_TRUE(car->state().offscreen);
    EXPECT_FALSE(car->state().invisible); // still shown on the form
    f.pbAuto.Left = -f.pbAuto.Width + 15; // one pixel in
    EXPECT_FALSE(car->state().offscreen);
    // The client area is 3000 / 15 = 200 pixels wide, columns 0 to 199, so this puts the box's
    // first column at 200.
    f.pbAuto.Left = 3000; // at the right edge, wholly beyond it
    EXPECT_TRUE(car->state().offscreen);
}

TEST_F(NamingTest, ALevelLineHasAPlace) {
    QAccessibleInterface* line = find(QAccessible::Separator, "Line1");
    ASSERT_TRUE(line);
    const QRect r = line->rect();
    EXPECT_TRUE(r.isValid());
    // Accessible rectangles are in screen coordinates, hence the mapping. 120 / 15 = 8 and 1200 /
    // 15 = 80; the width is 2880 / 15 - 8 = 184, and a level line still gets a height of 1,
    // without which the rectangle would not be valid.
    EXPECT_EQ(r.topLeft(), w.mapToGlobal(QPoint(8, 80)));
    EXPECT_EQ(r.size(), QSize(184, 1));
}

// Without the fixture, as the test must destroy the window and the form itself.
TEST(AccessibilityLifetime, AWindowsInterfacesGoWithIt) {
    rt::testing::testApplication();
    rt::testing::Driver d{"mluv"};
    // Repeated because a new window may get the address of a destroyed one, where an interface
    // left behind would be found in its place.
    for (int round = 0; round < 3; ++round) {
        auto form = std::make_unique<SpokenForm>(d.env());
        auto window = std::make_unique<FormWindow>(*form);
        QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window.get());
        // Neither started nor shown: the tree is complete once the window is constructed.
        ASSERT_EQ(root->childCount(), 4);
        // lbInfo is declared first yet stands at index 1, so the tree does not follow the order of
        // declaration.
        QAccessibleInterface* label = root->child(1);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(QAccessible::Name), QString("nikdo"));
        // A drawn control has no widget of its own and must answer with the handle of its window.
        // Before the window is shown that handle may still be null, on both sides.
        EXPECT_EQ(label->window(), window->windowHandle());
        // The window holds a reference to the form, which would dangle if the form went first.
        window.reset(); // the window first, the form after it, as a program ends
        form.reset();
    }
}

} // namespace
} // namespace rt::qt
