// The greeting for a long name, as the window paints it: the greeting's own words stay on
// its first line at a legible size, however long the name.
#include "form1.h"

#include "testing/offscreen.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>

#include <string>

namespace greeter {
namespace {

// The rows and columns of the first band of ink in a box, top down: the first line of text.
struct Band {
    int top = -1, height = 0, left = 0, right = -1;
};

Band firstInkBand(const QImage& image, const QRect& box) {
    auto inked = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    Band b;
    b.left = box.right() + 1;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        bool any = false;
        for (int x = box.left(); x <= box.right(); ++x)
            if (inked(x, y)) {
                any = true;
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
            }
        if (any && b.top < 0)
            b.top = y;
        if (!any && b.top >= 0)
            break;
        if (any)
            ++b.height;
    }
    return b;
}

Band greetingBand(const std::string& name) {
    rt::testing::OffscreenForm<Form1> f("greeter", rt::Locale::czech());
    f.driver.type(f.form.tbJmeno, name);
    EXPECT_TRUE(f.driver.click(f.form.cbPozdrav));
    EXPECT_TRUE(f.driver.messages().empty());
    return firstInkBand(f.image(), f.rectOf(f.form.lbPozdrav));
}

TEST(GreetingOnScreen, AnyNameLeavesTheGreetingsWordsLegible) {
    // "Eva": the layout's size, "Preji dobry den studentu" on the first line.
    const Band laidOut = greetingBand("Eva");
    ASSERT_GT(laidOut.height, 20);
    for (const std::size_t length : {100u, 2000u}) {
        std::string name;
        while (name.size() < length)
            name += "Maximilian ";
        name.resize(length);
        const Band b = greetingBand(name);
        // Shrunk no further than about two thirds: the letters of the first line, ascenders
        // and descenders, are most of the laid-out line's height, and the words reach
        // across most of the label.
        EXPECT_GE(b.height, laidOut.height * 6 / 10) << length << " letters";
        EXPECT_LE(b.height, laidOut.height) << length << " letters";
        EXPECT_GE(b.right - b.left, (laidOut.right - laidOut.left) * 9 / 10) << length;
        // One unbroken word as long.
        const Band word = greetingBand(std::string(length, 'W'));
        EXPECT_GE(word.height, laidOut.height * 6 / 10) << length << " W";
    }
}

} // namespace
} // namespace greeter
