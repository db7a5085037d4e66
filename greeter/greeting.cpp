/*
 * Supplies the form with its wording and its test for an empty name, working on plain values so
 * that both can be checked without a window.
 */
#include "greeting.h"

#include "library/conversions.h"

namespace greeter {

std::string composeGreeting(rt::Boolean isDay, rt::Boolean isStudent, std::string_view name) {
    const char* greeting = nullptr;
    if (rt::isTrue(isDay))
        greeting = rt::isTrue(isStudent) ? "Preji dobry den studentu jmenem "
                                         : "Preji dobry den studentce jmenem ";
    else
        greeting = rt::isTrue(isStudent) ? "Preji dobrou noc studentu jmenem "
                                         : "Preji dobrou noc studentce jmenem ";
    // Each literal ends in a space, so no separator is added before the name.
    return greeting + std::string(name);
}

bool nameMissing(std::string_view name) {
    return rt::textEquals(name, "");
}

} // namespace greeter
