/*
 * Turns a line into runs of whole pixels: it clips the line to just outside the client area, then
 * walks a Bresenham path between the clipped ends and merges steps into boxes. Clipping first
 * bounds the walk by the client area's size, however far apart the ends are. A line that misses
 * the area gives no runs.
 */
#include "line_pixels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace rt {

std::vector<PixelRun> linePixels(int x1, int y1, int x2, int y2, int width, int height) {
    std::vector<PixelRun> runs;
    // Clipped (Liang-Barsky) to [-1, width + 1] by [-1, height + 1], in doubles: the ends
    // may be 2^24 apart.
    const double dx = double(x2) - x1, dy = double(y2) - y1;
    double t0 = 0, t1 = 1;
    // For each pair p, q the line is inside that edge where p * t <= q: negative p enters,
    // positive p leaves, zero runs parallel. From x 0 to 200 in a width of 99, the right edge
    // gives t = 100 / 200, so the line stops at x 100.
    const double edges[4][2] = {
        {-dx, x1 + 1.0}, {dx, width + 1.0 - x1}, {-dy, y1 + 1.0}, {dy, height + 1.0 - y1}};
    for (const auto& [p, q] : edges) {
        if (p == 0) {
            if (q < 0)
                return runs;
            continue;
        }
        const double t = q / p;
        if (p < 0) {
            if (t > t1)
                return runs;
            t0 = std::max(t0, t);
        } else {
            if (t < t0)
                return runs;
            t1 = std::min(t1, t);
        }
    }
    // Halves up, as the page's Math.round.
    const auto round = [](double v) { return int(std::floor(v + 0.5)); };
    int x = round(x1 + t0 * dx), y = round(y1 + t0 * dy);
    const int ex = round(x1 + t1 * dx), ey = round(y1 + t1 * dy);
    // ady is kept negative, so that one error term serves both axes.
    const int adx = std::abs(ex - x), ady = -std::abs(ey - y);
    const int sx = x < ex ? 1 : -1, sy = y < ey ? 1 : -1;
    int err = adx + ady, runX = x, runY = y;
    // Minimum and absolute difference keep the box positive when the line runs left or up.
    const auto flush = [&](int toX, int toY) {
        runs.push_back({std::min(runX, toX), std::min(runY, toY), std::abs(toX - runX) + 1,
                        std::abs(toY - runY) + 1});
    };
    for (;;) {
        if (x == ex && y == ey) {
            flush(x, y);
            return runs;
        }
        const int e2 = 2 * err;
        int nx = x, ny = y;
        if (e2 >= ady) {
            err += ady;
            nx += sx;
        }
        if (e2 <= adx) {
            err += adx;
            ny += sy;
        }
        // A run goes on while the step keeps to one row (or one column).
        if ((adx >= -ady && ny != y) || (adx < -ady && nx != x)) {
            // From (0, 0) to (3, 1) the row changes after (1, 0): this emits {0, 0, 2, 1}, and the
            // end emits {2, 1, 2, 1}.
            flush(x, y);
            runX = nx;
            runY = ny;
        }
        x = nx;
        y = ny;
    }
}

} // namespace rt
