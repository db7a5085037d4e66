#pragma once
// How a caption is laid out in its box, once for every backend: word wrap within the box's
// width, alignment, baselines, and the size it is drawn at. A backend measures text for it
// (TextMetrics) and draws each line's text at its point; it decides nothing of its own.
#include "controls.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rt {

// A font's vertical measures at one pixel size, in pixels.
struct FontVertical {
    double ascent = 0;
    double descent = 0;
    double lineSpacing = 0; // baseline to baseline: ascent, descent and the line gap
};

// How a backend's screen draws text: the font as it is drawn at a pixel size.
class TextMetrics {
public:
    // The advance width of a line of text, in pixels.
    virtual double advance(const Font& font, int pixelSize, std::string_view text) const = 0;
    virtual FontVertical vertical(const Font& font, int pixelSize) const = 0;

protected:
    ~TextMetrics() = default;
};

// The layout's size of a font in pixels: its points at 96 dpi, so that texts fit the
// controls they were laid out for whatever the screen says.
int layoutPixelSize(const Font& font);

// The smallest size a caption laid out at `pixelSize` is shrunk to: two thirds of it, and
// never below kLegibleFloor (nor above the layout's size).
inline constexpr int kLegibleFloor = 8;
int legibleFloor(int pixelSize);

struct TextLine {
    std::string text;    // as drawn, its blanks included
    double x = 0;        // where it starts, from the box's left, in pixels
    double baseline = 0; // from the box's top
    double width = 0;    // its advance
    bool operator==(const TextLine&) const = default;
};

struct TextLayout {
    int pixelSize = 0;
    std::vector<TextLine> lines; // those whose baseline lies within the box, top down
    bool whole = true;           // false: at the floor, broken within words or cut
    bool operator==(const TextLayout&) const = default;
};

// `text` in a box of width by height pixels at `font`, aligned 0 left, 1 right, 2 centre:
// at the layout's size where every line is as narrow as the box and the last baseline lies
// within it (a descender below it may be cut, as the layouts have it), else at the largest
// smaller size where that holds, down to the legible floor. Past the floor the text stays
// at the floor: a word wider than the box is broken where the box ends, and lines whose
// baseline lies below the box are left out. Lines break at blanks and at line ends
// (CR, LF, CR LF); the blanks at a break go, all others are drawn as they are.
TextLayout layOutText(const TextMetrics& metrics, std::string_view text, const Font& font,
                      int width, int height, int alignment);

// Layouts already made: a caption is drawn again and again (a clock every second, every
// expose). The metrics stay those of one backend; clear() when its fonts change.
class TextLayouts {
public:
    explicit TextLayouts(const TextMetrics& metrics, std::size_t capacity = 256)
        : metrics_(metrics), capacity_(capacity) {}
    const TextLayout& get(std::string_view text, const Font& font, int width, int height,
                          int alignment);
    void clear() { layouts_.clear(); }
    std::size_t size() const { return layouts_.size(); }

private:
    struct Key {
        std::string text;
        Font font;
        int width, height, alignment;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    const TextMetrics& metrics_;
    std::size_t capacity_;
    std::unordered_map<Key, TextLayout, KeyHash> layouts_;
};

} // namespace rt
