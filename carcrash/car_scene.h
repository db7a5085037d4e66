#pragma once
// The cars' state and rules: the blue car drives to the last release, the red car comes
// in from the right, and both stop when their rectangles overlap. No window needed.
#include "library/types.h"

namespace carcrash {

// A car picture's rectangle, in pixels from the client area's top left.
struct CarRect final {
    rt::Single Left = 0, Top = 0, Width = 0, Height = 0;

    // Each coordinate is a Single: computed in double, narrowed once.
    rt::Single centreX() const { return rt::toSingle(double(Left) + double(Width) / 2); }
    rt::Single centreY() const { return rt::toSingle(double(Top) + double(Height) / 2); }
    rt::Single right() const { return rt::toSingle(double(Left) + double(Width)); }
    rt::Single bottom() const { return rt::toSingle(double(Top) + double(Height)); }

    bool operator==(const CarRect&) const = default;
};

class CarScene final {
public:
    CarRect blueCar; // pbAuto0
    CarRect redCar;  // pbAuto1
    rt::Integer targetX = 0;
    rt::Integer targetY = 0;
    rt::Integer stepX = 0;
    rt::Integer stepY = 0;
    rt::Boolean blueRunning = rt::kFalse; // Timer1
    rt::Boolean redRunning = rt::kFalse;  // Timer2

    // Blue waits beyond the left edge, vertically centred; red beyond the right edge.
    void placeCars(rt::Single clientWidth, rt::Single clientHeight);
    // Sends the blue car's centre to (x, y), rounded half to even; throws
    // rt::OverflowError for a point beyond the 16-bit range, changing nothing.
    void aimBlueCar(rt::Single x, rt::Single y);
    // Puts the red car back beyond the right edge and sets it going.
    void launchRedCar(rt::Single clientWidth);
    void stepBlueCar();
    void stepRedCar();
    rt::Boolean carsOverlap() const;
};

} // namespace carcrash
