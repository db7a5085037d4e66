#pragma once
// The kit's GoogleTest side, the same for every backend's test: a row holds on the probe, or
// it is known not to (and says so once it does); a row's name as a test's name.
#include "testing/conformance.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace rt::testing::kit {

inline void expectHolds(const Row& row, Probe& probe) {
    const Outcome out = run(row, probe);
    if (const std::string why = row.knownFor(probe.backend()); !why.empty()) {
        EXPECT_NE(out.failed, "") << "known to differ (" << why << "), and holds now";
        return;
    }
    EXPECT_EQ(out.failed, "") << row.says;
    if (!out.unseen.empty())
        GTEST_SKIP() << "the rest holds; what this probe cannot see:\n" << out.unseen;
}

inline std::string testName(const ::testing::TestParamInfo<Row>& info) {
    std::string n = info.param.name;
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return n;
}

} // namespace rt::testing::kit
