#pragma once
// How a label's caption is fitted to its box: the layout's font where the text shows whole
// in it, a smaller one where it would not (a locale's longer time or date, a long name).
#include <QFont>
#include <QSize>
#include <QString>

namespace rt::qt {

// The font `text` is drawn in, word-wrapped in a box of `box` pixels with the QPainter text
// `flags` given: `font` itself when every line is as narrow as the box and the last line's
// baseline lies within it (a descender below it may be cut, as the layouts have it), else
// the largest smaller pixel size at which that holds (searched exactly within 16 pixels of
// the layout's size, by halving below that), down to 1 pixel.
QFont fittedFont(const QFont& font, const QSize& box, const QString& text, int flags);

} // namespace rt::qt
