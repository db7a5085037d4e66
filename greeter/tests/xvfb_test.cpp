// The real greeter binary in a real X server: type a name with real key events, click
// "Pozdrav" and then "Konec" with the real pointer, and read the result from the screen.
#include "form1.h"
#include "qt/form_window.h"
#include "qt/qt_runtime.h"
#include "testing/driver.h"
#include "testing/xvfb.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace greeter {
namespace {

using namespace std::chrono_literals;

int darkPixels(const QImage& image, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += qGray(image.pixel(x, y)) < 128;
    return n;
}

// Pixels that are not the form's plain background.
int markedPixels(const QImage& image, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) != rt::kButtonFace;
    return n;
}

TEST(GreeterOnScreen, GreetingReplacesTheInputsAndKonecEndsTheProgram) {
    std::string why;
    auto s = rt::testing::XvfbSession::start(why);
    if (!s)
        GTEST_SKIP() << why;

    // The greeting as it should look, painted offscreen by the same code.
    int argc = 1;
    char arg0[] = "greeter_xvfb_tests";
    char* argv[] = {arg0, nullptr};
    QApplication app(argc, argv);
    rt::qt::initialiseApplication("greeter");
    rt::testing::Driver d("greeter", rt::Locale::c());
    Form1 expected(d.env());
    rt::qt::FormWindow window(expected);
    d.start(expected);
    const QRect name = window.widgetFor(expected.tbJmeno)->geometry();
    const QRect pozdrav = window.widgetFor(expected.cbPozdrav)->geometry();
    const QRect konec = window.widgetFor(expected.cbKonec)->geometry();
    const QRect frames = window.widgetFor(expected.fmCas)
                             ->geometry()
                             .united(window.widgetFor(expected.fmKdo)->geometry());
    const QRect greeting = window.pixelRect(expected.lbPozdrav.bounds());
    // The frames' captions stand above the greeting label; the left edge of "Pozdrav" is
    // left of "Konec".
    const QRect captions(frames.left(), frames.top(), frames.width(),
                         greeting.top() - frames.top());
    const QRect pozdravEdge(pozdrav.left(), pozdrav.top(), konec.left() - pozdrav.left(),
                            pozdrav.height());
    d.type(expected.tbJmeno, "Eva");
    ASSERT_TRUE(d.click(expected.cbPozdrav));
    const QImage want = window.grab().toImage().convertToFormat(QImage::Format_RGB32);

    ASSERT_TRUE(s->launch(PROGRAM_BINARY));
    const auto rect = s->waitForWindow();
    ASSERT_TRUE(rect) << "no window";
    ASSERT_EQ(rect->size(), want.size());
    const QImage before = s->grab();
    ASSERT_GT(darkPixels(before, captions), 0) << "the frames' captions are not shown";
    ASSERT_GT(markedPixels(before, pozdravEdge), 0) << "\"Pozdrav\" is not shown";

    s->click(name.center().x(), name.center().y());
    s->type("Eva");
    const QRect inside = name.adjusted(4, 4, -4, -4);
    // More dark pixels than a text cursor alone could make.
    constexpr int kTyped = 40;
    const QImage typed =
        s->grabUntil([&](const QImage& i) { return darkPixels(i, inside) > kTyped; }, 10s);
    ASSERT_GT(darkPixels(typed, inside), kTyped) << "the name was not typed";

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
