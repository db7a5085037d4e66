#pragma once
// What a frame of a form is, in pixels, decided once for every backend: the core paints the
// drawn controls (labels, pictures, images, lines) into a display list of a few primitives,
// and a backend replays them on its screen, laying out no text and walking no line itself.
#include "controls.h"
#include "line_pixels.h"
#include "text_layout.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace rt {

class FormHost;

// Pixels [x, x + w) by [y, y + h) of the client area; empty where w or h is not positive.
struct PixelBox {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool intersects(const PixelBox& o) const {
        return !empty() && !o.empty() && x < o.x + o.w && o.x < x + w && y < o.y + o.h &&
               o.y < y + h;
    }
    bool covers(const PixelBox& o) const {
        return x <= o.x && y <= o.y && x + w >= o.x + o.w && y + h >= o.y + o.h;
    }
    // The bounding box of both; an empty one adds nothing.
    PixelBox united(const PixelBox& o) const;
    PixelBox intersected(const PixelBox& o) const; // empty ({}) where they do not meet
    bool operator==(const PixelBox&) const = default;
};

// Pixels that may need painting again, as boxes that may overlap.
using Region = std::vector<PixelBox>;
PixelBox boundingBox(const Region& region);
// Every pixel of `box` lies in one of the region's boxes.
bool regionCovers(const Region& region, const PixelBox& box);

// The client area a frame is painted for: its scale and its size in pixels.
struct Screen {
    double unitsPerPixel = 1;
    int width = 0, height = 0;
    PixelBox client() const { return {0, 0, width, height}; }
    // A place in scale units in pixels, clamped to what a screen shows (clampPixel).
    PixelBox pixelBox(const Rect& scaleRect) const;
    bool operator==(const Screen&) const = default;
};

namespace draw {
// Colour over a box.
struct Fill {
    PixelBox box;
    Color colour;
    bool operator==(const Fill&) const = default;
};
// One line of a caption: its text, blanks included, drawn black at `pixelSize` with its
// baseline's left end at (x, baseline), nothing of it outside `clip` (the caption's box).
// `width` is its advance as the layout measured it.
struct GlyphRun {
    std::string text;
    Font font;
    int pixelSize = 0;
    double x = 0, baseline = 0, width = 0;
    PixelBox clip;
    bool operator==(const GlyphRun&) const = default;
};
// A picture's pixels from its top left, at its own size, into `place` (as much of the
// picture as the box it stands in shows).
struct Image {
    Picture picture;
    PixelBox place;
    bool operator==(const Image&) const = default;
};
// Whole pixels in one colour: a line's Bresenham path (line_pixels.h), a border's sides.
struct PixelRuns {
    Color colour;
    std::vector<PixelRun> runs;
    bool operator==(const PixelRuns&) const = default;
};
// The focus frame of the focused drawn control (focusFrameFor), drawn as the toolkit draws
// one, over `background`.
struct FocusFrame {
    PixelBox box;
    Color background;
    bool operator==(const FocusFrame&) const = default;
};
} // namespace draw

// Back to front. A backend replays it with std::visit and an overload for each primitive, so
// that a new primitive is a compile error in every backend until it draws it.
using Primitive =
    std::variant<draw::Fill, draw::GlyphRun, draw::Image, draw::PixelRuns, draw::FocusFrame>;
using DisplayList = std::vector<Primitive>;

// Where the focused drawn control shows its focus frame, or nothing (no focus, a native
// control's, not shown). The backend adds its own condition: its window has the focus.
std::optional<PixelBox> focusFrameBox(const Form& form, const Screen& screen);

// The pixels a drawn control covers as it paints itself, whether or not it is shown (their
// bounding box; its caption's whole box, a picture's part inside its box): the painter
// finds them, a DamageTracker keeps them between a control's changes.
class Extents {
public:
    virtual PixelBox extent(const Control& control, const Screen& screen) = 0;

protected:
    ~Extents() = default;
};

// Paints drawn controls into display lists, laying their captions out with a backend's
// TextMetrics (the layouts kept, as a caption is drawn again and again).
class Painter final : public Extents {
public:
    explicit Painter(const TextMetrics& metrics) : layouts_(metrics) {}
    PixelBox extent(const Control& control, const Screen& screen) override;
    // Appends what repaints `area`: the form's BackColor over it, each shown drawn control
    // whose extent meets it back to front in FormHost::stacking(), then the focus frame at
    // `focus` where that meets it. Nothing drawn is clipped to `area`: the backend clips.
    // Each control's extent as `extents` gives it (kept by a DamageTracker).
    void paint(const FormHost& host, const Screen& screen, const PixelBox& area,
               const std::optional<PixelBox>& focus, DisplayList& out, Extents& extents);
    void paint(const FormHost& host, const Screen& screen, const PixelBox& area,
               const std::optional<PixelBox>& focus, DisplayList& out) {
        paint(host, screen, area, focus, out, *this);
    }
    // The backend's fonts changed (loaded, another pixel ratio): text is measured anew.
    void clearLayouts() { layouts_.clear(); }

private:
    TextLayouts layouts_;
};

} // namespace rt
