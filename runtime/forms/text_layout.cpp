#include "text_layout.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace rt {
namespace {

constexpr char kBlank = ' ';

bool isLineEnd(char c) {
    return c == '\n' || c == '\r';
}

// Where a code point starts in UTF-8: not on a continuation byte.
bool startsCodePoint(std::string_view s, std::size_t i) {
    return i == 0 || i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80;
}

struct Wrapped {
    std::string text;
    double width;
};

class Wrapper {
public:
    Wrapper(const TextMetrics& metrics, const Font& font, int pixelSize, int width)
        : metrics_(metrics), font_(font), px_(pixelSize), width_(width) {}

    // The lines of `text`, at most `limit`; with `breakWords`, a word wider than the box is
    // broken where the box ends, else it stands on a line of its own, too wide.
    std::vector<Wrapped> wrap(std::string_view text, bool breakWords, std::size_t limit) {
        std::vector<Wrapped> lines;
        std::size_t at = 0;
        while (lines.size() < limit) {
            std::size_t end = at;
            while (end < text.size() && !isLineEnd(text[end]))
                ++end;
            paragraph(text.substr(at, end - at), breakWords, limit, lines);
            if (end >= text.size())
                break;
            const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
            at = end + (crlf ? 2 : 1);
        }
        if (lines.size() > limit)
            lines.resize(limit);
        return lines;
    }

    double advance(std::string_view s) const { return metrics_.advance(font_, px_, s); }

private:
    void paragraph(std::string_view para, bool breakWords, std::size_t limit,
                   std::vector<Wrapped>& lines) {
        // A line holds the paragraph's leading blanks with its first word; a break drops
        // the blanks it falls on.
        std::string line;
        bool hasWord = false;
        std::size_t at = 0;
        while (at < para.size() && lines.size() < limit) {
            std::size_t wordStart = at;
            while (wordStart < para.size() && para[wordStart] == kBlank)
                ++wordStart;
            if (wordStart == para.size())
                break; // trailing blanks show nothing and take no room
            std::size_t wordEnd = wordStart;
            while (wordEnd < para.size() && para[wordEnd] != kBlank)
                ++wordEnd;
            const std::string_view blanks = para.substr(at, wordStart - at);
            const std::string_view word = para.substr(wordStart, wordEnd - wordStart);
            at = wordEnd;
            std::string next = line;
            next += blanks;
            next += word;
            if (hasWord && advance(next) > width_) {
                push(std::move(line), lines);
                line = std::string(word);
            } else {
                line = std::move(next);
            }
            hasWord = true;
            if (breakWords)
                breakWithin(line, lines, limit);
        }
        if (lines.size() < limit)
            push(std::move(line), lines);
    }

    // While the line is wider than the box, its longest start that is not goes on a line of
    // its own (one code point at least, so that the text moves on).
    void breakWithin(std::string& line, std::vector<Wrapped>& lines, std::size_t limit) {
        while (lines.size() < limit && advance(line) > width_) {
            std::vector<std::size_t> cuts; // where a code point starts, after the first
            for (std::size_t i = 1; i < line.size(); ++i)
                if (startsCodePoint(line, i))
                    cuts.push_back(i);
            if (cuts.empty())
                return;
            const auto fits = std::partition_point(cuts.begin(), cuts.end(), [&](std::size_t c) {
                return advance(std::string_view(line).substr(0, c)) <= width_;
            });
            const std::size_t cut = fits == cuts.begin() ? cuts.front() : *(fits - 1);
            push(line.substr(0, cut), lines);
            line.erase(0, cut);
        }
    }

    void push(std::string line, std::vector<Wrapped>& lines) {
        while (!line.empty() && line.back() == kBlank)
            line.pop_back();
        const double w = line.empty() ? 0 : advance(line);
        lines.push_back({std::move(line), w});
    }

    const TextMetrics& metrics_;
    const Font& font_;
    int px_, width_;
};

// The baselines that lie within a box `height` high, from its top, `most` at most: the first
// line's top at the box's, each next one a line spacing lower, on a whole pixel.
std::vector<double> baselinesWithin(const FontVertical& v, int height, std::size_t most) {
    std::vector<double> baselines;
    const double spacing = std::max(1.0, v.lineSpacing);
    for (double top = 0; top + v.ascent <= height && baselines.size() < most;
         top = std::ceil(top + spacing))
        baselines.push_back(top + v.ascent);
    return baselines;
}

TextLayout placed(std::vector<Wrapped> wrapped, const std::vector<double>& baselines, int pixelSize,
                  int width, int alignment, bool whole) {
    TextLayout layout{pixelSize, {}, whole};
    layout.lines.reserve(wrapped.size());
    for (std::size_t i = 0; i < wrapped.size(); ++i) {
        Wrapped& w = wrapped[i];
        const double room = width - w.width;
        const double x = alignment == 1 ? room : alignment == 2 ? room / 2 : 0;
        layout.lines.push_back({std::move(w.text), x, baselines[i], w.width});
    }
    return layout;
}

} // namespace

int layoutPixelSize(const Font& font) {
    const double px = std::round(font.size * 96.0 / 72.0);
    return std::isfinite(px) ? int(std::clamp(px, 1.0, 4096.0)) : 1;
}

int legibleFloor(int pixelSize) {
    return std::min(pixelSize, std::max(kLegibleFloor, (2 * pixelSize + 2) / 3));
}

TextLayout layOutText(const TextMetrics& metrics, std::string_view text, const Font& font,
                      int width, int height, int alignment) {
    const int size = layoutPixelSize(font);
    if (text.empty() || width <= 0 || height <= 0)
        return {size, {}, true};
    const int floor = legibleFloor(size);
    // No text has more lines than bytes and one.
    const std::size_t most = text.size() + 1;
    for (int px = size; px >= floor; --px) {
        Wrapper wrapper(metrics, font, px, width);
        const std::vector<double> baselines =
            baselinesWithin(metrics.vertical(font, px), height, most);
        // One line more than the box holds tells that it does not hold them all.
        std::vector<Wrapped> lines = wrapper.wrap(text, false, baselines.size() + 1);
        const bool narrow = std::all_of(lines.begin(), lines.end(),
                                        [&](const Wrapped& l) { return l.width <= width; });
        if (narrow && lines.size() <= baselines.size())
            return placed(std::move(lines), baselines, px, width, alignment, true);
    }
    Wrapper wrapper(metrics, font, floor, width);
    const FontVertical v = metrics.vertical(font, floor);
    std::vector<double> baselines = baselinesWithin(v, height, most);
    if (baselines.empty())
        baselines.push_back(v.ascent); // a box lower than one line still shows the first, cut
    std::vector<Wrapped> lines = wrapper.wrap(text, true, baselines.size());
    return placed(std::move(lines), baselines, floor, width, alignment, false);
}

std::size_t TextLayouts::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<std::string>{}(k.text);
    const auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(std::hash<std::string>{}(k.font.name));
    mix(std::hash<double>{}(k.font.size));
    mix(std::size_t(k.font.bold) | std::size_t(k.font.italic) << 1 |
        std::size_t(k.font.underline) << 2);
    mix(std::size_t(unsigned(k.width)));
    mix(std::size_t(unsigned(k.height)));
    mix(std::size_t(unsigned(k.alignment)));
    return h;
}

const TextLayout& TextLayouts::get(std::string_view text, const Font& font, int width, int height,
                                   int alignment) {
    Key key{std::string(text), font, width, height, alignment};
    if (auto it = layouts_.find(key); it != layouts_.end())
        return it->second;
    if (layouts_.size() >= capacity_)
        layouts_.clear();
    TextLayout layout = layOutText(metrics_, text, font, width, height, alignment);
    return layouts_.emplace(std::move(key), std::move(layout)).first->second;
}

} // namespace rt
