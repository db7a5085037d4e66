#!/usr/bin/env bash
# tools/package.sh: the Debian package of every program, built in build/release (RT_BUILD
# names another build directory): installs what packaging needs, builds what changed, and
# writes <build>/forms-programs_<version>_<arch>.deb.
source "$(dirname "$0")/setup.sh"

build=${RT_BUILD:-$RT_ROOT/build/release}
rt_install_packages RT_RUN_PACKAGES RT_PACKAGE_PACKAGES
rt_configure "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" >/dev/null || cmake --build "$build"
cd "$build" && cpack -G DEB
