#include "bounce.h"

namespace bounceball {

void throwBall(ball::BallState& state, rt::Single x1, rt::Single y1, rt::Single x2, rt::Single y2,
               rt::Single imageWidth) {
    ball::throwFromLine(state, x1, y1, x2, y2, imageWidth, 8);
}

ball::Point stepBall(ball::BallState& state, rt::Single scaleWidth, rt::Single scaleHeight) {
    ball::Vector2 nextCentre = state.ballCentre;
    ball::AddVector(nextCentre, state.ballVelocity);
    // Each test reads where the ball would go, not the velocity, so a ball larger than the
    // room meets both walls of an axis and keeps its direction on it. The top and left
    // tests are in Double; the bottom and right ones between Singles, as the walls are.
    ball::Vector2& v = state.ballVelocity;
    if (nextCentre.y - state.ballRadius < 0)
        v.y = -v.y;
    if (rt::toSingle(nextCentre.y + state.ballRadius) > scaleHeight)
        v.y = -v.y;
    if (nextCentre.x - state.ballRadius < 0)
        v.x = -v.x;
    if (rt::toSingle(nextCentre.x + state.ballRadius) > scaleWidth)
        v.x = -v.x;
    ball::AddVector(state.ballCentre, v);
    return ball::imageCornerFromState(state);
}

} // namespace bounceball
