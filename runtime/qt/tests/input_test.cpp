// Mouse input through the Qt layer: the buttons held during a move, only the buttons a form
// knows, what lies on top where a press lands, and where the held buttons' events go.
#include "qt/form_window.h"
#include "testing/driver.h"
#include "testing/qt_app.h"

#include <QMouseEvent>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rt::qt {
namespace {

const char* const kRed[] = {"4 4 1 1", "r c #FF0000", "rrrr", "rrrr", "rrrr", "rrrr"};

class InputForm final : public Form {
public:
    explicit InputForm(Environment& env)
        : Form(env,
               {.caption = "Myš", .clientWidth = 3000, .clientHeight = 1500, .backColor = kWhite}) {
    }
    // Pixels 20..23 by 10..13.
    Image imDot{*this, "imDot", {.left = 300, .top = 150, .picture = kRed}};
    // Declared after the picture and over it, and still beneath it.
    Label lbOver{
        *this, "lbOver", {.left = 300, .top = 150, .width = 600, .height = 300, .borderStyle = 1}};
};

struct WithApplication {
    WithApplication() { rt::testing::testApplication(); }
};

struct InputTest : ::testing::Test, WithApplication {
    rt::testing::Driver d{"mys"};
    InputForm f{d.env()};
    FormWindow w{f};
    std::vector<std::string> log;

    void SetUp() override {
        auto note = [this](const char* what) {
            return [this, what](Integer b, Integer, Single x, Single y) {
                log.push_back(std::string(what) + " " + std::to_string(b) + " " +
                              std::to_string(int(x)) + "," + std::to_string(int(y)));
            };
        };
        f.MouseDown = note("down");
        f.MouseMove = note("move");
        f.MouseUp = note("up");
        f.lbOver.MouseDown = note("label down");
        f.imDot.Click = [this] { log.push_back("dot"); };
        d.start(f);
        w.show();
    }
    void send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent e(type, QPointF(at), QPointF(w.mapToGlobal(at)), button, held, {});
        QCoreApplication::sendEvent(&w, &e);
    }
    void press(QPoint at, Qt::MouseButton b, Qt::MouseButtons held) {
        send(QEvent::MouseButtonPress, at, b, held);
    }
    void release(QPoint at, Qt::MouseButton b, Qt::MouseButtons held) {
        send(QEvent::MouseButtonRelease, at, b, held);
    }
    void move(QPoint at, Qt::MouseButtons held) { send(QEvent::MouseMove, at, Qt::NoButton, held); }
    using Log = std::vector<std::string>;
};

TEST_F(InputTest, AMoveGivesTheButtonsHeld) {
    struct Case {
        Qt::MouseButtons held;
        Integer button;
    } cases[] = {{Qt::NoButton, 0},
                 {Qt::LeftButton, 1},
                 {Qt::RightButton, 2},
                 {Qt::MiddleButton, 4},
                 {Qt::LeftButton | Qt::MiddleButton, 5},
                 {Qt::LeftButton | Qt::RightButton | Qt::MiddleButton | Qt::BackButton, 7}};
    for (const Case& c : cases) {
        log.clear();
        move({150, 80}, c.held);
        EXPECT_EQ(log, Log{"move " + std::to_string(c.button) + " 2250,1200"}) << c.button;
    }
}

TEST_F(InputTest, BackAndForwardButtonsAreNoneOfTheForms) {
    for (Qt::MouseButton b : {Qt::BackButton, Qt::ForwardButton}) {
        press({150, 80}, b, b);
        release({150, 80}, b, Qt::NoButton);
    }
    EXPECT_EQ(log, Log{});
    // Pressed while the left button is held, they neither end nor move its capture.
    press({21, 11}, Qt::LeftButton, Qt::LeftButton);
    press({150, 80}, Qt::BackButton, Qt::LeftButton | Qt::BackButton);
    release({150, 80}, Qt::BackButton, Qt::LeftButton);
    release({21, 11}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(log, Log{"dot"});
}

TEST_F(InputTest, PicturesLieAboveLabelsInPaintingAndHitTesting) {
    QCoreApplication::processEvents();
    const QImage img = w.grab().toImage();
    EXPECT_EQ(img.pixel(20, 10) & 0xFFFFFF, 0xFF0000u); // the label's border corner beneath
    EXPECT_EQ(img.pixel(30, 10) & 0xFFFFFF, 0x000000u); // the border beside the picture
    press({21, 11}, Qt::LeftButton, Qt::LeftButton);
    release({21, 11}, Qt::LeftButton, Qt::NoButton);
    press({30, 15}, Qt::LeftButton, Qt::LeftButton);
    release({30, 15}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(log, (Log{"dot", "label down 1 150,75"}));
}

// The picture covers pixels 20..23 by 10..13: its right and bottom edges lie outside it.
TEST_F(InputTest, AControlsRightAndBottomEdgesLieOutsideIt) {
    f.lbOver.Visible = false;
    struct Case {
        QPoint at;
        bool onDot;
    } cases[] = {{{20, 10}, true},  {{23, 13}, true},  {{24, 10}, false},
                 {{20, 14}, false}, {{19, 10}, false}, {{20, 9}, false}};
    for (const Case& c : cases) {
        log.clear();
        press(c.at, Qt::LeftButton, Qt::LeftButton);
        release(c.at, Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(log.size(), c.onDot ? 1u : 2u) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(!log.empty() && log[0] == "dot", c.onDot) << c.at.x() << "," << c.at.y();
    }
}

TEST_F(InputTest, APressIsHitTestedOnceAndItsCaptureLastsUntilTheLastRelease) {
    press({21, 11}, Qt::LeftButton, Qt::LeftButton);                     // on the picture
    press({150, 80}, Qt::RightButton, Qt::LeftButton | Qt::RightButton); // where it went
    release({150, 80}, Qt::LeftButton, Qt::RightButton);                 // off it: no click
    move({150, 80}, Qt::RightButton);
    release({150, 80}, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(log, Log{}); // every event went to the picture, which takes no moves
    move({150, 80}, Qt::NoButton);
    press({150, 80}, Qt::RightButton, Qt::RightButton);
    press({21, 11}, Qt::LeftButton, Qt::LeftButton | Qt::RightButton); // the form's
    release({21, 11}, Qt::RightButton, Qt::LeftButton);
    move({21, 11}, Qt::LeftButton);
    release({21, 11}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(log, (Log{"move 0 2250,1200", "down 2 2250,1200", "down 1 315,165", "up 2 315,165",
                        "move 1 315,165", "up 1 315,165"}));
}

} // namespace
} // namespace rt::qt
