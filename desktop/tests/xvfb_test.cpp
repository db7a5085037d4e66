// The real executables in an X server of their own: each window carries its program's icon
// at every size, and under QT_SCALE_FACTOR=2 the window is the same window at twice the size.
#include "image_compare.h"
#include "installed_programs.h"
#include "testing/xvfb.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

namespace desktop_tests {

void PrintTo(const InstalledProgram& p, std::ostream* out) {
    *out << p.name;
}

namespace {

using rt::testing::XvfbSession;

std::string output(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe))
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

class RealProgram : public ::testing::TestWithParam<InstalledProgram> {
protected:
    std::string binary() const { return std::string(kBinaryDir) + "/" + GetParam().name; }
};

TEST_P(RealProgram, WindowCarriesTheProgramsIconAtEverySize) {
    std::string why;
    auto s = XvfbSession::start(why);
    if (!s)
        GTEST_SKIP() << why;
    ASSERT_TRUE(s->launch(binary()));
    ASSERT_TRUE(s->waitForWindow());
    // The session's server shows this one program: its window is the mapped one that has
    // a class (Qt maps a helper window of its own beside it).
    const std::string display = "DISPLAY=" + s->display() + " ";
    std::string props;
    std::stringstream windows(output(display + "xdotool search --onlyvisible --name ''"));
    for (std::string id; props.empty() && windows >> id;)
        if (const std::string p =
                output(display + "xprop -len 100000000 -id " + id + " WM_CLASS _NET_WM_ICON");
            p.starts_with("WM_CLASS(STRING)"))
            props = p;
    ASSERT_FALSE(props.empty()) << "no window with a class";
    for (const char* size : {"(16 x 16)", "(32 x 32)", "(48 x 48)", "(256 x 256)"})
        EXPECT_NE(props.find(std::string("Icon ") + size), std::string::npos) << size;
    // The class names the desktop entry, so that a panel finds the entry for the window.
    const std::string name = GetParam().name;
    EXPECT_NE(props.find("\"" + name + "\", \"" + name + "\""), std::string::npos)
        << props.substr(0, props.find('\n'));
}

TEST_P(RealProgram, AtScaleFactorTwoTheWindowIsTheSameWindowTwiceAsLarge) {
    std::string why;
    auto once = XvfbSession::start(why);
    if (!once)
        GTEST_SKIP() << why;
    auto twice = XvfbSession::start(why, 2560, 2048); // room for the largest window doubled
    ASSERT_TRUE(twice) << why;
    ASSERT_TRUE(once->launch(binary()));
    ASSERT_TRUE(twice->launch(binary(), {"QT_SCALE_FACTOR=2"}));
    ASSERT_TRUE(once->waitForWindow());
    ASSERT_TRUE(twice->waitForWindow());
    // A clock on the window may tick between two grabs: the 2x grab is taken
    // between two 1x grabs, well within a second, so that one of them shows its time.
    const QImage before = once->grab();
    const QImage two = twice->grab();
    const QImage after = once->grab();
    ASSERT_EQ(two.size(), before.size() * 2);
    ASSERT_EQ(two.size(), after.size() * 2);
    const Halved a = compareHalved(two, before), b = compareHalved(two, after);
    const Halved& halved = a.meanDistance <= b.meanDistance ? a : b;
    EXPECT_LT(halved.meanDistance, 5.0);
    EXPECT_LT(halved.farShare, 0.03);
}

INSTANTIATE_TEST_SUITE_P(Programs, RealProgram, ::testing::ValuesIn(kInstalledPrograms),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace desktop_tests
