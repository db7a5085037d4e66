#include "label_text.h"

#include <QFontMetrics>
#include <QHash>
#include <QRect>

#include <algorithm>

namespace rt::qt {
namespace {

bool fits(const QFont& font, const QSize& box, const QString& text, int flags) {
    const QFontMetrics metrics(font);
    const QRect needed = metrics.boundingRect(QRect(QPoint(0, 0), box), flags, text);
    return needed.width() <= box.width() && needed.height() - metrics.descent() <= box.height();
}

// A caption as fitted: its text, font, box and flags.
struct Fitting {
    QString text, font;
    QSize box;
    int flags;
    bool operator==(const Fitting&) const = default;
    friend size_t qHash(const Fitting& f, size_t seed = 0) {
        return qHashMulti(seed, f.text, f.font, f.box.width(), f.box.height(), f.flags);
    }
};

int fittedPixelSize(const QFont& font, const QSize& box, const QString& text, int flags) {
    if (fits(font, box, text, flags))
        return font.pixelSize();
    // Wrapping makes fitting uneven in the size, so the sizes just below are tried in turn
    // (a locale's longer text needs a few pixels less); past those, halving bounds the work.
    constexpr int kStepped = 16;
    QFont probe = font;
    int size = font.pixelSize() - 1;
    for (const int last = std::max(1, size - kStepped); size > last; --size) {
        probe.setPixelSize(size);
        if (fits(probe, box, text, flags))
            return size;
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
    return low;
}

} // namespace

QFont fittedFont(const QFont& font, const QSize& box, const QString& text, int flags) {
    if (text.isEmpty() || box.isEmpty() || font.pixelSize() <= 1)
        return font;
    // A caption is painted again and again (a clock every second, every expose): its size is
    // measured once for its font and box.
    static QHash<Fitting, int> sizes;
    const Fitting key{text, font.key(), box, flags};
    auto it = sizes.constFind(key);
    if (it == sizes.constEnd()) {
        if (sizes.size() >= 256)
            sizes.clear();
        it = sizes.insert(key, fittedPixelSize(font, box, text, flags));
    }
    if (*it == font.pixelSize())
        return font;
    QFont fitted = font;
    fitted.setPixelSize(*it);
    return fitted;
}

} // namespace rt::qt
