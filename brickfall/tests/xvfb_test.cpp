// The real brickfall binary in a real X server: type 3, press Zobraz, click bricks away with
// the pointer, and read the pyramid back from screenshots; a press on Zobraz or in the text
// box dragged onto a brick leaves the brick.
#include "testing/on_screen.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using rt::testing::countPixels;
using rt::testing::XvfbSession;
using namespace std::chrono_literals;

constexpr QRgb kRed = 0xFF0000;
constexpr int kInside = 58 * 13; // red pixels of one brick

// The bricks whose red insides are all on screen, each at its top left in pixels.
bool showsExactly(const QImage& image, const std::vector<std::pair<int, int>>& bricks) {
    if (image.isNull() || countPixels(image, kRed) != int(bricks.size()) * kInside)
        return false;
    for (auto [x, y] : bricks)
        if (countPixels(image, kRed, QRect(x + 1, y + 1, 58, 13)) != kInside)
            return false;
    return true;
}

class Brickfall : public rt::testing::ProgramOnScreen {};

TEST_F(Brickfall, BuildsThreeRowsAndClickedBricksFallOnScreen) {
    const int floor = window->height(); // the bottom edge, in pixels

    // tbPocet at 4920, 240 and cbZobraz at 7560, 240 twips: 328, 16 and 504, 16 pixels.
    screen->click(328 + 76, 16 + 16);
    screen->type("3");
    screen->click(504 + 64, 16 + 16);
    // Rows of 15 pixels on the floor, each half a brick (30 pixels) further left.
    std::vector<std::pair<int, int>> bricks = {{60, floor - 45}, {30, floor - 30},
                                               {90, floor - 30}, {0, floor - 15},
                                               {60, floor - 15}, {120, floor - 15}};
    QImage shot = screen->grabUntil([&](const QImage& i) { return showsExactly(i, bricks); }, 10s);
    ASSERT_TRUE(showsExactly(shot, bricks)) << countPixels(shot, kRed) << " red pixels";

    // Brick 4, then brick 3: brick 1 drops to the floor, the apex stays on brick 2.
    screen->click(60 + 30, floor - 15 + 7);
    bricks = {
        {60, floor - 45}, {30, floor - 30}, {90, floor - 30}, {0, floor - 15}, {120, floor - 15}};
    shot = screen->grabUntil([&](const QImage& i) { return showsExactly(i, bricks); }, 10s);
    ASSERT_TRUE(showsExactly(shot, bricks)) << countPixels(shot, kRed) << " red pixels";
    screen->click(0 + 30, floor - 15 + 7);
    bricks = {{60, floor - 45}, {30, floor - 15}, {90, floor - 30}, {120, floor - 15}};
    shot = screen->grabUntil([&](const QImage& i) { return showsExactly(i, bricks); }, 10s);
    EXPECT_TRUE(showsExactly(shot, bricks)) << countPixels(shot, kRed) << " red pixels";
    EXPECT_TRUE(screen->programRunning());
}

TEST_F(Brickfall, APressSlidOffZobrazOrTheBoxOntoABrickLeavesIt) {
    const int floor = window->height();
    const QPoint zobraz(568, 32), box(404, 32);
    screen->click(box.x(), box.y());
    screen->type("3");
    screen->click(zobraz.x(), zobraz.y());
    const std::vector<std::pair<int, int>> all = {{60, floor - 45}, {30, floor - 30},
                                                  {90, floor - 30}, {0, floor - 15},
                                                  {60, floor - 15}, {120, floor - 15}};
    QImage shot = screen->grabUntil([&](const QImage& i) { return showsExactly(i, all); }, 10s);
    ASSERT_TRUE(showsExactly(shot, all)) << countPixels(shot, kRed) << " red pixels";

    // Released over brick 4, over brick 3, and from the box over brick 4: none goes. Then
    // a click on the apex, which holds nothing up, shows that they were all handled.
    const QPoint brick4(90, floor - 8), brick3(30, floor - 8);
    screen->drag({zobraz, {400, 200}, brick4});
    screen->drag({zobraz, {400, 200}, brick3});
    screen->drag({box, {400, 200}, brick4});
    screen->click(90, floor - 38);
    const std::vector<std::pair<int, int>> apexGone(all.begin() + 1, all.end());
    shot = screen->grabUntil([&](const QImage& i) { return showsExactly(i, apexGone); }, 10s);
    ASSERT_TRUE(showsExactly(shot, apexGone)) << countPixels(shot, kRed) << " red pixels";

    // Off Zobraz and back onto it: a click, which builds the pyramid again.
    screen->drag({zobraz, brick4, {400, 200}, zobraz});
    shot = screen->grabUntil([&](const QImage& i) { return showsExactly(i, all); }, 10s);
    EXPECT_TRUE(showsExactly(shot, all)) << countPixels(shot, kRed) << " red pixels";
    EXPECT_TRUE(screen->programRunning());
}

} // namespace
