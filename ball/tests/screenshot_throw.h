#pragma once
// The throw both ball programs' screenshot scenes begin with, seen with real pointer events.
#include "testing/xvfb.h"

#include <QImage>
#include <QPoint>
#include <QRect>

namespace screenshots {

inline constexpr QRgb kBallGreen = qRgb(0, 128, 0);

// A press beside the ball (a press on the ball is the image's) shows the aim line from the
// ball's centre; the pointer dragged to the line's end and let go throws the ball.
inline void throwBall(rt::testing::XvfbSession& s, const QPoint ball, QPoint line) {
    s.moveTo(ball.x() + 20, ball.y() + 20);
    s.press();
    for (int step = 1; step <= 6; ++step)
        s.moveTo(ball.x() + line.x() * step / 6, ball.y() + line.y() * step / 6);
    s.release();
}

// The ball, seen whole, at least this far from where it stood at the start.
inline auto flownFrom(const QImage& start, int distance) {
    const QPoint from = rt::testing::boundsOf(start, kBallGreen).center();
    return [from, distance](const QImage& now) {
        const QRect ball = rt::testing::boundsOf(now, kBallGreen);
        return ball.width() == 19 && ball.height() == 19 &&
               (ball.center() - from).manhattanLength() >= distance;
    };
}

} // namespace screenshots
