// What the user sees, painted offscreen by the Qt layer: the brick picture as an image file
// and the bricks where the pyramid puts them, before and after a click.
#include "form1.h"
#include "qt/form_window.h"
#include "testing/driver.h"
#include "testing/qt_app.h"

#include <QImage>
#include <gtest/gtest.h>

#include <set>

namespace brickfall {
namespace {

constexpr QRgb kRed = 0xFF0000, kBlack = 0x000000;

// Drops the alpha byte, so that opaque red, 0xFFFF0000, equals kRed.
QRgb at(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFF;
}

// A null area means the whole image; another is clipped to the image, because pixels outside it
// cannot be read. bottom() and right() of a QRect are inclusive, hence the <= in the loops.
int countRed(const QImage& image, QRect area = {}) {
    area = area.isNull() ? image.rect() : area & image.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += at(image, x, y) == kRed;
    return n;
}

// Grows from a null rectangle one pixel at a time, so an image without red gives a null result.
QRect redBounds(const QImage& image) {
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (at(image, x, y) == kRed)
                r |= QRect(x, y, 1, 1);
    return r;
}

TEST(BrickPicture, IsA60By15SixteenColourRedBrickWithABlackOutline) {
    QImage file(BRICK_XPM_PATH);
    ASSERT_FALSE(file.isNull()) << "not readable as an image: " << BRICK_XPM_PATH;
    ASSERT_EQ(file.size(), QSize(60, 15));
    if (file.format() == QImage::Format_Indexed8) {
        EXPECT_LE(file.colorCount(), 16);
    }
    std::set<QRgb> colours;
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 60; ++x) {
            const bool outline = x == 0 || y == 0 || x == 59 || y == 14;
            ASSERT_EQ(at(file, x, y), outline ? kBlack : kRed) << x << ", " << y;
            colours.insert(at(file, x, y));
        }
    EXPECT_EQ(colours.size(), 2u);
}

// A base of the fixture, so that the application exists before the fixture's members are built: Qt
// needs one before the first widget.
struct WithApplication {
    WithApplication() { rt::testing::testApplication(); }
};

struct PaintedForm : ::testing::Test, WithApplication {
    rt::testing::Driver d{"brickfall", rt::Locale::c()};
    Form1 form{d.env()};
    rt::qt::FormWindow window{form};

    QImage shot() {
        QCoreApplication::processEvents();
        return window.grab().toImage();
    }
    // A brick drawn whole with its top left at pixel x, y.
    static void expectBrickAt(const QImage& image, int x, int y) {
        EXPECT_EQ(at(image, x, y), kBlack) << x << ", " << y;
        EXPECT_EQ(at(image, x + 59, y + 14), kBlack) << x << ", " << y;
        EXPECT_EQ(at(image, x + 1, y + 1), kRed) << x << ", " << y;
        EXPECT_EQ(at(image, x + 58, y + 13), kRed) << x << ", " << y;
    }
};

TEST_F(PaintedForm, PyramidStandsOnTheBottomEdgeAndAClickTakesABrickAway) {
    d.start(form);
    window.show();
    const int inside = 58 * 13;     // red pixels of one brick
    EXPECT_EQ(countRed(shot()), 0); // element 0 is hidden
    d.type(form.tbPocet, "3");
    d.click(form.cbZobraz);
    QImage image = shot();
    // At 15 twips a pixel the client area of 10920 by 7500 becomes 728 by 500.
    ASSERT_EQ(image.size(), QSize(728, 500));
    EXPECT_EQ(countRed(image), 6 * inside);
    // Three bricks wide and three high make 180 by 45 pixels from y 455 down; the black outline
    // takes one pixel off each side.
    EXPECT_EQ(redBounds(image), QRect(1, 456, 178, 43));
    for (auto [x, y] : {std::pair{60, 455}, {30, 470}, {90, 470}, {0, 485}, {60, 485}, {120, 485}})
        expectBrickAt(image, x, y);

    d.click(form.imCihla[4]);
    d.click(form.imCihla[3]);
    image = shot();
    EXPECT_EQ(countRed(image), 4 * inside);
    // Brick 1 has come down one step of 15 pixels, from 470 to 485, into the gap left by 3 and 4.
    // Brick 0 stays up on brick 2.
    for (auto [x, y] : {std::pair{60, 455}, {30, 485}, {90, 470}, {120, 485}})
        expectBrickAt(image, x, y);
    // The neighbours cannot add red here: brick 0 ends at y 469 and brick 2 starts at x 90.
    EXPECT_EQ(countRed(image, QRect(30, 470, 60, 15)), 0); // 1 fell
}

} // namespace
} // namespace brickfall
