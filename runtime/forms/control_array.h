#pragma once
// Controls of one name by 16-bit index from 0. Element 0 is laid out; a loaded element is a
// copy of element 0 (picture, size, position) that starts hidden.
#include "controls.h"
#include "library/errors.h"

#include <limits>
#include <stdexcept>

#include <functional>
#include <memory>
#include <vector>

namespace rt {

class ControlArrayBase {
public:
    std::function<void(Integer index)> Click;

    // The number of loaded elements.
    Integer Count() const { return count_; }
    bool isLoaded(Integer index) const;

protected:
    ControlArrayBase() = default;
    ~ControlArrayBase() = default;
    void adopt(Control& element, Integer index);
    void copyTemplate(Control& element, const Control& zero) { element.copyTemplate(zero); }
    // Tells the screen about an element once it is whole.
    void announce(Control& element);
    // Checked index into the elements; throws std::out_of_range for one not loaded.
    std::size_t slot(Integer index) const;
    std::vector<std::unique_ptr<Control>> elements_;
    Integer count_ = 0;
};

template <class T> class ControlArray final : public ControlArrayBase {
public:
    ControlArray(Container& parent, std::string name, const Layout& layout)
        : parent_(parent), name_(std::move(name)) {
        elements_.push_back(std::make_unique<T>(parent_, name_, layout));
        adopt(*elements_[0], 0);
    }

    T& operator[](Integer index) { return static_cast<T&>(*elements_[slot(index)]); }
    const T& operator[](Integer index) const {
        return static_cast<const T&>(*elements_[slot(index)]);
    }

    // Loads index as a hidden copy of element 0; loading one that is loaded is an error.
    void load(Integer index) {
        if (index < 0)
            throw std::out_of_range(name_ + ": záporný index prvku pole");
        if (isLoaded(index))
            throw std::invalid_argument(name_ + "(" + std::to_string(index) + ") je už načten");
        if (count_ == std::numeric_limits<Integer>::max())
            throw OverflowError();
        const T& zero = (*this)[0];
        Layout copy{.left = 0, .top = 0, .width = 0, .height = 0, .visible = false};
        auto element = std::make_unique<T>(parent_, name_, copy);
        copyTemplate(*element, zero);
        if (elements_.size() <= std::size_t(index))
            elements_.resize(std::size_t(index) + 1);
        elements_[std::size_t(index)] = std::move(element);
        adopt(*elements_[std::size_t(index)], index);
        announce(*elements_[std::size_t(index)]);
    }

    // Unloads an element other than element 0.
    void unload(Integer index) {
        if (index == 0)
            throw std::invalid_argument(name_ + "(0) nelze uvolnit");
        elements_[slot(index)].reset();
        --count_;
        while (!elements_.empty() && !elements_.back())
            elements_.pop_back();
    }

private:
    Container& parent_;
    std::string name_;
};

} // namespace rt
