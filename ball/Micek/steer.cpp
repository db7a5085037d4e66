/*
 * Changes the ball's state; the form's tick steps first and steers after, so a pull moves the ball
 * from the next tick on.
 */
#include "steer.h"

namespace micek {

bool throwBall(ball::BallState& state, rt::Single x1, rt::Single y1, rt::Single x2, rt::Single y2,
               rt::Single imageWidth, bool flying) {
    state.ballCentre = {double(x1), double(y1)};
    if (flying)
        return false;
    ball::throwFromLine(state, x1, y1, x2, y2, imageWidth, 4);
    return true;
}

ball::Point stepBall(ball::BallState& state) {
    ball::AddVector(state.ballCentre, state.ballVelocity);
    return ball::imageCornerFromState(state);
}

void steerBall(ball::BallState& state, rt::Single x1, rt::Single y1, rt::Single x2, rt::Single y2) {
    ball::Vector2 pull{double(x2) - double(x1), double(y2) - double(y1)};
    pull = {pull.x / 8, pull.y / 8};
    ball::AddVector(state.ballVelocity, pull);
}

} // namespace micek
