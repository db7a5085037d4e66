#include "library/fonts.h"

#include <gtest/gtest.h>

namespace rt::inline library {
namespace {

TEST(DrawnFaces, TheLayoutsFacesAreSubstitutedAndOthersTriedFirst) {
    using Faces = std::vector<std::string>;
    struct Case {
        const char* face;
        Faces drawn;
    };
    const Case cases[] = {
        {"MS Sans Serif", {"Liberation Sans", "DejaVu Sans"}},
        {"ms sans serif", {"Liberation Sans", "DejaVu Sans"}},
        {"Arial", {"Liberation Sans", "DejaVu Sans"}},
        {"Courier New", {"Courier New", "Liberation Sans", "DejaVu Sans"}},
        {"dejavu sans", {"dejavu sans", "Liberation Sans"}},
        {"", {"Liberation Sans", "DejaVu Sans"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(drawnFaces(c.face), c.drawn) << c.face;
}

} // namespace
} // namespace rt::inline library
