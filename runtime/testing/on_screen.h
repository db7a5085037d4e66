#pragma once
// The fixture of a test of one real program on a screen of its own: Xvfb started, the
// program's binary (PROGRAM_BINARY, which its test target defines) launched and its window
// up before the test's body; skipped, with the reason, where no X server can start here.
#include "testing/xvfb.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace rt::testing {

class ProgramOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        auto started = XvfbSession::start(why);
        if (!started)
            GTEST_SKIP() << why;
        screen.emplace(std::move(*started));
        ASSERT_TRUE(screen->launch(PROGRAM_BINARY)) << PROGRAM_BINARY;
        window = screen->waitForWindow();
        ASSERT_TRUE(window) << "no window within the time";
    }

    std::optional<XvfbSession> screen;
    std::optional<QRect> window; // the client area on the screen
};

} // namespace rt::testing
