/*
 * Checks drawnFaces against the real table, comparing whole lists, order included, for faces with
 * their own substitutes and for others.
 */
#include "library/fonts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rt::inline library {
namespace {

TEST(DrawnFaces, TheLayoutsFacesAreSubstitutedAndOthersTriedFirst) {
    using Faces = std::vector<std::string>;
    struct Case {
        const char* face;
        Faces drawn;
    };
    // "dejavu sans" leads as asked for, so the fallback "DejaVu Sans" is dropped as a repeat; the
    // empty name is never added, which leaves just the two fallbacks.
    const Case cases[] = {
        {"MS Sans Serif", {"Liberation Sans", "DejaVu Sans"}},
        {"ms sans serif", {"Liberation Sans", "DejaVu Sans"}},
        {"Arial", {"Liberation Sans", "DejaVu Sans"}},
        {"Courier New", {"Courier New", "Liberation Sans", "DejaVu Sans"}},
        {"dejavu sans", {"dejavu sans", "Liberation Sans"}},
        {"", {"Liberation Sans", "DejaVu Sans"}},
    };
    for (const Case& c : cases) {
        const DrawnFaces drawn = drawnFaces(c.face);
        EXPECT_EQ(Faces(drawn.begin(), drawn.end()), c.drawn) << c.face;
    }
}

} // namespace
} // namespace rt::inline library
