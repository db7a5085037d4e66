#!/usr/bin/env bash
# desktop/screenshots.sh: renders each program's window in an X server of its own (Xvfb) to
# docs/<program>-start.png, as it opens, and docs/<program>-used.png, after a typical use
# driven with real pointer and key events. RT_BUILD names the build directory to use
# (build/release by default, as ./run has it).
source "$(dirname "$0")/../tools/setup.sh"

build=${RT_BUILD:-$RT_ROOT/build/release}
rt_install_packages RT_RUN_PACKAGES RT_TEST_PACKAGES
rt_configure "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target desktop_screenshots >/dev/null || cmake --build "$build" --target desktop_screenshots
mkdir -p "$RT_ROOT/docs"
mapfile -t programs < <(rt_programs | awk '{ print $1 }')
exec "$build/bin/desktop_screenshots" "$RT_ROOT/docs" "$build/bin" "${programs[@]}"
