/*
 * Picks the faces to draw a font with: the name is looked up in a constant table, then the chosen
 * row's faces are gathered through an adder that drops empty names and repeats.
 */
#include "fonts.h"

#include <cctype>

namespace rt::inline library {
namespace {

struct Substitution {
    std::string_view face;
    std::array<std::string_view, 2> drawnWith;
};

constexpr Substitution kSubstitutions[] = {
#include "fonts.inc"
};

bool sameFace(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

// A face once, and no more than there is room for.
void DrawnFaces::add(std::string_view face) {
    if (face.empty() || count_ == faces_.size())
        return;
    for (std::string_view had : *this)
        if (sameFace(had, face))
            return;
    faces_[count_++] = face;
}

DrawnFaces drawnFaces(std::string_view face) {
    const Substitution* row = nullptr;
    // No early exit: a row naming the face replaces a "*" row already taken, while "*" is taken
    // only when nothing has been, so either may stand first in the table.
    for (const Substitution& s : kSubstitutions)
        if (sameFace(s.face, face) || (!row && s.face == "*"))
            row = &s;
    DrawnFaces drawn;
    if (row && row->face == "*")
        drawn.add(face);
    if (row)
        for (std::string_view f : row->drawnWith)
            drawn.add(f);
    else
        drawn.add(face);
    return drawn;
}

} // namespace rt::inline library
