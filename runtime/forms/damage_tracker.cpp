#include "damage_tracker.h"

#include <cstdint>

namespace rt {
namespace {

// More boxes than this are painted as their bounding box: many small boxes cost more in
// passes over the controls than their bounding box does to fill (a pyramid of bricks).
constexpr std::size_t kMostBoxes = 64;

// Overlapping boxes (a control's old and new place after a short move) as their union where
// that is not much larger than the two: one pass over the controls, no pixel painted twice.
void mergeOverlapping(Region& boxes) {
    const auto area = [](const PixelBox& r) { return std::int64_t(r.w) * r.h; };
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < boxes.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < boxes.size() && !merged; ++j) {
                const PixelBox u = boxes[i].united(boxes[j]);
                if (boxes[i].intersects(boxes[j]) &&
                    area(u) <= 2 * (area(boxes[i]) + area(boxes[j]))) {
                    boxes[i] = u;
                    boxes.erase(boxes.begin() + std::ptrdiff_t(j));
                    merged = true; // the grown one may now overlap others
                }
            }
    }
}

} // namespace

DamageTracker::Known* DamageTracker::find(const Control& control) {
    auto it = known_.find(&control);
    return it == known_.end() ? nullptr : &it->second;
}

void DamageTracker::added(const Control& control) {
    Known& k = known_[&control];
    k = Known{};
    k.stale = k.changed = true;
    stale_.insert(&control);
    changed_.push_back(&control);
}

bool DamageTracker::changed(const Control& control, const Screen& screen) {
    Known* k = find(control);
    if (!k)
        return false;
    k->extentKept = false;
    // Where it was painted, again at each change: a paint may have come between two.
    damage(k->painted, screen);
    if (!k->changed) {
        k->changed = true;
        changed_.push_back(&control);
    }
    if (!k->stale) {
        k->stale = true;
        stale_.insert(&control);
    }
    return true;
}

void DamageTracker::removed(const Control& control, const Screen& screen) {
    if (auto it = known_.find(&control); it != known_.end()) {
        damage(it->second.painted, screen);
        known_.erase(it);
    }
    stale_.erase(&control);
}

void DamageTracker::damage(const PixelBox& box, const Screen& screen) {
    const PixelBox r = box.intersected(screen.client());
    if (r.empty() || (damage_.size() == 1 && damage_[0].covers(screen.client())))
        return;
    if (r.covers(screen.client()))
        damage_.clear(); // one paint of everything
    // A place damaged again before the flush (a control changed in steps) is listed once.
    if (damage_.empty() || !damage_.back().covers(r))
        damage_.push_back(r);
}

PixelBox DamageTracker::extent(const Control& control, const Screen& screen) {
    Known* k = find(control);
    if (!k)
        return painter_.extent(control, screen);
    if (!(screen == extentScreen_)) {
        // A line's pixels are clamped to the screen, and the scale may have changed.
        for (auto& [c, other] : known_)
            other.extentKept = false;
        extentScreen_ = screen;
    }
    if (!k->extentKept) {
        k->extent = painter_.extent(control, screen);
        k->extentKept = true;
    }
    return k->extent;
}

void DamageTracker::paint(const FormHost& host, const Screen& screen, const PixelBox& area,
                          const std::optional<PixelBox>& focus, DisplayList& out) {
    painter_.paint(host, screen, area, focus, out,
                   [&](const Control& c) { return extent(c, screen); });
}

Region DamageTracker::flush(const Screen& screen, const std::optional<PixelBox>& focusFrame,
                            std::vector<const Control*>* changed) {
    for (const Control* c : changed_) {
        Known* k = find(*c);
        if (!k || !k->changed)
            continue; // removed, or listed again after it was removed and added
        k->changed = false;
        if (changed)
            changed->push_back(c);
        if (c->shown())
            damage(extent(*c, screen), screen);
    }
    changed_.clear();
    if (const PixelBox frame = focusFrame.value_or(PixelBox{}); frame != frameShown_) {
        damage(frameShown_, screen);
        damage(frame, screen);
        frameShown_ = frame;
    }
    Region out;
    out.swap(damage_);
    if (out.size() > kMostBoxes)
        out.assign(1, boundingBox(out));
    mergeOverlapping(out);
    return out;
}

void DamageTracker::painted(const Region& region, const Screen& screen) {
    const PixelBox bounds = boundingBox(region);
    for (auto it = stale_.begin(); it != stale_.end();) {
        const Control& c = **it;
        Known& k = known_[&c];
        PixelBox& on = k.painted;
        const PixelBox now =
            c.shown() ? extent(c, screen).intersected(screen.client()) : PixelBox{};
        const bool drawn = now.intersects(bounds);
        const bool covered = on.empty() || (on.intersects(bounds) && regionCovers(region, on));
        if (covered)
            on = drawn ? now : PixelBox{};
        else if (drawn)
            on = on.united(now);
        if (on == now) {
            k.stale = false;
            it = stale_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace rt
