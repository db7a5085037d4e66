#pragma once
// The thrown ball as both ball programs keep it: a centre and a step a tick in Double, and
// the two conversions between that state and the ball image's Single coordinates.
#include "library/types.h"

namespace ball {

// A point or a displacement in twips of the client area, from its top left, y downward.
struct Vector2 {
    rt::Double x = 0;
    rt::Double y = 0;
    bool operator==(const Vector2&) const = default;
};

// target += delta, x then y, in Double.
void AddVector(Vector2& target, const Vector2& delta);

// All zero until the first throw.
struct BallState {
    Vector2 ballCentre;
    Vector2 ballVelocity; // the displacement at each tick
    rt::Double ballRadius = 0;
};

// The throw from the aim line that both programs make: the centre on the line's start, a step
// of the line from start to end divided by `divisor` (each difference kept in Double), and a
// radius of half the image's width.
void throwFromLine(BallState& state, rt::Single x1, rt::Single y1, rt::Single x2, rt::Single y2,
                   rt::Single imageWidth, int divisor);

// A place on the form in Singles, as a control keeps it.
struct Point {
    rt::Single x = 0;
    rt::Single y = 0;
    bool operator==(const Point&) const = default;
};

// Width / 2 + Left across and Height / 2 + Top down, each narrowed once.
Point ballCentreFromImage(rt::Single left, rt::Single top, rt::Single width, rt::Single height);

// The image's top-left corner for the state's centre: centre - radius, narrowed once.
Point imageCornerFromState(const BallState& state);

} // namespace ball
