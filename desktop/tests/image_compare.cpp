/*
 * Measures how closely a window drawn at twice the size follows the same window at normal size,
 * reading images pixel by pixel. The two comparisons walk 1x coordinates and look up the block
 * starting at (2x, 2y), so the 2x image must be at least twice as wide and high. The ink count
 * reads one image at a given ratio and reports back in 1x coordinates. Tolerant checks share one
 * channel distance, which ignores alpha.
 */
#include "image_compare.h"

#include <algorithm>
#include <cstdlib>

namespace desktop_tests {

namespace {
constexpr int kApart = 24; // a pixel this far from a colour is not that colour
}

int channelDistance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

Halved compareHalved(const QImage& twice, const QImage& once) {
    double sum = 0;
    int far = 0;
    for (int y = 0; y < once.height(); ++y)
        for (int x = 0; x < once.width(); ++x) {
            int r = 0, g = 0, b = 0;
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i) {
                    const QRgb p = twice.pixel(2 * x + i, 2 * y + j);
                    r += qRed(p), g += qGreen(p), b += qBlue(p);
                }
            // Integer division drops the remainder: a channel of 255, 255, 255 and 0 averages 191,
            // which is 64 from 255 and so not yet far.
            const int distance = channelDistance(qRgb(r / 4, g / 4, b / 4), once.pixel(x, y));
            sum += distance;
            far += distance > 64;
        }
    const double n = double(once.width()) * once.height();
    return {sum / n, far / n};
}

int blurredPixels(const QImage& twice, const QImage& once, const std::vector<QRect>& rects) {
    int blurred = 0;
    for (const QRect& r : rects)
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QRgb p = once.pixel(x, y);
                // The whole value must match, alpha included. A pixel lying in two of the
                // rectangles counts twice.
                blurred += twice.pixel(2 * x, 2 * y) != p || twice.pixel(2 * x + 1, 2 * y) != p ||
                           twice.pixel(2 * x, 2 * y + 1) != p ||
                           twice.pixel(2 * x + 1, 2 * y + 1) != p;
            }
    return blurred;
}

Ink inkIn(const QImage& image, int ratio, QRect rect, QRgb background) {
    Ink ink;
    int left = rect.right() * ratio, right = -1, top = rect.bottom() * ratio, bottom = -1;
    for (int y = rect.top() * ratio; y < (rect.bottom() + 1) * ratio; ++y)
        for (int x = rect.left() * ratio; x < (rect.right() + 1) * ratio; ++x) {
            const QRgb p = image.pixel(x, y);
            if (channelDistance(p, background) <= kApart)
                continue;
            ++ink.pixels;
            ink.edges += channelDistance(p, qRgb(0, 0, 0)) > kApart;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    // Without ink the extremes still hold their starting values, so the bounds stay a null QRect.
    // With a ratio of 2, device columns 10 to 15 become 5 to 7.
    if (ink.pixels)
        ink.bounds =
            QRect(QPoint(left / ratio, top / ratio), QPoint(right / ratio, bottom / ratio));
    return ink;
}

} // namespace desktop_tests
