#pragma once
// The function library's own errors. None of them ends a program: the event dispatch
// catches whatever escapes a handler and shows it.
#include <stdexcept>
#include <string>

namespace rt::inline library {

class BasicError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A value that does not fit the target type (a 16-bit Integer, a finite Double).
class OverflowError final : public BasicError {
public:
    OverflowError() : BasicError("Přetečení") {}
};

// A text that is no number where a number is required.
class TypeMismatchError final : public BasicError {
public:
    TypeMismatchError() : BasicError("Neslučitelný typ") {}
};

} // namespace rt::inline library
