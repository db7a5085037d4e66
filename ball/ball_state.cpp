/*
 * Keeps the ball's motion in Double and narrows to Single for the controls, so one tick's rounding
 * does not feed the next.
 */
#include "ball_state.h"

namespace ball {

void AddVector(Vector2& target, const Vector2& delta) {
    target.x = target.x + delta.x;
    target.y = target.y + delta.y;
}

void throwFromLine(BallState& state, rt::Single x1, rt::Single y1, rt::Single x2, rt::Single y2,
                   rt::Single imageWidth, int divisor) {
    state.ballCentre = {double(x1), double(y1)};
    state.ballVelocity = {double(x2) - double(x1), double(y2) - double(y1)};
    // The division is in Double and keeps fractions: 750 twips by 4 is 187.5 a tick.
    state.ballVelocity = {state.ballVelocity.x / divisor, state.ballVelocity.y / divisor};
    state.ballRadius = double(imageWidth) / 2;
}

Point ballCentreFromImage(rt::Single left, rt::Single top, rt::Single width, rt::Single height) {
    return {rt::toSingle(double(width) / 2 + double(left)),
            rt::toSingle(double(height) / 2 + double(top))};
}

Point imageCornerFromState(const BallState& state) {
    // The one radius serves both axes, which suits a square image: 4477.5 - 157.5 gives 4320.
    return {rt::toSingle(state.ballCentre.x - state.ballRadius),
            rt::toSingle(state.ballCentre.y - state.ballRadius)};
}

} // namespace ball
