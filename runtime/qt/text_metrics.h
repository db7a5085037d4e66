#pragma once
// Text as Qt draws it, measured for the core's layout (forms/text_layout.h), which decides
// where each line of a caption goes and at what size.
#include "forms/text_layout.h"

#include <QFont>
#include <QFontMetricsF>

#include <optional>

class QPainter;

namespace rt::qt {

// A layout's font as Qt draws it at a pixel size.
QFont qtFont(const Font& font, int pixelSize);

// Qt draws a glyph at the quarter of a device pixel below its place, the browser at the
// nearest quarter: text drawn this much to the right lands where the browser puts it.
double glyphNudge(const QPainter& painter);

// The application's style (Qt's choice, or -style) draws the widgets' captions nudged so.
void nudgeWidgetTexts();

class QtTextMetrics final : public TextMetrics {
public:
    double advance(const Font& font, int pixelSize, std::string_view text) const override;
    FontVertical vertical(const Font& font, int pixelSize) const override;

private:
    const QFontMetricsF& metricsOf(const Font& font, int pixelSize) const;
    // A layout measures many lines at one font and size in turn: its metrics are kept.
    mutable Font font_;
    mutable int pixelSize_ = 0;
    mutable std::optional<QFontMetricsF> metrics_;
};

} // namespace rt::qt
