#pragma once
// The greeting's text rules.
#include "library/types.h"

#include <string>
#include <string_view>

namespace greeter {

// The greeting chosen by the two choices, followed directly by the name as typed.
std::string composeGreeting(rt::Boolean isDay, rt::Boolean isStudent, std::string_view name);

// Only the empty text counts as no name: blanks are a name.
bool nameMissing(std::string_view name);

} // namespace greeter
