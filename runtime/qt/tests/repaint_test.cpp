// What the screen shows (the window's backing store) against a fresh render, however the
// form's changes, Qt's paints and the event loop interleave: a damage-tracking fault leaves
// a stale picture on the screen that a fresh render does not have.
#include "qt/form_window.h"
#include "testing/driver.h"
#include "testing/qt_app.h"
#include "testing/screen_check.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace rt::qt {
namespace {

const char* const kRed[] = {"6 4 1 1", "r c #FF0000", "rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr"};
const char* const kBlue[] = {"4 3 1 1", "b c #0000FF", "bbbb", "bbbb", "bbbb"};
const char* const kGreen[] = {"12 10 1 1",    "g c #00A000",  "gggggggggggg", "gggggggggggg",
                              "gggggggggggg", "gggggggggggg", "gggggggggggg", "gggggggggggg",
                              "gggggggggggg", "gggggggggggg", "gggggggggggg", "gggggggggggg"};

class StageForm final : public Form {
public:
    explicit StageForm(Environment& env)
        : Form(env, {.caption = "Scéna",
                     .clientWidth = 1800,
                     .clientHeight = 1200,
                     .backColor = kWhite}) {}
    Label lbNote{
        *this,
        "lbNote",
        {.left = 150, .top = 150, .width = 900, .height = 300, .caption = "Pod", .borderStyle = 1}};
    Image imRed{*this, "imRed", {.left = 300, .top = 300, .picture = kRed}};
    Image imBlue{*this, "imBlue", {.left = 450, .top = 300, .picture = kBlue}};
    PictureBox pbGreen{*this,
                       "pbGreen",
                       {.left = 600,
                        .top = 600,
                        .width = 300,
                        .height = 300,
                        .autoSize = true,
                        .picture = kGreen}};
    // Smaller than its picture: it shows only what lies inside it.
    PictureBox pbSmall{
        *this,
        "pbSmall",
        {.left = 1200, .top = 150, .width = 90, .height = 60, .borderStyle = 0, .picture = kGreen}};
    Line lnRule{*this, "lnRule", {.x1 = 0, .y1 = 900, .x2 = 1500, .y2 = 1050}};
    ControlArray<Image> imMany{*this, "imMany", {.left = 0, .top = 0, .picture = kBlue}};
};

struct WithApplication {
    WithApplication() { rt::testing::testApplication(); }
};

struct RepaintTest : ::testing::Test, WithApplication {
    rt::testing::Driver d{"scena"};
    StageForm f{d.env()};
    FormWindow w{f};
    void SetUp() override {
        d.start(f);
        w.show();
    }
};

// The smallest case: a move, a paint, a move again.
TEST_F(RepaintTest, APaintBetweenTwoMovesLeavesNoPictureBehind) {
    ASSERT_EQ(rt::testing::screenDiffersFromForm(w), "");
    f.imRed.Left = 900;
    w.repaint();
    f.imRed.Left = 1200;
    EXPECT_EQ(rt::testing::screenDiffersFromForm(w), "");
}

TEST_F(RepaintTest, AnUnloadedElementIsErasedFromTheScreen) {
    f.imMany.load(1);
    f.imMany[1].Left = 900;
    f.imMany[1].Top = 900;
    f.imMany[1].Visible = true;
    ASSERT_EQ(rt::testing::screenDiffersFromForm(w), "");
    f.imMany.unload(1);
    EXPECT_EQ(rt::testing::screenDiffersFromForm(w), "");
}

// A line whose end lies far off the screen is drawn between its clamped ends: its damage is
// where those are.
TEST_F(RepaintTest, ALineReachingFarOffTheScreenLeavesNothingBehind) {
    f.lnRule.X1 = -1e9f;
    f.lnRule.Y1 = 300;
    f.lnRule.X2 = 600;
    f.lnRule.Y2 = 600;
    ASSERT_EQ(rt::testing::screenDiffersFromForm(w), "");
    f.lnRule.Y2 = 1050;
    EXPECT_EQ(rt::testing::screenDiffersFromForm(w), "");
}

// Seeded runs of moves, shows and hides, elements loaded and unloaded, with repaints of the
// whole window or a part of it and the event loop run at random points between them.
TEST_F(RepaintTest, TheScreenShowsTheFormHoweverChangesAndPaintsInterleave) {
    for (std::uint64_t seed : {1, 2, 3, 4, 5, 6, 7, 8}) {
        std::mt19937_64 rng(seed);
        auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
        auto place = [&] { return Single(pick(2000) - 200); };
        Control* drawn[] = {&f.lbNote, &f.imRed, &f.imBlue, &f.pbGreen, &f.pbSmall, &f.imMany[0]};
        std::ostringstream steps;
        for (int step = 0; step < 200; ++step) {
            // One control most of the time, so that its changes meet paints between them.
            Control& c = pick(2) ? f.imRed : *drawn[pick(6)];
            switch (pick(9)) {
            case 0:
                c.Left = place();
                steps << "left ";
                break;
            case 1:
                c.Left = place(); // in steps: the first and last place are repainted
                c.Top = place();
                steps << "move ";
                break;
            case 2:
                c.Visible = !c.Visible;
                steps << "visible ";
                break;
            case 3: {
                const Integer i = Integer(1 + pick(4));
                if (f.imMany.isLoaded(i)) {
                    f.imMany.unload(i);
                } else {
                    f.imMany.load(i);
                    f.imMany[i].Left = place();
                    f.imMany[i].Top = place();
                    f.imMany[i].Visible = true;
                }
                steps << "element ";
                break;
            }
            case 4:
                f.lnRule.X2 = place();
                f.lnRule.Y1 = place();
                steps << "line ";
                break;
            case 5:
                w.repaint();
                steps << "repaint ";
                break;
            case 6:
                w.repaint(pick(120), pick(80), 1 + pick(60), 1 + pick(60));
                steps << "repaint-part ";
                break;
            default:
                QCoreApplication::processEvents();
                steps << "events ";
                break;
            }
            if (step % 4 == 3) {
                const std::string why = rt::testing::screenDiffersFromForm(w);
                if (!why.empty()) {
                    ADD_FAILURE() << "seed " << seed << ", step " << step << ": " << why
                                  << "\nafter " << steps.str();
                    break;
                }
            }
        }
    }
}

} // namespace
} // namespace rt::qt
