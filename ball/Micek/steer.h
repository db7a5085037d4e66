#pragma once
// Micek's rules: the throw with a quarter of the aim line a tick, the step with no walls,
// and the steer that pulls the ball toward the end of the line held out of it.
#include "ball_state.h"

namespace micek {

// Always puts the centre on the line's start (x1, y1). A standing ball also takes its step
// and radius from the line and the image: then the answer is true and the flight starts.
bool throwBall(ball::BallState& state, rt::Single x1, rt::Single y1, rt::Single x2, rt::Single y2,
               rt::Single imageWidth, bool flying);

// One tick: the centre moves by the step; gives the image's new corner.
ball::Point stepBall(ball::BallState& state);

// Adds an eighth of the line, from its start just pinned to the ball to its end, to the step.
void steerBall(ball::BallState& state, rt::Single x1, rt::Single y1, rt::Single x2, rt::Single y2);

} // namespace micek
