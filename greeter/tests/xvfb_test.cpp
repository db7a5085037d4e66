// The real greeter binary in a real X server: type a name with real key events, click
// "Pozdrav" and then "Konec" with the real pointer, and read the result from the screen.
#include "form1.h"
#include "testing/offscreen.h"
#include "testing/xvfb.h"

#include <gtest/gtest.h>

namespace greeter {
namespace {

using namespace std::chrono_literals;
using rt::testing::countDarkPixels;

// Pixels that are not the form's plain background.
int markedPixels(const QImage& image, QRect area) {
    area &= image.rect();
    return area.width() * area.height() - rt::testing::countPixels(image, rt::kButtonFace, area);
}

TEST(GreeterOnScreen, GreetingReplacesTheInputsAndKonecEndsTheProgram) {
    std::string why;
    auto s = rt::testing::XvfbSession::start(why);
    if (!s)
        GTEST_SKIP() << why;

    // The greeting as it should look.
    rt::testing::OffscreenForm<Form1> expected("greeter");
    Form1& f = expected.form;
    const QRect name = expected.rectOf(f.tbJmeno);
    const QRect pozdrav = expected.rectOf(f.cbPozdrav);
    const QRect konec = expected.rectOf(f.cbKonec);
    const QRect frames = expected.rectOf(f.fmCas).united(expected.rectOf(f.fmKdo));
    const QRect greeting = expected.rectOf(f.lbPozdrav);
    // The frames' captions stand above the greeting label; the left edge of "Pozdrav" is
    // left of "Konec".
    const QRect captions(frames.left(), frames.top(), frames.width(),
                         greeting.top() - frames.top());
    const QRect pozdravEdge(pozdrav.left(), pozdrav.top(), konec.left() - pozdrav.left(),
                            pozdrav.height());
    expected.driver.type(f.tbJmeno, "Eva");
    ASSERT_TRUE(expected.driver.click(f.cbPozdrav));
    const QImage want = expected.image();

    ASSERT_TRUE(s->launch(PROGRAM_BINARY));
    const auto rect = s->waitForWindow();
    ASSERT_TRUE(rect) << "no window";
    ASSERT_EQ(rect->size(), want.size());
    const QImage before = s->grab();
    ASSERT_GT(countDarkPixels(before, captions), 0) << "the frames' captions are not shown";
    ASSERT_GT(markedPixels(before, pozdravEdge), 0) << "\"Pozdrav\" is not shown";

    s->click(name.center().x(), name.center().y());
    s->type("Eva");
    const QRect inside = name.adjusted(4, 4, -4, -4);
    // More dark pixels than a text cursor alone could make.
    constexpr int kTyped = 40;
    const QImage typed =
        s->grabUntil([&](const QImage& i) { return countDarkPixels(i, inside) > kTyped; }, 10s);
    ASSERT_GT(countDarkPixels(typed, inside), kTyped) << "the name was not typed";

    s->click(pozdrav.center().x(), pozdrav.center().y());
    const QImage after =
        s->grabUntil([&](const QImage& i) { return i.copy(greeting) == want.copy(greeting); }, 10s);
    EXPECT_NE(after.copy(greeting), before.copy(greeting));
    EXPECT_EQ(after.copy(greeting), want.copy(greeting))
        << "the greeting does not read as it should";
    EXPECT_EQ(markedPixels(after, captions), 0) << "the frames are still shown";
    EXPECT_EQ(markedPixels(after, pozdravEdge), 0) << "\"Pozdrav\" is still shown";
    EXPECT_GT(markedPixels(after, konec), 0) << "\"Konec\" is not shown";

    s->click(konec.center().x(), konec.center().y());
    s->grabUntil([&](const QImage&) { return !s->programRunning(); }, 10s);
    EXPECT_FALSE(s->programRunning()) << "\"Konec\" did not end the program";
}

} // namespace
} // namespace greeter
