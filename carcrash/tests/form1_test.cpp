// Form1 through the testing driver: user events in, control geometry and timer states out.
#include "form1.h"

#include "testing/driver.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace carcrash {
namespace {

using namespace std::chrono_literals;
using rt::Integer;
using rt::Single;

// A started Form1 and the user's gestures on it.
struct Harness {
    // Starting the form runs Form_Load, so a test begins with both cars out of sight and both
    // timers off.
    Harness() { d.start(f); }

    // A press and a release with one button at a point where the form itself takes them.
    void releaseOnForm(Single x, Single y, Integer button = rt::kLeftButton) {
        // A null hit means that no control lies under the point. On a control the press would not
        // reach the form, and the car would silently keep its old aim.
        ASSERT_EQ(d.host().hitTest(x, y), nullptr) << x << ", " << y << " is on a control";
        d.press(x, y, button);
        d.release(x, y, button);
    }

    // Advances in steps of 10 ms until done() holds; false if it never does within limit.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 60s) {
        // The condition is tested before time moves, so one that already holds costs no time.
        // Steps of 10 ms divide both timer intervals, 20 and 50 ms, so the wait ends at the very
        // tick that fulfils it.
        for (auto t = 0ms; t < limit; t += 10ms) {
            if (done())
                return true;
            d.advance(10ms);
        }
        // The last advance has not been tested yet, so a condition met exactly at the limit still
        // counts.
        return done();
    }

    // Returns with the blue car parked and its centre on the rounded target; 64 is half the
    // picture's width of 128. Simulated time passes meanwhile, so a red car already launched would
    // move too.
    void driveBlueTo(Single x, Single y) {
        releaseOnForm(x, y);
        ASSERT_TRUE(runUntil([&] { return !blueTimer(); }));
        ASSERT_EQ(double(f.pbAuto0.Left) + 64, f.scene().targetX);
    }

    // Reads the state twice, from the control's property and from the driver, so every use also
    // checks that the two agree.
    bool blueTimer() {
        EXPECT_EQ(f.Timer1.Enabled, d.timerRunning(f.Timer1));
        return d.timerRunning(f.Timer1);
    }
    bool redTimer() {
        EXPECT_EQ(f.Timer2.Enabled, d.timerRunning(f.Timer2));
        return d.timerRunning(f.Timer2);
    }

    // The driver must be declared before the form: members are initialised in this order and Form1
    // takes d.env(). They are destroyed in reverse, so the form goes while its environment still
    // exists.
    rt::testing::Driver d{"carcrash"};
    Form1 f{d.env()};
};

// The test framework builds a new fixture for each TEST_F, so no car position or timer carries
// over from one test to another.
class Carcrash : public ::testing::Test, public Harness {};

struct Colours {
    std::set<std::uint32_t> distinct;
    int blue = 0, red = 0, black = 0, white = 0;
};

Colours coloursOf(const rt::Picture& p) {
    Colours c;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            const std::uint32_t px = p.pixel(x, y);
            c.distinct.insert(px);
            // Each comparison adds 0 or 1, and only the exact opaque colour counts. A shade one
            // step off shows up in distinct alone.
            c.blue += px == 0xFF0000FF;
            c.red += px == 0xFFFF0000;
            c.black += px == 0xFF000000;
            c.white += px == 0xFFFFFFFF;
        }
    return c;
}

TEST(Form1Layout, IsTheDesignedFormBeforeLoad) {
    // The form is built but never started, so the cars are still where the layout puts them and
    // not where Form_Load moves them.
    rt::testing::Driver d{"carcrash"};
    Form1 f{d.env()};
    EXPECT_EQ(f.Caption.get(), "Form1");
    EXPECT_EQ(f.scaleMode(), rt::ScaleMode::Pixels);
    EXPECT_EQ(f.ScaleWidth(), 625);
    EXPECT_EQ(f.ScaleHeight(), 348);
    EXPECT_EQ(f.BackColor, rt::kWhite);
    EXPECT_EQ(f.layout().clientLeft, 60);
    EXPECT_EQ(f.layout().clientTop, 345);
    EXPECT_EQ(f.layout().startUpPosition, 3);
    EXPECT_EQ(f.Timer2.Interval, 20);
    EXPECT_EQ(f.Timer1.Interval, 50);
    EXPECT_FALSE(f.Timer1.Enabled);
    EXPECT_FALSE(f.Timer2.Enabled);

    // The layout is in twips, 15 to a pixel: 2160 / 15 = 144, 4920 / 15 = 328 and 3720 / 15 = 248.
    struct Box {
        const rt::PictureBox& box;
        Single left, top;
    } boxes[] = {{f.pbAuto0, 144, 248}, {f.pbAuto1, 328, 248}};
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.box.name());
        EXPECT_EQ(b.box.Left, b.left);
        EXPECT_EQ(b.box.Top, b.top);
        EXPECT_EQ(b.box.Width, 128);
        EXPECT_EQ(b.box.Height, 61);
        EXPECT_TRUE(b.box.AutoSize);
        EXPECT_EQ(b.box.BorderStyle, 0);
        EXPECT_EQ(b.box.Picture.get().width(), 128);
        EXPECT_EQ(b.box.Picture.get().height(), 61);
    }
    EXPECT_EQ(f.Command1.Left, 8);
    EXPECT_EQ(f.Command1.Top, 8);
    EXPECT_EQ(f.Command1.Width, 145);
    EXPECT_EQ(f.Command1.Height, 41);
    EXPECT_EQ(f.Command1.Caption.get(), "Spustit");
    EXPECT_EQ(f.Command1.Font.get(),
              (rt::Font{.name = "MS Sans Serif", .size = 17.25, .charset = 238}));
}

TEST(Form1Layout, CarPicturesAreSixteenColourSideViewsWithPureBodies) {
    rt::testing::Driver d{"carcrash"};
    Form1 f{d.env()};
    const Colours blue = coloursOf(f.pbAuto0.Picture);
    const Colours red = coloursOf(f.pbAuto1.Picture);
    struct Car {
        const Colours& colours;
        const rt::PictureBox& box;
    };
    for (const Car& car : {Car{blue, f.pbAuto0}, Car{red, f.pbAuto1}}) {
        SCOPED_TRACE(car.box.name());
        EXPECT_LE(car.colours.distinct.size(), 16u);
        EXPECT_GT(car.colours.black, 200); // wheels and handle
        // The picture has 128 * 61 = 7808 pixels, so white must cover more than 1561 of them, and
        // the body colour below more than 2602.
        EXPECT_GT(car.colours.white, 128 * 61 / 5);
        EXPECT_EQ(car.box.Picture.get().pixel(0, 0), 0xFFFFFFFF); // white background
    }
    EXPECT_GT(blue.blue, 128 * 61 / 3);
    EXPECT_EQ(blue.red, 0);
    EXPECT_EQ(red.red, blue.blue); // the same car, another colour
    EXPECT_EQ(red.blue, 0);
    EXPECT_EQ(red.black, blue.black);
}

TEST_F(Carcrash, LoadPutsBothCarsOutOfSightWithTheFocusOnTheButton) {
    EXPECT_EQ(f.pbAuto0.Left, -128);
    // Half the client height less half the car's: 174 - 30.5.
    EXPECT_EQ(f.pbAuto0.Top, 143.5f);
    EXPECT_EQ(f.pbAuto1.Left, 625);
    EXPECT_EQ(f.pbAuto1.Top, 248);
    EXPECT_FALSE(blueTimer());
    EXPECT_FALSE(redTimer());
    // The order follows the tabIndex values 0, 1 and 2, not the order in which the controls are
    // declared.
    EXPECT_EQ(f.tabOrder(), (std::vector<rt::Control*>{&f.Command1, &f.pbAuto1, &f.pbAuto0}));
    EXPECT_EQ(f.focused(), &f.Command1);
}

TEST(Form1Client, LoadAndTheButtonTakeTheClientAreaAsItIsThen) {
    rt::testing::Driver d{"carcrash"};
    Form1 f{d.env()};
    // The resize has to come before start, because Form_Load reads the client size once: 400.5 / 2
    // - 30.5 = 169.75.
    rt::FormHost(f).resizeClient(700, 400.5f); // the window came up larger than laid out
    d.start(f);
    EXPECT_EQ(f.pbAuto0.Top, 169.75f);
    EXPECT_EQ(f.pbAuto1.Left, 700);
    d.resize(512.5f, 300);
    d.click(f.Command1);
    EXPECT_EQ(f.pbAuto1.Left, 512.5f);
    EXPECT_EQ(f.pbAuto1.Top, 248);
}

TEST_F(Carcrash, AReleaseAtThreeHundredTwoHundredArrivesOnTheThirtySeventhTick) {
    releaseOnForm(300, 200);
    EXPECT_TRUE(blueTimer());
    for (int tick = 1; tick <= 37; ++tick) {
        SCOPED_TRACE(testing::Message() << "tick " << tick);
        ASSERT_TRUE(blueTimer());
        d.advance(50ms);
        // The centre starts at (-64, 174). After tick 36 its x is 296; tick 37 makes it 306, past
        // 300, and the snap leaves Left at 300 - 64 = 236. The y axis passes 200 on tick 3, at
        // 204, and stays at Top 169.5 while x drives on.
        EXPECT_EQ(f.pbAuto0.Left, tick < 37 ? -128 + 10 * tick : 236);
        EXPECT_EQ(f.pbAuto0.Top, tick == 1 ? 153.5f : tick == 2 ? 163.5f : 169.5f);
    }
    EXPECT_FALSE(blueTimer());
    EXPECT_FALSE(redTimer());
    d.advance(1s);
    EXPECT_EQ(f.pbAuto0.Left, 236);
    EXPECT_EQ(f.pbAuto0.Top, 169.5f);
    EXPECT_EQ(f.pbAuto1.Left, 625);
}

TEST_F(Carcrash, AnyButtonAndAnyShiftAimTheBlueCar) {
    struct Case {
        Integer button, shift;
        Single x, y, left, top;
    } cases[] = {
        {rt::kLeftButton, 0, 300, 200, 236, 169.5f},
        {rt::kRightButton, rt::kShiftMask, 400.5f, 60.5f, 336, 29.5f},
        {rt::kMiddleButton, rt::kCtrlMask | rt::kAltMask, 9.5f, 300, -54, 269.5f},
    };
    // The cases share one form, so each drive starts where the last ended. Halves go to the even
    // neighbour: 400.5 aims at 400, 60.5 at 60 and 9.5 at 10, which gives Left 336, Top 29.5 and
    // Left -54.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << c.button);
        d.press(c.x, c.y, c.button, c.shift);
        d.release(c.x, c.y, c.button, c.shift);
        EXPECT_TRUE(blueTimer());
        EXPECT_TRUE(runUntil([&] { return !blueTimer(); }));
        EXPECT_EQ(f.pbAuto0.Left, c.left);
        EXPECT_EQ(f.pbAuto0.Top, c.top);
    }
}

TEST_F(Carcrash, AReleaseOnTheCentreMovesOnceAndSnapsBack) {
    driveBlueTo(300, 200);
    // Pressed on the form, released over the car: the release still goes to the form.
    d.press(500, 100);
    d.release(300, 200);
    EXPECT_TRUE(blueTimer());
    // Both steps are +10 on the centre, so this tick reaches (310, 210), finds both axes past the
    // target and snaps them back together.
    d.advance(50ms);
    EXPECT_FALSE(blueTimer());
    EXPECT_EQ(f.pbAuto0.Left, 236);
    EXPECT_EQ(f.pbAuto0.Top, 169.5f);
}

TEST_F(Carcrash, AReleaseOutsideTheClientAreaSendsTheCarOutOfSight) {
    struct Case {
        Single x, y, left, top;
    } cases[] = {{700, -50, 636, -80.5f}, {-200.5f, 400.5f, -264, 369.5f}};
    for (const Case& c : cases) {
        // The press lands on the free form, which then also receives the release, however far
        // outside the pointer has gone. The second point rounds to (-200, 400).
        d.press(300, 120);
        d.move(c.x, c.y);
        d.release(c.x, c.y);
        EXPECT_TRUE(runUntil([&] { return !blueTimer(); }));
        EXPECT_EQ(f.pbAuto0.Left, c.left);
        EXPECT_EQ(f.pbAuto0.Top, c.top);
    }
}

TEST_F(Carcrash, APressOnACarOrOnTheButtonAimsNothing) {
    driveBlueTo(300, 200); // blue covers 236..364 by 169.5..230.5
    ASSERT_TRUE(d.click(f.Command1));
    d.advance(200ms); // red covers 525..653 by 248..309
    ASSERT_EQ(f.pbAuto1.Left, 525);
    struct Case {
        const char* what;
        Single pressX, pressY, releaseX, releaseY;
        Integer button;
    } cases[] = {
        {"on the blue car", 300, 200, 300, 200, rt::kLeftButton},
        {"on the blue car, released on the form", 250, 180, 100, 300, rt::kRightButton},
        {"on the red car", 560, 270, 560, 270, rt::kMiddleButton},
        {"on the button with the right button", 50, 20, 50, 20, rt::kRightButton},
        {"on the button, dragged off it", 50, 20, 400, 100, rt::kLeftButton},
    };
    // No time passes inside the loop, so red must still be at 525 after each case. A click on the
    // button would have put it back to 625.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(d.host().hitTest(c.pressX, c.pressY), nullptr);
        d.press(c.pressX, c.pressY, c.button);
        d.move(c.releaseX, c.releaseY);
        d.release(c.releaseX, c.releaseY, c.button);
        EXPECT_FALSE(blueTimer());
        EXPECT_EQ(f.scene().targetX, 300);
        EXPECT_EQ(f.scene().targetY, 200);
        EXPECT_EQ(f.pbAuto0.Left, 236);
        EXPECT_EQ(f.pbAuto1.Left, 525); // and the button was not clicked
        EXPECT_TRUE(redTimer());
    }
    // A left click on the button launches the red car again, and still aims nothing.
    d.press(50, 20);
    d.release(50, 20);
    EXPECT_EQ(f.pbAuto1.Left, 625);
    EXPECT_FALSE(blueTimer());
    EXPECT_EQ(f.scene().targetX, 300);
}

TEST_F(Carcrash, SpustitBeforeAnyReleaseSendsTheRedCarUnderneathForever) {
    ASSERT_TRUE(d.click(f.Command1));
    EXPECT_TRUE(redTimer());
    // Blue rests at columns -128..0 and rows 143.5..204.5, clear of red's rows 248..309, so
    // nothing ever stops the red car.
    d.advance(20s); // 1000 ticks
    EXPECT_TRUE(redTimer());
    EXPECT_EQ(f.pbAuto1.Left, 625 - 10000);
    EXPECT_EQ(f.pbAuto1.Top, 248);
    EXPECT_EQ(f.pbAuto0.Left, -128);
}

TEST_F(Carcrash, EdgesThatOnlyTouchAreNoCollisionOneMoreRedTickIs) {
    driveBlueTo(461, 278); // blue's right edge at 525, its rows 247.5..308.5
    ASSERT_EQ(f.pbAuto0.Left + f.pbAuto0.Width, 525);
    d.click(f.Command1);
    d.advance(200ms);
    EXPECT_EQ(f.pbAuto1.Left, 525);
    EXPECT_TRUE(redTimer());
    d.advance(20ms);
    EXPECT_EQ(f.pbAuto1.Left, 515);
    EXPECT_FALSE(redTimer());
    EXPECT_FALSE(blueTimer());
    d.advance(1s);
    EXPECT_EQ(f.pbAuto1.Left, 515);
    EXPECT_EQ(f.pbAuto0.Left, 397);

    // After the collision the blue car drives again, over the standing red car. The point
    // lies on the red car, so the press is on the form and the pointer dragged there.
    d.press(600, 150);
    d.move(600, 278);
    d.release(600, 278);
    // Only a red tick tests for a crash and the red timer is off, so blue can end on top of the
    // red car and still arrive normally.
    EXPECT_TRUE(blueTimer());
    EXPECT_TRUE(runUntil([&] { return !blueTimer(); }));
    EXPECT_EQ(f.pbAuto0.Left, 536);
    EXPECT_EQ(f.pbAuto0.Top, 247.5f);
    EXPECT_TRUE(f.scene().carsOverlap());
    EXPECT_EQ(f.pbAuto1.Left, 515);
    EXPECT_FALSE(redTimer());
    // The red car waits for the button, which puts it back at the right edge.
    d.click(f.Command1);
    EXPECT_EQ(f.pbAuto1.Left, 625);
    // Launching tests nothing either: red at 625 already overlaps blue's 536..664, yet its timer
    // runs until the next red tick finds the crash.
    EXPECT_TRUE(redTimer());
}

TEST_F(Carcrash, ABlueCarDrivenIntoTheMovingRedCarIsCaughtOnTheNextRedTick) {
    driveBlueTo(300, 200); // rows 169.5..230.5, above the red car's 248..309
    d.click(f.Command1);
    d.advance(540ms); // red at 355: the columns overlap, the rows do not
    ASSERT_EQ(f.pbAuto1.Left, 355);
    releaseOnForm(300, 260);
    // Both timers are due at the end of these 100 ms. The state below needs the red tick to run
    // first: it finds blue's bottom at 240.5, still above 248, and only then does blue move down
    // to 250.5.
    d.advance(100ms); // the second blue tick brings its bottom to 250.5
    ASSERT_EQ(f.pbAuto0.Top, 189.5f);
    EXPECT_TRUE(f.scene().carsOverlap());
    EXPECT_TRUE(blueTimer()); // a blue tick tests nothing
    EXPECT_TRUE(redTimer());
    d.advance(20ms);
    EXPECT_FALSE(redTimer());
    EXPECT_FALSE(blueTimer());
    // Red was at 305 when the overlap began, and it moves before it tests, so it stops 10 further
    // on.
    EXPECT_EQ(f.pbAuto1.Left, 295);
    EXPECT_EQ(f.pbAuto0.Top, 189.5f);
}

TEST_F(Carcrash, ARunningTimerKeepsItsRhythmThroughAnotherReleaseOrClick) {
    releaseOnForm(300, 200);
    d.advance(30ms);
    releaseOnForm(400, 100);
    d.advance(20ms); // 50 ms after the first release
    // Had the second release restarted the timer, its first tick would come at 80 ms and the car
    // would still be at -128.
    EXPECT_EQ(f.pbAuto0.Left, -118);

    d.click(f.Command1);
    d.advance(10ms);
    d.click(f.Command1);
    d.advance(10ms);
    // The second click puts red back to 625 but leaves the timer alone, so the tick due 20 ms
    // after the first click still comes.
    EXPECT_EQ(f.pbAuto1.Left, 615);
}

// The four states of the two timers and the events that leave each, each on a fresh form.
TEST(Carcrash4States, TimersFollowTheStateTable) {
    using Step = std::function<void(Harness&)>;
    const Step nothing = [](Harness&) {};
    const Step release = [](Harness& h) { h.releaseOnForm(400, 100); };
    const Step button = [](Harness& h) { h.d.click(h.f.Command1); };
    const Step arrival = [](Harness& h) {
        EXPECT_TRUE(h.runUntil([&] { return !h.blueTimer(); }));
    };
    const Step collision = [](Harness& h) {
        EXPECT_TRUE(h.runUntil([&] { return !h.redTimer(); }));
        EXPECT_TRUE(h.f.scene().carsOverlap());
    };
    const Step blueMoving = [](Harness& h) { h.releaseOnForm(300, 200); };
    // Aimed at (300, 200), blue's bottom never gets below 230.5, above red's top at 248, so blue
    // can arrive while red drives past underneath.
    const Step bothMoving = [&](Harness& h) { blueMoving(h), button(h); };
    // The blue car stands in the red car's rows, or drives slowly along them.
    const Step redMovingToBlue = [&](Harness& h) { h.driveBlueTo(300, 278), button(h); };
    // Blue flees left from right edge 364 at 10 pixels per 50 ms, and red follows from 625 at 10
    // per 20 ms. They meet on red tick 44, at 880 ms, with red at 185 and blue's edge at 194. Blue
    // would need 21 ticks, 1050 ms, to arrive, so both are still moving at the crash.
    const Step bothMovingToCrash = [&](Harness& h) {
        h.driveBlueTo(300, 278), h.releaseOnForm(100, 278), button(h);
    };
    struct Case {
        const char* what;
        Step into, event;
        bool blueBefore, redBefore, blueAfter, redAfter;
    } cases[] = {
        {"at rest, a release", nothing, release, false, false, true, false},
        {"at rest, the button", nothing, button, false, false, false, true},
        {"blue moving, arrival", blueMoving, arrival, true, false, false, false},
        {"blue moving, the button", blueMoving, button, true, false, true, true},
        {"blue moving, a release", blueMoving, release, true, false, true, false},
        {"red moving, collision", redMovingToBlue, collision, false, true, false, false},
        {"red moving, a release", button, release, false, true, true, true},
        {"red moving, the button", button, button, false, true, false, true},
        {"both moving, arrival", bothMoving, arrival, true, true, false, true},
        {"both moving, collision", bothMovingToCrash, collision, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        c.into(h);
        // Checks that the preparation really led to the row's starting state; otherwise the event
        // would be tested from the wrong one.
        ASSERT_EQ(h.blueTimer(), c.blueBefore);
        ASSERT_EQ(h.redTimer(), c.redBefore);
        c.event(h);
        EXPECT_EQ(h.blueTimer(), c.blueAfter);
        EXPECT_EQ(h.redTimer(), c.redAfter);
        EXPECT_TRUE(h.d.messages().empty());
    }
}

TEST_F(Carcrash, TheRedCarDrivesTenMillionTicksWithoutACrash) {
    constexpr long kTicks = 10'000'000;
    d.click(f.Command1);
    // This is 2 * 10^8 ms of simulated time, more than two days, delivered in a single advance.
    d.advance(std::chrono::milliseconds(20 * kTicks));
    // The same fall in plain float arithmetic, one subtraction a tick: it ends near -8.67e7,
    // not at 625 - 10^8, because past 2^26 a Single falls by 8 a tick.
    float expected = 625;
    // The loop repeats the rounding that stepRedCar makes when it narrows to a Single on each
    // tick. One multiplication by the tick count would miss it.
    for (long i = 0; i < kTicks; ++i)
        expected -= 10.0f;
    EXPECT_EQ(f.pbAuto1.Left, expected);
    EXPECT_EQ(f.pbAuto1.Left, f.scene().redCar.Left);
    EXPECT_EQ(f.pbAuto1.Top, 248);
    EXPECT_TRUE(redTimer());
    EXPECT_FALSE(blueTimer());
    EXPECT_EQ(f.pbAuto0.Left, -128);
    EXPECT_TRUE(d.messages().empty());
    EXPECT_FALSE(f.ended());
}

// The crash is heard once, on the red car's step that meets the blue car; cars that stand
// over each other afterwards, or overlap between a blue and a red step, are no new crash.
TEST_F(Carcrash, TheCrashIsAnnouncedOnceAsItHappens) {
    driveBlueTo(300, 200);
    d.click(f.Command1);
    d.advance(540ms);
    releaseOnForm(300, 260);
    d.advance(100ms);
    ASSERT_TRUE(f.scene().carsOverlap());
    EXPECT_TRUE(d.announcements().empty()); // both still drive
    d.advance(20ms);
    EXPECT_EQ(d.announcements(), std::vector<std::string>{kCrashed});
    releaseOnForm(100, 100);
    runUntil([&] { return !blueTimer(); });
    EXPECT_EQ(d.announcements().size(), 1u);
}

// The aim is the mouse's by design, and the cars and the window say so.
TEST_F(Carcrash, TheCarsSayTheirAimNeedsTheMouse) {
    for (const rt::PictureBox* c : {&f.pbAuto0, &f.pbAuto1})
        EXPECT_NE(c->accessibleDescription().find("myší"), std::string::npos) << c->name();
    EXPECT_EQ(f.layout().accessibleDescription, kAimByMouse);
}

} // namespace
} // namespace carcrash
