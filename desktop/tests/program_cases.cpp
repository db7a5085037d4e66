/*
 * Keeps the one list of program cases that registrations fill and the tests read, and steps a
 * driver's clock towards a condition.
 */
#include "program_cases.h"

namespace desktop_tests {

// A function-local static is built on the first call, so registrations during static
// initialisation may run in any file order.
std::vector<ProgramCase>& programs() {
    static std::vector<ProgramCase> all;
    return all;
}

bool advanceUntil(rt::testing::Driver& d, const std::function<bool()>& done,
                  std::chrono::milliseconds step, std::chrono::milliseconds limit) {
    for (auto t = std::chrono::milliseconds(0); t < limit && !done(); t += step)
        d.advance(step);
    return done();
}

} // namespace desktop_tests
