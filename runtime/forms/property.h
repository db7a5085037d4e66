#pragma once
// A control property: reads like a plain value, and tells its owner when it changes so that
// the screen can follow. What is written reads back exactly.
#include <cmath>
#include <type_traits>
#include <utility>

namespace rt {

// What a change touches, so that a backend redraws no more than it must.
enum class Aspect { Geometry, Visibility, Content, Value, Style, Enabled };

class PropertyOwner {
public:
    virtual void propertyChanged(Aspect aspect) = 0;

protected:
    ~PropertyOwner() = default;
};

template <class T> class Property {
public:
    Property(PropertyOwner& owner, Aspect aspect, T initial = T{})
        : owner_(&owner), aspect_(aspect), value_(std::move(initial)) {}
    Property(const Property&) = delete;

    operator const T&() const { return value_; }
    const T& get() const { return value_; }

    Property& operator=(const T& v) {
        if (!same(v)) {
            value_ = v;
            owner_->propertyChanged(aspect_);
        }
        return *this;
    }
    Property& operator=(const Property& other) { return *this = other.get(); }

private:
    bool same(const T& v) const {
        if constexpr (std::is_floating_point_v<T>) {
            // -0 and 0 differ in what reads back; NaN equals NaN for "no change".
            return std::signbit(v) == std::signbit(value_) &&
                   (v == value_ || (std::isnan(v) && std::isnan(value_)));
        } else {
            return v == value_;
        }
    }

    PropertyOwner* owner_;
    Aspect aspect_;
    T value_;
};

} // namespace rt
