#pragma once
#include "property.h"

#include <functional>
#include <string>

namespace rt {

class Form;

class Timer final : public PropertyOwner {
public:
    struct Settings {
        int interval = 0; // milliseconds; 0 never ticks
        bool enabled = true;
    };
    Timer(Form& form, std::string name, Settings settings);
    ~Timer();
    Timer(const Timer&) = delete;

    Property<bool> Enabled;
    Property<int> Interval;
    std::function<void()> OnTimer;

    const std::string& name() const { return name_; }
    Form& form() const { return form_; }
    // Enabled with a positive interval on a started form.
    bool ticking() const;

    void propertyChanged(Aspect aspect) override;

private:
    Form& form_;
    std::string name_;
};

} // namespace rt
