// Each program's Form1 on the offscreen Qt platform, as a desktop shows it: at a device-pixel
// ratio of 2 the whole layout doubles, texts are drawn anew at the finer resolution and the
// pictures grow by whole pixels; Tab walks the controls in the program's tab order and
// shows where the focus went;
// the executable's icon is found by the program's name.
#include "desktop/programs.h"
#include "image_compare.h"
#include "qt/form_window.h"
#include "qt/qt_runtime.h"
#include "testing/qt_app.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>

namespace desktop_tests {

namespace {

using desktop::Program;
using rt::qt::FormWindow;

// A program's form in a window of its own, started as the runtime starts it.
struct Opened {
    explicit Opened(const Program& c) : d(c.name), form(c.make(d.env())), window(*form) {
        d.start(*form);
        window.show();
        QCoreApplication::processEvents();
    }
    rt::testing::Driver d;
    std::unique_ptr<rt::Form> form;
    FormWindow window;
};

QImage renderAt(FormWindow& window, int ratio) {
    QImage image(window.size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::magenta); // shows through wherever the window leaves a hole
    window.render(&image);
    return image;
}

// The pictures shown, where they lie on the window at 1x.
std::vector<QRect> pictureRects(const rt::Form& form, const FormWindow& window) {
    std::vector<QRect> rects;
    for (const rt::Control* c : form.controls()) {
        if (!c->shown())
            continue;
        const rt::Picture* picture = nullptr;
        if (c->kind() == rt::Kind::Image)
            picture = &static_cast<const rt::Image*>(c)->Picture.get();
        else if (c->kind() == rt::Kind::PictureBox)
            picture = &static_cast<const rt::PictureBox*>(c)->Picture.get();
        if (!picture || picture->empty())
            continue;
        const QRect r(window.pixelRect(c->bounds()).topLeft(),
                      QSize(picture->width(), picture->height()));
        if (const QRect visible = r & window.rect(); !visible.isEmpty())
            rects.push_back(visible);
    }
    return rects;
}

// At ratio 2 the window is the 1x window with each pixel made four, within what drawing the
// texts anew allows: every picture pixel exactly four copies of itself, every text where it
// was and as large, its edges no wider than at 1x, so sharper.
void expectDoublesAtRatioTwo(Opened& o) {
    const QImage once = renderAt(o.window, 1);
    const QImage twice = renderAt(o.window, 2);
    ASSERT_EQ(twice.size(), once.size() * 2);

    const Halved halved = compareHalved(twice, once);
    EXPECT_LT(halved.meanDistance, 5.0);
    EXPECT_LT(halved.farShare, 0.03);

    const std::vector<QRect> pictures = pictureRects(*o.form, o.window);
    EXPECT_EQ(blurredPixels(twice, once, pictures), 0) << pictures.size() << " pictures";

    const QRgb background = once.pixel(0, 0);
    Ink allOnce, allTwice;
    for (const rt::Control* c : o.form->controls()) {
        if (c->kind() != rt::Kind::Label || !c->shown())
            continue;
        const QRect r = o.window.pixelRect(c->bounds()) & o.window.rect();
        const Ink inkOnce = inkIn(once, 1, r, background);
        const Ink inkTwice = inkIn(twice, 2, r, background);
        ASSERT_EQ(inkOnce.pixels == 0, inkTwice.pixels == 0) << c->name();
        // Glyphs placed anew may round to a neighbouring pixel, no farther.
        const QRect& a = inkOnce.bounds;
        const QRect& b = inkTwice.bounds;
        EXPECT_LE(std::max({std::abs(a.left() - b.left()), std::abs(a.top() - b.top()),
                            std::abs(a.right() - b.right()), std::abs(a.bottom() - b.bottom())}),
                  1)
            << c->name() << ": " << inkOnce.bounds.x() << "," << inkOnce.bounds.y() << " "
            << inkOnce.bounds.width() << "x" << inkOnce.bounds.height() << " at 1x";
        allOnce.pixels += inkOnce.pixels, allOnce.edges += inkOnce.edges;
        allTwice.pixels += inkTwice.pixels, allTwice.edges += inkTwice.edges;
    }
    // Drawn anew at twice the resolution, stems grow wider and edges stay one pixel: the
    // share of edge pixels falls. The 1x texts enlarged would keep it, or raise it smoothed.
    if (allOnce.pixels > 0) {
        const double edgeOnce = double(allOnce.edges) / allOnce.pixels;
        EXPECT_LT(double(allTwice.edges) / allTwice.pixels, edgeOnce * 0.9)
            << "edge share at 1x " << edgeOnce;
    }
}

// The application exists before any window is made.
class EachProgram : public ::testing::TestWithParam<Program> {
protected:
    void SetUp() override { rt::testing::testApplication(); }
};

TEST_P(EachProgram, AtRatioTwoTheLayoutDoublesTextsAreSharpAndPicturesGrowByWholePixels) {
    Opened o(GetParam());
    {
        SCOPED_TRACE("at start");
        expectDoublesAtRatioTwo(o);
    }
    EXPECT_EQ(desktop::playUse(GetParam(), o.d, *o.form), "");
    QCoreApplication::processEvents();
    SCOPED_TRACE("after use");
    expectDoublesAtRatioTwo(o);
}

// The control with the form's focus; Qt's focus is on its widget, or on the window for a
// control the form draws itself.
std::string focusName(const Opened& o) {
    const rt::Control* c = o.form->focused();
    if (!c)
        return "(nothing)";
    const QWidget* expected = o.window.widgetFor(*c);
    if (!expected)
        expected = &o.window;
    EXPECT_EQ(QApplication::focusWidget(), expected) << c->name() << " has the form's focus";
    return c->name();
}

// From the control that has the focus, Tab goes round the order once and Shift+Tab back;
// each step shows on the window where the focus went.
void expectTabGoesRound(Opened& o, const std::vector<std::string>& order) {
    const auto at = std::find(order.begin(), order.end(), focusName(o));
    ASSERT_NE(at, order.end()) << focusName(o) << " has the focus";
    const std::size_t n = order.size(), start = std::size_t(at - order.begin());
    auto press = [&](Qt::KeyboardModifiers modifiers, const char* what, std::size_t step) {
        const QImage before = o.window.grab().toImage();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
        if (n > 1) {
            EXPECT_TRUE(o.window.grab().toImage() != before)
                << what << " " << step << " to " << focusName(o) << " looks as before";
        }
    };
    for (std::size_t step = 1; step <= n; ++step) {
        press(Qt::NoModifier, "Tab", step);
        EXPECT_EQ(focusName(o), order[(start + step) % n]) << "Tab " << step;
    }
    for (std::size_t step = 1; step <= n; ++step) {
        press(Qt::ShiftModifier, "Shift+Tab", step);
        EXPECT_EQ(focusName(o), order[(start + n - step % n) % n]) << "Shift+Tab " << step;
    }
}

TEST_P(EachProgram, TabFollowsTheTabOrderFromTheFirstFocus) {
    const Program& c = GetParam();
    Opened o(c);
    QApplication::setActiveWindow(&o.window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&o.window));
    EXPECT_EQ(focusName(o), c.use.tabOrder.front());
    {
        SCOPED_TRACE("at start");
        expectTabGoesRound(o, c.use.tabOrder);
    }
    EXPECT_EQ(desktop::playUse(c, o.d, *o.form), "");
    QCoreApplication::processEvents();
    SCOPED_TRACE("after use");
    expectTabGoesRound(o, c.use.tabOrderAfterUse.value_or(c.use.tabOrder));
}

// What assistive technology reads of every control, as AT-SPI asks Qt: a role, a place
// on the screen, and a name a listener understands, never the control's name in the code.
void expectEveryControlSpoken(Opened& o) {
    std::set<QString> codeNames;
    for (const rt::Control* c : o.form->controls())
        codeNames.insert(QString::fromStdString(c->name()));
    std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* parent) {
        for (int i = 0; i < parent->childCount(); ++i) {
            QAccessibleInterface* c = parent->child(i);
            ASSERT_TRUE(c) << "child " << i;
            const QString name = c->text(QAccessible::Name);
            const std::string what =
                name.toStdString() + " (role " + std::to_string(c->role()) + ")";
            EXPECT_NE(c->role(), QAccessible::NoRole) << what;
            EXPECT_NE(c->role(), QAccessible::CheckBox) << what << ": an option is a radio button";
            if (!c->state().invisible) {
                EXPECT_TRUE(c->rect().isValid()) << what << " has no place";
            }
            // A separator says nothing, nor does a label before its text comes.
            if (c->role() != QAccessible::Separator && c->role() != QAccessible::StaticText) {
                EXPECT_FALSE(name.isEmpty()) << "a nameless control, role " << c->role();
                EXPECT_FALSE(codeNames.count(name)) << what << " is named as in the code";
            }
            walk(c);
        }
    };
    walk(QAccessible::queryAccessibleInterface(&o.window));
}

TEST_P(EachProgram, AssistiveTechnologyReadsARolePlaceAndNameForEveryControl) {
    const Program& c = GetParam();
    Opened o(c);
    {
        SCOPED_TRACE("at start");
        expectEveryControlSpoken(o);
    }
    EXPECT_EQ(desktop::playUse(c, o.d, *o.form), "");
    QCoreApplication::processEvents();
    SCOPED_TRACE("after use");
    expectEveryControlSpoken(o);
}

// The icons linked in as into the program, found by its name and set for its windows: at
// each size the pixels of the icon the desktop's theme gets.
TEST_P(EachProgram, ItsIconIsFoundByTheProgramsNameAtEverySize) {
    const std::string& name = GetParam().name;
    const QIcon icon = rt::qt::programIcon(name.c_str());
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {256, 256}}));
    for (const QSize& size : icon.availableSizes()) {
        const QString png = QStringLiteral(RT_ICON_DIR "/%1x%1/apps/%2.png")
                                .arg(size.width())
                                .arg(QString::fromStdString(name));
        const QImage themes(png);
        ASSERT_FALSE(themes.isNull()) << png.toStdString();
        EXPECT_EQ(icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32),
                  themes.convertToFormat(QImage::Format_ARGB32))
            << png.toStdString();
    }
    rt::qt::initialiseApplication(name.c_str());
    EXPECT_EQ(QApplication::windowIcon().availableSizes(), icon.availableSizes());
    EXPECT_EQ(QGuiApplication::desktopFileName().toStdString(), name);
    rt::qt::initialiseApplication("test");
}

TEST(ProgramIcon, IsNullForAProgramThatCarriesNone) {
    EXPECT_TRUE(rt::qt::programIcon("nosuchprogram").isNull());
    EXPECT_TRUE(rt::qt::programIcon("").isNull());
}

INSTANTIATE_TEST_SUITE_P(Programs, EachProgram, ::testing::ValuesIn(desktop::programs()),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace desktop_tests
