#pragma once
// bounceball's rules: the throw with an eighth of the aim line a tick, and the step that
// turns the ball at the four edges of the client area.
#include "ball_state.h"

namespace bounceball {

// From the line's start (x1, y1) toward its end: the whole state is replaced.
void throwBall(ball::BallState& state, rt::Single x1, rt::Single y1, rt::Single x2, rt::Single y2,
               rt::Single imageWidth);

// One tick between the walls 0..scaleWidth and 0..scaleHeight; gives the image's new corner.
ball::Point stepBall(ball::BallState& state, rt::Single scaleWidth, rt::Single scaleHeight);

} // namespace bounceball
