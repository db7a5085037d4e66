/*
 * Turns the lines of an XPM image into 32-bit ARGB pixels. The header gives the sizes, which are
 * checked against the number of lines before any further line is read. Each colour line then goes
 * through parseColour into a table keyed by the pixel's characters, and each pixel row is
 * translated through that table. Malformed data ends in std::invalid_argument, and no half-filled
 * picture gets out.
 */
#include "picture.h"

#include <charconv>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

namespace rt {
namespace {

std::uint32_t parseColour(std::string_view entry) {
    // entry is "c #RRGGBB", "c None" or a named colour among the few the assets use.
    auto pos = entry.find("c ");
    if (pos == std::string_view::npos)
        throw std::invalid_argument("XPM colour without a c key");
    std::string_view v = entry.substr(pos + 2);
    while (!v.empty() && v.front() == ' ')
        v.remove_prefix(1);
    if (v == "None")
        return 0x00000000u;
    if (v.size() == 7 && v[0] == '#') {
        std::uint32_t rgb = 0;
        // from_chars stops at the first character that is no hex digit, so the end pointer must be
        // checked too: "#12G456" would otherwise pass as 0x12. "#FF0000" becomes 0xFFFF0000, fully
        // opaque.
        auto r = std::from_chars(v.data() + 1, v.data() + 7, rgb, 16);
        if (r.ec != std::errc{} || r.ptr != v.data() + 7)
            throw std::invalid_argument("XPM colour is not #RRGGBB");
        return 0xFF000000u | rgb;
    }
    static const std::map<std::string_view, std::uint32_t> named = {
        {"black", 0xFF000000u}, {"white", 0xFFFFFFFFu}, {"red", 0xFFFF0000u},
        {"blue", 0xFF0000FFu},  {"green", 0xFF008000u}, {"gray", 0xFF808080u}};
    if (auto it = named.find(v); it != named.end())
        return it->second;
    throw std::invalid_argument("XPM colour not understood");
}

} // namespace

Picture Picture::fromXpm(std::span<const char* const> lines) {
    if (lines.empty() || !lines[0])
        throw std::invalid_argument("no XPM data");
    int w = 0, h = 0, colours = 0, cpp = 0;
    {
        std::string_view head = lines[0];
        const char* p = head.data();
        const char* end = p + head.size();
        for (int* field : {&w, &h, &colours, &cpp}) {
            // from_chars does not skip blanks by itself. Text after the fourth number is ignored.
            while (p < end && *p == ' ')
                ++p;
            auto r = std::from_chars(p, end, *field);
            if (r.ec != std::errc{})
                throw std::invalid_argument("XPM header");
            p = r.ptr;
        }
    }
    // A key holds four characters of eight bits, hence the limit on cpp.
    if (w <= 0 || h <= 0 || w > 4096 || h > 4096 || colours <= 0 || cpp <= 0 || cpp > 4)
        throw std::invalid_argument("XPM header out of range");
    // Subtracts in two steps because colours has no upper limit and colours + h could overflow an
    // int. The first test keeps the second subtraction from going below zero.
    if (lines.size() - 1 < std::size_t(colours) ||
        lines.size() - 1 - std::size_t(colours) < std::size_t(h))
        throw std::invalid_argument("XPM data shorter than its header says");

    // A pixel's characters (at most four) packed into one key: a look-up costs a few
    // instructions, not a string comparison (a program's pictures have tens of thousands).
    const auto key = [cpp](const char* chars) {
        std::uint32_t k = 0;
        // "ab" packs to 0x6162 and "ba" to 0x6261. Without the cast a character above 127 could be
        // negative and spoil the bits before it.
        for (int i = 0; i < cpp; ++i)
            k = k << 8 | static_cast<unsigned char>(chars[i]);
        return k;
    };
    std::unordered_map<std::uint32_t, std::uint32_t> table;
    for (int i = 0; i < colours; ++i) {
        const char* line = lines[1 + i];
        if (!line || std::strlen(line) < std::size_t(cpp))
            throw std::invalid_argument("XPM colour line");
        // For a repeated key emplace keeps the first colour, though the later line must still
        // parse.
        table.emplace(key(line), parseColour(std::string_view(line + cpp)));
    }
    auto data = std::make_shared<PictureData>();
    data->width = w;
    data->height = h;
    data->argb.resize(std::size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const char* row = lines[1 + colours + y];
        // The length is checked once for the whole row, so key needs no bounds test for each
        // pixel. A longer row is accepted and its tail ignored.
        if (!row || std::strlen(row) < std::size_t(w) * cpp)
            throw std::invalid_argument("XPM pixel row too short");
        // Runs of one colour are looked up once.
        const std::uint32_t* colour = nullptr;
        std::uint32_t last = 0;
        for (int x = 0; x < w; ++x) {
            // The null test covers the first pixel of the row, when last holds no real key yet.
            if (const std::uint32_t k = key(row + std::size_t(x) * cpp); !colour || k != last) {
                auto it = table.find(k);
                if (it == table.end())
                    throw std::invalid_argument("XPM pixel with an unknown colour");
                colour = &it->second;
                last = k;
            }
            data->argb[std::size_t(y) * w + x] = *colour;
        }
    }
    // Copies share these pixels, and equality compares the pointer: loading the same lines twice
    // gives two unequal pictures.
    Picture p;
    p.data_ = std::move(data);
    return p;
}

} // namespace rt
