#include "label_text.h"

#include <QFontMetrics>
#include <QRect>

#include <algorithm>

namespace rt::qt {
namespace {

bool fits(const QFont& font, const QSize& box, const QString& text, int flags) {
    const QFontMetrics metrics(font);
    const QRect needed = metrics.boundingRect(QRect(QPoint(0, 0), box), flags, text);
    return needed.width() <= box.width() && needed.height() - metrics.descent() <= box.height();
}

} // namespace

QFont fittedFont(const QFont& font, const QSize& box, const QString& text, int flags) {
    if (text.isEmpty() || box.isEmpty() || font.pixelSize() <= 1 || fits(font, box, text, flags))
        return font;
    // Wrapping makes fitting uneven in the size, so the sizes just below are tried in turn
    // (a locale's longer text needs a few pixels less); past those, halving bounds the work.
    constexpr int kStepped = 16;
    QFont probe = font;
    int size = font.pixelSize() - 1;
    for (const int last = std::max(1, size - kStepped); size > last; --size) {
        probe.setPixelSize(size);
        if (fits(probe, box, text, flags))
            return probe;
    }
    int low = 1, high = size;
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        probe.setPixelSize(mid);
        if (fits(probe, box, text, flags))
            low = mid;
        else
            high = mid - 1;
    }
    probe.setPixelSize(low);
    return probe;
}

} // namespace rt::qt
