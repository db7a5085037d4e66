// The declarations of the programs' typical uses as the harnesses read them: a sound one is
// taken whole (a control array's elements, a run of them named by index, the clock as a date
// value), and a faulty one is refused with the file and the fault named, never half read.
#include "desktop/programs.h"
#include "desktop/use.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace desktop {
namespace {

// A tree of one program, "prog" in "dir", with the given declaration.
struct Tree {
    // The streams are temporaries, so each file is flushed and closed at the end of its own
    // statement, before a test calls readUse. The list opens with a # line and ends its entry with
    // a description, so each test also passes over both.
    explicit Tree(const std::string& use) {
        const std::string root = dir.path().toStdString();
        std::ofstream(root + "/programs.list") << "# name dir line\nprog  dir  a line\n";
        QDir(dir.path()).mkdir("dir");
        std::ofstream(root + "/dir/use.json") << use;
    }
    // QTemporaryDir deletes the directory when it goes, so the path is good only while the Tree
    // lives; the tests therefore keep the Tree in a named variable.
    std::string root() const { return dir.path().toStdString(); }
    QTemporaryDir dir;
};

// The smallest spoken section that readUse accepts: a caption and at least one control in both
// states. Appended to the faulty declarations below, it leaves the fault under test as the only
// one.
const std::string kSpoken =
    R"("spoken": {"caption": "Form1", "start": {"cb": ["push button", "Go"]},
                                          "used": {"cb": ["push button", "Go"]}})";

// One declaration goes through readUse, and the fields are then checked section by section. The
// raw string keeps its backslashes, so JSON's own escaping is what readUse sees.
TEST(UseDeclaration, IsReadWhole) {
    // clang-format off
    const Tree t(R"j({"tabOrder": ["tb", "cb"], "tabOrderAfterUse": ["cb"],
        "use": [["type", "tb", "Eva"], ["click", "im", 18], ["drag", 1, 2, 3.5, 4], ["advance", 250]],
        "compare": {"start": {"limit": 0.002},
                    "used": {"limit": 0.01},
                    "late": {"locale": "en", "clock": "2026-12-22 10:45:06", "steps": [["advance", 1000]],
                             "limit": 0.013, "largestRegion": 250}},
        "spoken": {"caption": "Form1", "start": {"cb": ["push button", "Go"]},
                   "used": {"im(16..18)": ["push button", "cihla {i}", "hidden"], "lb": ["label", "/\\d+/"]},
                   "announced": "\\d+"},
        "soak": [{"weight": 3, "anyButton": true, "steps": [["clickAt", "0..9", 5]]}],
        "soakRepeat": {"about": "again", "setup": [["type", "tb", "7"]], "click": "cb", "times": 10}})j");
    // clang-format on
    const ProgramUse u = readUse(t.root(), "prog");
    EXPECT_EQ(u.tabOrder, (std::vector<std::string>{"tb", "cb"}));
    EXPECT_EQ(u.tabOrderAfterUse, std::vector<std::string>{"cb"});
    ASSERT_EQ(u.use.size(), 4u);
    EXPECT_EQ(u.use[0].verb, Step::Verb::Type);
    EXPECT_EQ(u.use[0].text, "Eva");
    EXPECT_EQ(u.use[1].index, 18);
    // The four numbers stay in the order written, and 3.5 shows that points are not cut to whole
    // pixels.
    EXPECT_EQ(u.use[2].at, (std::vector<double>{1, 2, 3.5, 4}));
    EXPECT_EQ(u.use[3].milliseconds, 250);
    // "used" is the use itself; the others carry their own steps.
    EXPECT_EQ(u.states.at("used").steps.size(), 4u);
    // "start" is compared before anything is played, so its steps stay empty.
    EXPECT_TRUE(u.states.at("start").steps.empty());
    const State& late = u.states.at("late");
    EXPECT_EQ(late.locale, "en");
    ASSERT_TRUE(late.clock);
    // 22 December 2026 is day 46378 counted from 30.12.1899. The time adds 36000 + 2700 + 6 =
    // 38706 seconds of 86400, about 0.448 of a day.
    EXPECT_DOUBLE_EQ(*late.clock, 46378.0 + (10 * 3600 + 45 * 60 + 6) / 86400.0);
    EXPECT_EQ(late.largestRegion, 250);
    // The run im(16..18) becomes three entries, one for each index, and lb adds the fourth.
    ASSERT_EQ(u.spoken.used.size(), 4u); // three elements and the label
    int hiddenBricks = 0;
    // The entries are told apart by control, not by position, so the test does not depend on the
    // order in which the JSON object gives its keys.
    for (const Spoken& s : u.spoken.used) {
        if (s.control == "im") {
            // The {i} in the declared name has become the element's own index, so im(17) is "cihla
            // 17".
            EXPECT_EQ(s.name, "cihla " + std::to_string(s.index));
            EXPECT_EQ(s.place, "hidden");
            ++hiddenBricks;
        } else {
            // The slashes around the declared name only mark it as a pattern and are gone from the
            // name kept.
            EXPECT_TRUE(s.pattern);
            EXPECT_EQ(s.name, "\\d+");
        }
    }
    EXPECT_EQ(hiddenBricks, 3);
    ASSERT_EQ(u.soak.size(), 1u);
    EXPECT_EQ(u.soak[0].weight, 3);
    EXPECT_TRUE(u.soak[0].anyButton);
    // Soak steps stay words: the number 5 comes back as "5", and the range "0..9" is kept
    // unexpanded.
    EXPECT_EQ(u.soak[0].steps[0], (std::vector<std::string>{"clickAt", "0..9", "5"}));
    ASSERT_TRUE(u.soakRepeat);
    EXPECT_EQ(u.soakRepeat->times, 10);
}

// Each case holds one fault, and the message must contain both the file's path below the root and
// the text of that fault. Checking the text matters: a declaration refused for some other reason
// would otherwise pass.
TEST(UseDeclaration, AFaultIsRefusedWithTheFileAndTheFault) {
    const struct {
        const char* what;
        std::string use;
        const char* fault;
    } cases[] = {
        {"not JSON", "{\"tabOrder\": [", "not a JSON object"},
        {"no tab order", "{" + kSpoken + "}", "tabOrder is not a list"},
        {"an unknown step", R"({"tabOrder": ["cb"], "use": [["wave", "cb"]], )" + kSpoken + "}",
         "an unknown step: wave"},
        {"a point short of a number",
         R"({"tabOrder": ["cb"], "use": [["clickAt", 3]], )" + kSpoken + "}",
         "clickAt takes 2 numbers"},
        {"time that does not pass",
         R"({"tabOrder": ["cb"], "use": [["advance", 0]], )" + kSpoken + "}",
         "not a positive time"},
        {"a compared state with no limit",
         R"({"tabOrder": ["cb"], "compare": {"start": {}}, )" + kSpoken + "}", "start: no limit"},
        {"no such day",
         R"({"tabOrder": ["cb"], "compare": {"x": {"clock": "2026-02-30 10:00:00", "limit": 1}}, )" +
             kSpoken + "}",
         "no such day"},
        {"an unknown place",
         R"({"tabOrder": ["cb"], "spoken": {"caption": "F", "start": {"cb": ["label", "a", "near"]},
                                   "used": {"cb": ["label", "a"]}}})",
         "a place is hidden, outside or any: near"},
        {"nothing spoken after the use",
         R"({"tabOrder": ["cb"], "spoken": {"caption": "F", "start": {"cb": ["label", "a"]}}})",
         "the controls at start and after the use"},
    };
    for (const auto& c : cases) {
        const Tree t(c.use);
        try {
            readUse(t.root(), "prog");
            // Reached only when readUse returns, which means that the faulty declaration was
            // accepted.
            ADD_FAILURE() << c.what << ": read";
        } catch (const UseError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("dir/use.json: "), std::string::npos)
                << c.what << ": " << message;
            EXPECT_NE(message.find(c.fault), std::string::npos) << c.what << ": " << message;
        }
    }
    // The declaration's content plays no part here: "other" is missing from programs.list, so
    // readUse throws before it opens any use.json.
    const Tree t("{}");
    EXPECT_THROW(readUse(t.root(), "other"), UseError) << "a program not in programs.list";
}

// A step the form cannot take stops the use, naming the step; nothing after it is played.
TEST(UseDeclaration, PlayingRefusesAControlTheFormDoesNotHave) {
    // front() on an empty list is undefined, so the test stops here if no program is linked in.
    ASSERT_FALSE(programs().empty());
    const Program& p = programs().front();
    rt::testing::Driver d(p.name);
    const auto form = p.make(d.env());
    d.start(*form);
    std::string why;
    // The index is part of the fault's text, so a missing element of a control array can be told
    // from its neighbours.
    EXPECT_FALSE(play(d, *form, {Step{Step::Verb::Click, "noSuchControl", 3}}, &why));
    EXPECT_EQ(why, "no control noSuchControl(3)");
    // After the refusal the same form and driver still take a sound step. Advancing needs no
    // control, hence the empty name and the index -1.
    EXPECT_TRUE(play(d, *form, {Step{Step::Verb::Advance, "", -1, "", {}, 100}}, &why)) << why;
}

} // namespace
} // namespace desktop
