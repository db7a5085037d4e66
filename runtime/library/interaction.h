#pragma once
// What the function library needs of its host: showing a message box and ending the
// program. The forms runtime implements both.
#include <string>

namespace rt::inline library {

enum class MessageStyle : int { OkOnly = 0, Critical = 16 };

struct MessageBoxRequest {
    std::string text;
    MessageStyle style = MessageStyle::OkOnly;
    std::string title; // already defaulted to the program's name

    bool operator==(const MessageBoxRequest&) const = default;
};

// Shows a message box and returns when the user dismisses it.
class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    virtual void show(const MessageBoxRequest& request) = 0;
};

} // namespace rt::inline library
