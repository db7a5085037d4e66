// A label's text is drawn at the layout's size where it shows whole, and otherwise at the
// largest size at which it does: never cut, never shrunk for nothing.
#include "qt/form_window.h"
#include "qt/label_text.h"
#include "testing/qt_app.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

namespace rt::qt {
namespace {

constexpr int kWrap = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;

bool showsWhole(const QFont& font, QSize box, const QString& text) {
    const QFontMetrics m(font);
    const QRect needed = m.boundingRect(QRect(QPoint(0, 0), box), kWrap, text);
    return needed.width() <= box.width() && needed.height() - m.descent() <= box.height();
}

TEST(FittedFont, KeepsTheLayoutsSizeWhereTheTextShowsAndShrinksJustEnoughWhereNot) {
    rt::testing::testApplication();
    struct Case {
        const char* text;
        QSize box;
        double points;
        bool kept;
    } cases[] = {
        {"00:00:00", {345, 73}, 48, true}, // lapwatch's count
        {"", {345, 73}, 48, true},         // nothing to fit
        {"nikdo", {145, 25}, 13.5, true},  // Tabulka's places
        // greeter: three lines, the last one's descent below the label, as laid out
        {"Preji dobrou noc studentce jmenem Jana", {321, 105}, 24, true},
        {"10:00:00 AM", {345, 73}, 48, false}, // wraps
        {"Preji dobrou noc studentce jmenem Maximilian Alexandr Nepomuk", {321, 105}, 24, false},
        {"Nejneobhospodařovávatelnějšími", {100, 73}, 48, false}, // one word, too wide
        {"W", {1, 1}, 48, false},                                 // no size shows it
    };
    for (const Case& c : cases) {
        const QFont layout = toQFont({.name = "MS Sans Serif", .size = c.points});
        const QString text = QString::fromUtf8(c.text);
        const QFont fitted = fittedFont(layout, c.box, text, kWrap);
        EXPECT_EQ(fitted.family(), layout.family()) << c.text;
        if (c.kept) {
            EXPECT_EQ(fitted.pixelSize(), layout.pixelSize()) << c.text;
            continue;
        }
        EXPECT_LT(fitted.pixelSize(), layout.pixelSize()) << c.text;
        EXPECT_GE(fitted.pixelSize(), 1) << c.text;
        if (fitted.pixelSize() > 1) {
            EXPECT_TRUE(showsWhole(fitted, c.box, text)) << c.text;
            QFont larger = fitted;
            larger.setPixelSize(fitted.pixelSize() + 1);
            EXPECT_FALSE(showsWhole(larger, c.box, text)) << c.text;
        }
    }
}

} // namespace
} // namespace rt::qt
