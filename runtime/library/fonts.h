#pragma once
// Which faces draw a layout's font: one table (fonts.inc) that every backend reads, so that
// the desktop and the browser draw the same face.
#include <array>
#include <cstddef>
#include <string_view>

namespace rt::inline library {

// The faces to draw a face with, best first: views into the table, or the face asked for.
class DrawnFaces {
public:
    const std::string_view* begin() const { return faces_.data(); }
    const std::string_view* end() const { return faces_.data() + count_; }
    std::size_t size() const { return count_; }
    std::string_view front() const { return faces_[0]; }
    void add(std::string_view face);

private:
    std::array<std::string_view, 3> faces_{};
    std::size_t count_ = 0;
};

// The faces to draw `face` with: its substitutes where the table names the face (in any
// case), else the face itself and then the faces any other face falls back to. The result
// may view `face`.
DrawnFaces drawnFaces(std::string_view face);

} // namespace rt::inline library
