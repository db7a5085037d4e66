#pragma once
// The fall as the program's rules state it, step by step on the bricks themselves: every
// position read at each use, every brick 0..brickCount-1 visited by each support scan, in
// increasing order. Slow and plain on purpose: the oracle the model is held to, and the
// baseline its benchmark beats.
#include "brick_pyramid.h"
#include "library/conversions.h"

namespace brickfall::reference {

inline void SpadniCihlu(BrickArray& bricks, Integer brickCount, Integer k, Single floor) {
    Integer nextTop = rt::nearestInteger(double(bricks.height(k)) + bricks.top(k));
    for (;;) {
        if (rt::toSingle(double(nextTop) + bricks.height(k)) > floor)
            return;
        const int last = brickCount - 1;
        for (int i = 0; i <= last; ++i) {
            const Integer b = Integer(i);
            if (!rt::isTrue(bricks.visible(b)) || !(bricks.top(b) == Single(nextTop)))
                continue;
            const bool leftEdgeUnder =
                bricks.left(b) >= bricks.left(k) &&
                rt::toSingle(double(bricks.left(k)) + bricks.width(k)) > bricks.left(b);
            const bool rightEdgeInside =
                rt::toSingle(double(bricks.left(b)) + bricks.width(b)) > bricks.left(k) &&
                rt::toSingle(double(bricks.left(k)) + bricks.width(k)) >
                    rt::toSingle(double(bricks.left(b)) + bricks.width(b));
            if (leftEdgeUnder || rightEdgeInside)
                return;
        }
        bricks.setTop(k, Single(nextTop));
        nextTop = rt::nearestInteger(double(nextTop) + bricks.height(k));
    }
}

inline void removeBrick(BrickArray& bricks, Integer brickCount, Integer index, Single floor) {
    bricks.setVisible(index, rt::kFalse);
    for (int k = index - 1; k >= 0; --k)
        SpadniCihlu(bricks, brickCount, Integer(k), floor);
}

} // namespace brickfall::reference
