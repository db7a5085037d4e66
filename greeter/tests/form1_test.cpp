// Form1 through the testing driver: the layout, the missing-name message, the greeting in
// place of the inputs (and the order in which they give way to it), and the end button.
#include "form1.h"
#include "greeter_test_support.h"
#include "testing/driver.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace greeter {
namespace {

using rt::MessageBoxRequest;
using rt::MessageStyle;
using rt::testing::Driver;

class GreeterForm : public ::testing::Test {
protected:
    // Runs after the members below are built, so every test begins with the form already started.
    GreeterForm() { d.start(f); }

    // Must stay above f: members are built in the order declared, and f takes its environment from
    // d. On the way out f goes first, while that environment still exists.
    Driver d{"greeter", rt::Locale::c()};
    Form1 f{d.env()};
};

// What a screen backend is told to show differently: each change of a control's own
// Visible ("cbKonec.Visible=True"; a frame's contents, told along with it, are left out)
// and each new caption or text.
class ShowRecorder final : public rt::FormBackend {
public:
    explicit ShowRecorder(const rt::Form& form) {
        // Takes the states at the time of attaching as the baseline, so what is recorded later is
        // a change from these. controlAdded() puts nothing in the map, and a control missing from
        // it would count as hidden.
        for (const rt::Control* c : form.controls())
            visible_[c] = c->Visible;
    }
    void controlAdded(rt::Control&) override {}
    void controlRemoved(rt::Control&) override {}
    void controlChanged(rt::Control& c, rt::Aspect aspect) override {
        // The notice alone is not enough: when fmCas is hidden, obDen is told too, though its own
        // Visible stays True. Comparing with the remembered value drops such notices.
        if (aspect == rt::Aspect::Visibility && visible_[&c] != c.Visible) {
            visible_[&c] = c.Visible;
            changes.push_back(c.name() + ".Visible=" + (c.Visible ? "True" : "False"));
        } else if (aspect == rt::Aspect::Content) {
            // Recorded without comparing, so setting a caption twice with a notice for both would
            // give two entries.
            changes.push_back(c.name() + ".Content=" + c.text());
        }
    }
    void formChanged(rt::Aspect) override {}
    void focusChanged(rt::Control*) override {}
    void closeForm() override {}
    void announce(const std::string&) override {}

    std::vector<std::string> changes;

private:
    std::map<const rt::Control*, bool> visible_;
};

// Reads Font through the concrete class that kind() names. The casts are unchecked, so a case must
// name exactly the class of its kind.
rt::Font fontOf(const rt::Control& c) {
    switch (c.kind()) {
    case rt::Kind::Label:
        return static_cast<const rt::Label&>(c).Font;
    case rt::Kind::TextBox:
        return static_cast<const rt::TextBox&>(c).Font;
    case rt::Kind::CommandButton:
        return static_cast<const rt::CommandButton&>(c).Font;
    case rt::Kind::OptionButton:
        return static_cast<const rt::OptionButton&>(c).Font;
    case rt::Kind::Frame:
        return static_cast<const rt::Frame&>(c).Font;
    default:
        // A kind without a case yields the default font, which equals the layout test's plain one.
        // A control of a new kind with its own font needs a case here to be compared at all.
        return {};
    }
}

TEST_F(GreeterForm, LaidOutInTwipsAsDesigned) {
    const rt::FormLayout& l = f.layout();
    EXPECT_EQ(f.Caption.get(), "Slozity pozdrav");
    EXPECT_EQ(l.clientLeft, 60);
    EXPECT_EQ(l.clientTop, 345);
    EXPECT_EQ(l.clientWidth, 5550);
    EXPECT_EQ(l.clientHeight, 3030);
    EXPECT_EQ(l.startUpPosition, 3); // the system places the window
    EXPECT_EQ(f.scaleMode(), rt::ScaleMode::Twips);

    // Only the greeting has a font of its own.
    const rt::Font plain{};
    const rt::Font large{.name = "MS Sans Serif", .size = 24, .charset = 238};
    // Holds references, so a row reads the live control when it is checked, and the two fonts
    // above must outlive the table.
    struct Row {
        const rt::Control& control;
        const rt::Container& in;
        rt::Single left, top, width, height;
        const char* caption; // a text box's Text
        int tabIndex;
        bool visible;
        const rt::Font& font;
    };
    // Left and Top count from the container: obStudent at 240 in fmKdo, itself at 2520, stands
    // 2760 from the form's left.
    const Row rows[] = {
        {f.fmCas, f, 120, 0, 2175, 1215, "Jaky je cas?", 5, true, plain},
        {f.obDen, f.fmCas, 120, 360, 1815, 255, "Den", 6, true, plain},
        {f.obNoc, f.fmCas, 120, 720, 1935, 375, "Noc", 7, true, plain},
        {f.fmKdo, f, 2520, 0, 2295, 1215, "Kdo jsi?", 8, true, plain},
        {f.obStudent, f.fmKdo, 240, 360, 1695, 255, "Student", 9, true, plain},
        {f.obStudentka, f.fmKdo, 240, 720, 1935, 375, "Studentka", 10, true, plain},
        {f.lbJmeno, f, 120, 1440, 1095, 375, "Tvoje jmeno?", 3, true, plain},
        {f.tbJmeno, f, 1320, 1320, 2295, 375, "", 4, true, plain},
        {f.cbPozdrav, f, 1560, 2280, 2295, 495, "Pozdrav", 1, true, plain},
        {f.cbKonec, f, 1680, 2400, 2295, 495, "Konec", 2, false, plain},
        {f.lbPozdrav, f, 240, 480, 4815, 1575, "", 0, true, large},
    };
    // A set, so a control listed twice counts once and cannot make up for one left out of the
    // table.
    std::set<const rt::Control*> seen;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.control.name());
        seen.insert(&r.control);
        EXPECT_EQ(&r.control.parent(), &r.in);
        EXPECT_EQ(r.control.Left, r.left);
        EXPECT_EQ(r.control.Top, r.top);
        EXPECT_EQ(r.control.Width, r.width);
        EXPECT_EQ(r.control.Height, r.height);
        EXPECT_EQ(r.control.text(), r.caption);
        EXPECT_EQ(r.control.TabIndex, r.tabIndex);
        EXPECT_EQ(r.control.Visible, r.visible);
        EXPECT_EQ(fontOf(r.control), r.font);
    }
    EXPECT_EQ(seen.size(), f.controls().size()) << "a control the layout does not have";
    EXPECT_EQ(f.lbPozdrav.Alignment, 2); // centred
    EXPECT_EQ(f.lbJmeno.Alignment, 0);
    EXPECT_TRUE(f.obDen.Value);
    EXPECT_FALSE(f.obNoc.Value);
    EXPECT_TRUE(f.obStudent.Value);
    EXPECT_FALSE(f.obStudentka.Value);
}

TEST_F(GreeterForm, PozdravHidesTheInputsInOrderThenShowsKonecThenTheGreeting) {
    ShowRecorder recorder(f);
    d.host().setBackend(&recorder);
    ASSERT_TRUE(d.click(f.cbPozdrav)); // no name yet: only the message
    // The empty name must be caught before the first control is hidden; a check made later would
    // leave entries here.
    EXPECT_EQ(recorder.changes, std::vector<std::string>{});
    ASSERT_EQ(d.messages().size(), 1u);

    d.type(f.tbJmeno, "Eva");
    // Drops whatever the typing recorded, leaving the list to the click alone.
    recorder.changes.clear();
    ASSERT_TRUE(d.click(f.cbPozdrav));
    // The recorder ends with this body while the fixture's driver and form live on, so the host
    // must let go of it first.
    d.host().setBackend(nullptr);
    // Comparing whole lists fixes the order and also rules out extra changes. Setting the caption
    // before the hiding would put the Content entry first and fail.
    EXPECT_EQ(recorder.changes, (std::vector<std::string>{
                                    "tbJmeno.Visible=False",
                                    "fmCas.Visible=False",
                                    "fmKdo.Visible=False",
                                    "lbJmeno.Visible=False",
                                    "cbPozdrav.Visible=False",
                                    "cbKonec.Visible=True",
                                    "lbPozdrav.Content=Preji dobry den studentu jmenem Eva",
                                }));
}

TEST_F(GreeterForm, OpensAskingWithTheFocusOnPozdrav) {
    EXPECT_EQ(f.Caption.get(), "Slozity pozdrav");
    EXPECT_EQ(f.ScaleWidth(), 5550);
    EXPECT_EQ(f.ScaleHeight(), 3030);
    EXPECT_EQ(shownControls(f), kAsking);
    EXPECT_EQ(f.lbPozdrav.Caption.get(), "");
    EXPECT_TRUE(f.obDen.Value);
    EXPECT_TRUE(f.obStudent.Value);
    // cbPozdrav has TabIndex 1; the only lower one, 0, belongs to the label lbPozdrav, which takes
    // no focus.
    EXPECT_EQ(f.focused(), &f.cbPozdrav);
    // Follows TabIndex: 1, 4, 6, 7, 9, 10. Labels (0, 3) and frames (5, 8) are passed over, and so
    // is cbKonec (2) while hidden.
    EXPECT_EQ(f.tabOrder(), (std::vector<rt::Control*>{&f.cbPozdrav, &f.tbJmeno, &f.obDen, &f.obNoc,
                                                       &f.obStudent, &f.obStudentka}));
    // The greeting label lies beneath the inputs it covers, and beneath the other label.
    const rt::Control* covered[] = {&f.tbJmeno, &f.obDen, &f.obStudentka, &f.lbJmeno};
    for (const rt::Control* c : covered) {
        const rt::Rect r = c->bounds();
        // The centre has to be in form coordinates, as hitTest() takes them. For obStudentka x is
        // 2520 + 240 + 1935 / 2 = 3727.5; without the frame's 2520 it would be 1207.5, which falls
        // on obNoc.
        const double x = r.left + r.width / 2, y = r.top + r.height / 2;
        // Checked first, because a hit on the input proves nothing where the label does not reach.
        // obDen's centre is at y = 360 + 255 / 2 = 487.5, just inside the label's top at 480, so a
        // small move of either can break this.
        ASSERT_TRUE(f.lbPozdrav.bounds().contains(x, y)) << c->name();
        EXPECT_EQ(d.host().hitTest(rt::toSingle(x), rt::toSingle(y)), c) << c->name();
    }
}

TEST_F(GreeterForm, TheChoicesPickTheGreeting) {
    struct Case {
        // Pointers to members, not controls, since the form they are applied to is made anew in
        // the loop.
        rt::OptionButton Form1::*time;
        rt::OptionButton Form1::*who;
        const char* expected;
    };
    const Case cases[] = {
        {&Form1::obDen, &Form1::obStudent, "Preji dobry den studentu jmenem X"},
        {&Form1::obDen, &Form1::obStudentka, "Preji dobry den studentce jmenem X"},
        {&Form1::obNoc, &Form1::obStudent, "Preji dobrou noc studentu jmenem X"},
        {&Form1::obNoc, &Form1::obStudentka, "Preji dobrou noc studentce jmenem X"},
    };
    for (const Case& c : cases) {
        // A greeting hides the inputs for good, so one form can serve only one case; the fixture's
        // own d and f stay unused here.
        Driver dd{"greeter", rt::Locale::c()};
        Form1 g{dd.env()};
        dd.start(g);
        dd.type(g.tbJmeno, "X");
        // In the first case both options are already set, and selecting them must still succeed.
        ASSERT_TRUE(dd.select(g.*c.time));
        ASSERT_TRUE(dd.select(g.*c.who));
        ASSERT_TRUE(dd.click(g.cbPozdrav));
        EXPECT_EQ(g.lbPozdrav.Caption.get(), c.expected);
        EXPECT_TRUE(dd.messages().empty());
    }
}

TEST_F(GreeterForm, BlanksAreANameAndStayInTheGreeting) {
    for (const char* name : {"   ", "  Eva  "}) {
        Driver dd{"greeter", rt::Locale::c()};
        Form1 g{dd.env()};
        dd.start(g);
        dd.type(g.tbJmeno, name);
        ASSERT_TRUE(dd.click(g.cbPozdrav));
        // The exact comparison catches trimming at either end: for three blanks the greeting ends
        // in four, one of its own and three typed.
        EXPECT_EQ(g.lbPozdrav.Caption.get(),
                  std::string("Preji dobry den studentu jmenem ") + name);
        EXPECT_FALSE(g.tbJmeno.Visible);
        EXPECT_TRUE(dd.messages().empty());
    }
}

TEST_F(GreeterForm, EmptyNameShowsTheErrorEveryTimeAndChangesNothing) {
    // Moves off the default obDen, so that a handler which reset the choices would be noticed
    // below.
    ASSERT_TRUE(d.select(f.obNoc));
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(d.click(f.cbPozdrav));
        // Exactly one more message per click: a missing one or a doubled one both fail at once.
        ASSERT_EQ(d.messages().size(), std::size_t(i));
        EXPECT_EQ(d.messages().back(),
                  (MessageBoxRequest{kNoNameMessage, MessageStyle::Critical, kNoNameTitle}));
        EXPECT_EQ(shownControls(f), kAsking);
        EXPECT_EQ(f.lbPozdrav.Caption.get(), "");
        EXPECT_TRUE(f.obNoc.Value);
        EXPECT_TRUE(f.obStudent.Value);
    }
    // Typing a name afterwards greets as usual.
    d.type(f.tbJmeno, "Ota");
    ASSERT_TRUE(d.click(f.cbPozdrav));
    EXPECT_EQ(f.lbPozdrav.Caption.get(), "Preji dobrou noc studentu jmenem Ota");
    EXPECT_EQ(d.messages().size(), 3u);
}

TEST_F(GreeterForm, AfterTheGreetingOnlyItAndKonecAreShown) {
    d.type(f.tbJmeno, "Eva");
    ASSERT_TRUE(d.click(f.cbPozdrav));
    EXPECT_EQ(shownControls(f), (std::set<std::string>{"lbPozdrav", "cbKonec"}));
    EXPECT_EQ(f.focused(), &f.cbKonec); // so that Enter or Space ends the program
    EXPECT_FALSE(d.click(f.cbPozdrav));
    // obNoc's own Visible is still True; it is out of reach because its frame fmCas is hidden.
    EXPECT_FALSE(d.select(f.obNoc));
    EXPECT_EQ(f.lbPozdrav.Caption.get(), "Preji dobry den studentu jmenem Eva");
    EXPECT_FALSE(f.ended());
}

TEST_F(GreeterForm, KonecEndsTheProgramAtOnce) {
    EXPECT_FALSE(d.click(f.cbKonec)); // not there before a greeting
    EXPECT_FALSE(f.ended());

    d.type(f.tbJmeno, "Eva");
    ASSERT_TRUE(d.click(f.cbPozdrav));
    int clicks = 0;
    bool ranOn = false;
    // Kept before Click is replaced: the wrapper has to call the form's own handler, and reading
    // Click inside it would call the wrapper again.
    auto konec = f.cbKonec.Click;
    f.cbKonec.Click = [&] {
        ++clicks;
        konec();
        // Must not be reached: End() does not return to the handler, so code placed after it in a
        // handler does not run either.
        ranOn = true;
    };
    EXPECT_TRUE(d.click(f.cbKonec));
    EXPECT_TRUE(f.ended());
    EXPECT_FALSE(ranOn);
    // Nothing runs once it has ended.
    EXPECT_FALSE(d.click(f.cbKonec));
    // Goes by position instead of by control, 10 twips inside the button, so the ended program is
    // tried by both ways of clicking. The count below stays at 1.
    d.clickAt(f.cbKonec.Left + 10, f.cbKonec.Top + 10);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(d.messages().empty());
}

// The greeting is heard as it appears; a missing name is a message box, and nothing more.
TEST_F(GreeterForm, TheGreetingIsAnnounced) {
    d.click(f.cbPozdrav);
    // The handler returns after the message box, before it comes to Announce().
    EXPECT_TRUE(d.announcements().empty());
    d.type(f.tbJmeno, "Eva");
    d.click(f.cbPozdrav);
    // A list of one: the greeting is announced once, in the same words as the caption shows.
    EXPECT_EQ(d.announcements(), std::vector<std::string>{f.lbPozdrav.Caption.get()});
    // Without this an empty caption, announced as empty, would pass the comparison above.
    EXPECT_NE(f.lbPozdrav.Caption.get().find("Eva"), std::string::npos);
}

} // namespace
} // namespace greeter
