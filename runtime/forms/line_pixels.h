#pragma once
// The pixels a line one pixel wide covers, decided once for every backend: the whole pixels
// of its Bresenham path, both ends included, in runs along its major axis. Its ends may lie
// far outside the client area (a screen clamps them to 2^24): it is clipped to the client
// area, a pixel to spare, before it is walked.
#include <vector>

namespace rt {

// Pixels [x, x + w) by [y, y + h).
struct PixelRun {
    int x, y, w, h;
    bool operator==(const PixelRun&) const = default;
};

// The runs of a line between the pixels x1, y1 and x2, y2 in a client area width by height.
std::vector<PixelRun> linePixels(int x1, int y1, int x2, int y2, int width, int height);

} // namespace rt
