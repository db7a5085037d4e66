// The real Tabulka binary in a real X server: type a name and points with real key events,
// click "Vložit do tabulky" with the real pointer, and read the table back from the screen.
#include "form1.h"
#include "qt/form_window.h"
#include "qt/qt_runtime.h"
#include "testing/driver.h"
#include "testing/xvfb.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace tabulka {
namespace {

using namespace std::chrono_literals;

// Pixels darker than mid-grey: text, in a box whose inside is light.
int darkPixels(const QImage& image, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += qGray(image.pixel(x, y)) < 128;
    return n;
}

// More than a text cursor alone could make.
constexpr int kTyped = 40;

TEST(TabulkaOnScreen, TypedEntryAppearsInTheTopRowAndTheBoxesEmpty) {
    std::string why;
    auto s = rt::testing::XvfbSession::start(why);
    if (!s)
        GTEST_SKIP() << why;

    // What the window should show after the entry, painted offscreen by the same code.
    int argc = 1;
    char arg0[] = "tabulka_xvfb_tests";
    char* argv[] = {arg0, nullptr};
    QApplication app(argc, argv);
    rt::qt::initialiseApplication("Tabulka");
    rt::testing::Driver d("Tabulka", rt::Locale::c());
    Form1 expected(d.env());
    rt::qt::FormWindow window(expected);
    d.start(expected);
    d.type(expected.tbJmeno, "Eva");
    d.type(expected.tbBodu, "42");
    ASSERT_TRUE(d.click(expected.cbVlozit));
    ASSERT_EQ(expected.lbMisto1.Caption.get(), "Eva - 42");
    const QImage want = window.grab().toImage().convertToFormat(QImage::Format_RGB32);

    const QRect row1 = window.pixelRect(expected.lbMisto1.bounds());
    const QRect row2 = window.pixelRect(expected.lbMisto2.bounds());
    const QRect name = window.widgetFor(expected.tbJmeno)->geometry().adjusted(4, 4, -4, -4);
    const QRect points = window.widgetFor(expected.tbBodu)->geometry().adjusted(4, 4, -4, -4);
    const QRect button = window.widgetFor(expected.cbVlozit)->geometry();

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
            return darkPixels(i, points) > kTyped && darkPixels(i, name) > kTyped;
        },
        10s);
    ASSERT_GT(darkPixels(typed, name), kTyped) << "the name was not typed";
    ASSERT_GT(darkPixels(typed, points), kTyped) << "the points were not typed";

    s->click(button.center().x(), button.center().y());
    const QImage after =
        s->grabUntil([&](const QImage& i) { return i.copy(row1) == want.copy(row1); }, 10s);
    EXPECT_NE(after.copy(row1), before.copy(row1)) << "the top row did not change";
    EXPECT_EQ(after.copy(row1), want.copy(row1)) << "the top row does not read \"Eva - 42\"";
    EXPECT_EQ(after.copy(row2), before.copy(row2)) << "the second row changed";
    EXPECT_EQ(darkPixels(after, name), 0) << "the name box was not emptied";
    EXPECT_EQ(darkPixels(after, points), 0) << "the points box was not emptied";
    EXPECT_TRUE(s->programRunning());
}

} // namespace
} // namespace tabulka
