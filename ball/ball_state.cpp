#include "ball_state.h"

namespace ball {

void AddVector(Vector2& target, const Vector2& delta) {
    target.x = target.x + delta.x;
    target.y = target.y + delta.y;
}

Point ballCentreFromImage(rt::Single left, rt::Single top, rt::Single width, rt::Single height) {
    return {rt::toSingle(double(width) / 2 + double(left)),
            rt::toSingle(double(height) / 2 + double(top))};
}

Point imageCornerFromState(const BallState& state) {
    return {rt::toSingle(state.ballCentre.x - state.ballRadius),
            rt::toSingle(state.ballCentre.y - state.ballRadius)};
}

} // namespace ball
