/*
 * Turns the layout's fonts into Qt fonts, measures text with them, and shifts widget captions
 * slightly as they are drawn. Widths and line heights come from one cached set of metrics, so at
 * one font and size they agree.
 */
#include "text_metrics.h"

#include "library/fonts.h"

#include <QApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QProxyStyle>
#include <QString>
#include <QStringList>

namespace rt::qt {

QFont qtFont(const Font& f, int pixelSize) {
    // The runtime's faces for the layout's, as the browser draws them.
    QStringList families;
    for (std::string_view face : drawnFaces(f.name))
        families << QString::fromUtf8(face.data(), qsizetype(face.size()));
    QFont font;
    font.setFamilies(families);
    // Qt refuses a pixel size of zero or less, so such a size becomes 1.
    font.setPixelSize(std::max(1, pixelSize));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    return font;
}

double glyphNudge(const QPainter& painter) {
    const QPaintDevice* device = painter.device();
    // An eighth of a device pixel, in logical units: 0.0625 at a ratio of 2. Added before rounding
    // down to quarters it gives the nearest one: 0.20 becomes 0.325 and lands on 0.25, not 0.
    return 0.125 / (device ? device->devicePixelRatioF() : 1.0);
}

namespace {

class NudgedTextStyle final : public QProxyStyle {
public:
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                      bool enabled, const QString& text,
                      QPalette::ColorRole role = QPalette::NoRole) const override {
        painter->save();
        painter->translate(glyphNudge(*painter), 0);
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, role);
        painter->restore();
    }
};

} // namespace

void nudgeWidgetTexts() {
    // The application owns the style it is given; a repeated call finds it in place and does
    // nothing.
    if (!dynamic_cast<const NudgedTextStyle*>(QApplication::style()))
        QApplication::setStyle(new NudgedTextStyle);
}

// One entry only: the reference holds until a call with another font or size rebuilds it.
const QFontMetricsF& QtTextMetrics::metricsOf(const Font& font, int pixelSize) const {
    if (!metrics_ || pixelSize != pixelSize_ || !(font == font_)) {
        metrics_.emplace(qtFont(font, pixelSize));
        font_ = font;
        pixelSize_ = pixelSize;
    }
    return *metrics_;
}

double QtTextMetrics::advance(const Font& font, int pixelSize, std::string_view text) const {
    return metricsOf(font, pixelSize)
        .horizontalAdvance(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

FontVertical QtTextMetrics::vertical(const Font& font, int pixelSize) const {
    const QFontMetricsF& m = metricsOf(font, pixelSize);
    return {m.ascent(), m.descent(), m.lineSpacing()};
}

} // namespace rt::qt
