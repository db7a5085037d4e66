// The real Tabulka binary in a real X server: type a name and points with real key events,
// click "Vložit do tabulky" with the real pointer, and read the table back from the screen.
#include "form1.h"
#include "testing/offscreen.h"
#include "testing/xvfb.h"

#include <gtest/gtest.h>

namespace tabulka {
namespace {

using namespace std::chrono_literals;
using rt::testing::countDarkPixels;

// More dark pixels than a text cursor alone could make.
constexpr int kTyped = 40;

TEST(TabulkaOnScreen, TypedEntryAppearsInTheTopRowAndTheBoxesEmpty) {
    std::string why;
    auto s = rt::testing::XvfbSession::start(why);
    if (!s)
        GTEST_SKIP() << why;

    // What the window should show after the entry.
    rt::testing::OffscreenForm<Form1> expected("Tabulka");
    Form1& f = expected.form;
    expected.driver.type(f.tbJmeno, "Eva");
    expected.driver.type(f.tbBodu, "42");
    ASSERT_TRUE(expected.driver.click(f.cbVlozit));
    ASSERT_EQ(f.lbMisto1.Caption.get(), "Eva - 42");
    const QImage want = expected.image();

    const QRect row1 = expected.rectOf(f.lbMisto1);
    const QRect row2 = expected.rectOf(f.lbMisto2);
    // Inside the boxes' borders, where only text is dark.
    const QRect name = expected.rectOf(f.tbJmeno).adjusted(4, 4, -4, -4);
    const QRect points = expected.rectOf(f.tbBodu).adjusted(4, 4, -4, -4);
    const QRect button = expected.rectOf(f.cbVlozit);

    ASSERT_TRUE(s->launch(PROGRAM_BINARY));
    const auto rect = s->waitForWindow();
    ASSERT_TRUE(rect) << "no window";
    ASSERT_EQ(rect->size(), want.size());
    const QImage before = s->grab();
    ASSERT_FALSE(before.isNull());

    s->click(name.center().x(), name.center().y());
    s->type("Eva");
    s->click(points.center().x(), points.center().y());
    s->type("42");
    const QImage typed = s->grabUntil(
        [&](const QImage& i) {
            return countDarkPixels(i, points) > kTyped && countDarkPixels(i, name) > kTyped;
        },
        10s);
    ASSERT_GT(countDarkPixels(typed, name), kTyped) << "the name was not typed";
    ASSERT_GT(countDarkPixels(typed, points), kTyped) << "the points were not typed";

    s->click(button.center().x(), button.center().y());
    const QImage after =
        s->grabUntil([&](const QImage& i) { return i.copy(row1) == want.copy(row1); }, 10s);
    EXPECT_NE(after.copy(row1), before.copy(row1)) << "the top row did not change";
    EXPECT_EQ(after.copy(row1), want.copy(row1)) << "the top row does not read \"Eva - 42\"";
    EXPECT_EQ(after.copy(row2), before.copy(row2)) << "the second row changed";
    EXPECT_EQ(countDarkPixels(after, name), 0) << "the name box was not emptied";
    EXPECT_EQ(countDarkPixels(after, points), 0) << "the points box was not emptied";
    EXPECT_TRUE(s->programRunning());
}

} // namespace
} // namespace tabulka
