#pragma once
// Comparing a window drawn at a device-pixel ratio of 2 with the same window at 1.
#include <QImage>
#include <QRect>

#include <vector>

namespace desktop_tests {

// The largest difference of the three channels, 0..255.
int channelDistance(QRgb a, QRgb b);

// How far the 2x image, each 2 x 2 block averaged, lies from the 1x image. Texts drawn at
// either resolution differ a little along their edges; a layout that does not double, or
// doubles out of place, differs everywhere it has content.
struct Halved {
    double meanDistance = 0; // 0..255, over every pixel
    double farShare = 0;     // the share of pixels more than a quarter of the range apart
};
Halved compareHalved(const QImage& twice, const QImage& once);

// The 1x pixels inside the rectangles whose 2 x 2 block in the 2x image is not four copies
// of them: a picture grown by whole pixels, in its place, has none.
int blurredPixels(const QImage& twice, const QImage& once, const std::vector<QRect>& rects);

// The pixels of a rectangle (in 1x coordinates) that stand clearly apart from the
// background, counted in the image at its ratio: all of them, and the blended edge pixels
// among them, those not the black of the texts.
struct Ink {
    int pixels = 0;
    int edges = 0;
    QRect bounds; // in 1x coordinates, rounded outwards
};
Ink inkIn(const QImage& image, int ratio, QRect rect, QRgb background);

} // namespace desktop_tests
