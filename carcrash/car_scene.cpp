/*
 * Moves two car rectangles one tick at a time and decides when they stop. placeCars needs the car
 * sizes set beforehand; aimBlueCar and launchRedCar then each raise a running flag, which the step
 * methods clear. Only the red step looks for a crash, so blue can drive across red until red next
 * moves.
 */
#include "car_scene.h"

#include "library/conversions.h"

namespace carcrash {

using rt::Single;
using rt::toSingle;

void CarScene::placeCars(Single clientWidth, Single clientHeight) {
    blueCar.Left = toSingle(-double(blueCar.Width));
    blueCar.Top = toSingle(double(clientHeight) / 2 - double(blueCar.Height) / 2);
    redCar.Left = clientWidth;
}

void CarScene::aimBlueCar(Single x, Single y) {
    // Round first, so that a point no Integer holds leaves the car as it was.
    const rt::Integer tx = rt::nearestInteger(x);
    const rt::Integer ty = rt::nearestInteger(y);
    // A centre already on the point still gets 10, not 0, so the axis moves once before
    // stepBlueCar snaps it back.
    stepX = blueCar.centreX() > x ? -10 : 10;
    stepY = blueCar.centreY() > y ? -10 : 10;
    targetX = tx;
    targetY = ty;
    blueRunning = rt::kTrue;
}

void CarScene::launchRedCar(Single clientWidth) {
    redCar.Left = clientWidth;
    redRunning = rt::kTrue;
}

void CarScene::stepBlueCar() {
    // Move first, then test: a centre at -64 aimed at 300 is at 296 after 36 ticks, then 306, and
    // is set back to 300.
    blueCar.Left = toSingle(double(blueCar.Left) + stepX);
    blueCar.Top = toSingle(double(blueCar.Top) + stepY);
    // An axis stops once its centre has gone past the target, and is snapped onto it.
    if ((stepX > 0 && blueCar.centreX() > targetX) || (stepX < 0 && blueCar.centreX() < targetX)) {
        stepX = 0;
        blueCar.Left = toSingle(double(targetX) - double(blueCar.Width) / 2);
    }
    if ((stepY > 0 && blueCar.centreY() > targetY) || (stepY < 0 && blueCar.centreY() < targetY)) {
        stepY = 0;
        blueCar.Top = toSingle(double(targetY) - double(blueCar.Height) / 2);
    }
    if (stepX == 0 && stepY == 0)
        blueRunning = rt::kFalse;
}

void CarScene::stepRedCar() {
    redCar.Left = toSingle(double(redCar.Left) - 10);
    if (rt::isTrue(carsOverlap())) {
        blueRunning = rt::kFalse;
        redRunning = rt::kFalse;
    }
}

rt::Boolean CarScene::carsOverlap() const {
    const CarRect& b = blueCar;
    const CarRect& r = redCar;
    return rt::toBoolean(r.bottom() > b.Top && b.bottom() > r.Top && b.right() > r.Left &&
                         r.right() > b.Left);
}

} // namespace carcrash
