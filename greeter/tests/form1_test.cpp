// Form1 through the testing driver: the missing-name message, the greeting in place of the
// inputs, and the end button.
#include "form1.h"
#include "testing/driver.h"

#include <gtest/gtest.h>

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
    GreeterForm() { d.start(f); }

    std::set<std::string> shownControls() const {
        std::set<std::string> names;
        for (const rt::Control* c : f.zOrder())
            if (c->shown())
                names.insert(c->name());
        return names;
    }

    Driver d{"greeter", rt::Locale::c()};
    Form1 f{d.env()};
};

const std::set<std::string> kAsking{"lbPozdrav", "fmCas",       "obDen",   "obNoc",   "fmKdo",
                                    "obStudent", "obStudentka", "lbJmeno", "tbJmeno", "cbPozdrav"};

TEST_F(GreeterForm, OpensAskingWithTheFocusOnPozdrav) {
    EXPECT_EQ(f.Caption.get(), "Slozity pozdrav");
    EXPECT_EQ(f.ScaleWidth(), 5550);
    EXPECT_EQ(f.ScaleHeight(), 3030);
    EXPECT_EQ(shownControls(), kAsking);
    EXPECT_EQ(f.lbPozdrav.Caption.get(), "");
    EXPECT_TRUE(f.obDen.Value);
    EXPECT_TRUE(f.obStudent.Value);
    EXPECT_EQ(f.focused(), &f.cbPozdrav);
    EXPECT_EQ(f.tabOrder(), (std::vector<rt::Control*>{&f.cbPozdrav, &f.tbJmeno, &f.obDen, &f.obNoc,
                                                       &f.obStudent, &f.obStudentka}));
    // The greeting label lies beneath the inputs it covers.
    const rt::Rect name = f.tbJmeno.bounds();
    EXPECT_EQ(f.hitTest(rt::toSingle(name.left + 10), rt::toSingle(name.top + 10)), &f.tbJmeno);
}

TEST_F(GreeterForm, TheChoicesPickTheGreeting) {
    struct Case {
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
        Driver dd{"greeter", rt::Locale::c()};
        Form1 g{dd.env()};
        dd.start(g);
        dd.type(g.tbJmeno, "X");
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
        EXPECT_EQ(g.lbPozdrav.Caption.get(),
                  std::string("Preji dobry den studentu jmenem ") + name);
        EXPECT_FALSE(g.tbJmeno.Visible);
        EXPECT_TRUE(dd.messages().empty());
    }
}

TEST_F(GreeterForm, EmptyNameShowsTheErrorEveryTimeAndChangesNothing) {
    ASSERT_TRUE(d.select(f.obNoc));
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(d.click(f.cbPozdrav));
        ASSERT_EQ(d.messages().size(), std::size_t(i));
        EXPECT_EQ(d.messages().back(),
                  (MessageBoxRequest{kNoNameMessage, MessageStyle::Critical, kNoNameTitle}));
        EXPECT_EQ(shownControls(), kAsking);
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
    EXPECT_EQ(shownControls(), (std::set<std::string>{"lbPozdrav", "cbKonec"}));
    EXPECT_EQ(f.focused(), &f.cbKonec); // so that Enter or Space ends the program
    EXPECT_FALSE(d.click(f.cbPozdrav));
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
    auto konec = f.cbKonec.Click;
    f.cbKonec.Click = [&] {
        ++clicks;
        konec();
        ranOn = true;
    };
    EXPECT_TRUE(d.click(f.cbKonec));
    EXPECT_TRUE(f.ended());
    EXPECT_FALSE(ranOn);
    // Nothing runs once it has ended.
    EXPECT_FALSE(d.click(f.cbKonec));
    d.clickAt(f.cbKonec.Left + 10, f.cbKonec.Top + 10);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(d.messages().empty());
}

} // namespace
} // namespace greeter
