#include "fonts.h"

#include <array>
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

// `first`, then the row's faces that are not in it yet.
std::vector<std::string> faces(const Substitution& s, std::vector<std::string> first) {
    for (std::string_view f : s.drawnWith) {
        bool known = f.empty();
        for (const std::string& had : first)
            known = known || sameFace(had, f);
        if (!known)
            first.emplace_back(f);
    }
    return first;
}

} // namespace

std::vector<std::string> drawnFaces(std::string_view face) {
    const Substitution* other = nullptr;
    for (const Substitution& s : kSubstitutions) {
        if (s.face == "*")
            other = &s;
        else if (sameFace(s.face, face))
            return faces(s, {});
    }
    std::vector<std::string> named;
    if (!face.empty())
        named.emplace_back(face);
    return other ? faces(*other, std::move(named)) : named;
}

} // namespace rt::inline library
