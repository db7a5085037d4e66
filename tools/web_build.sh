#!/usr/bin/env bash
# tools/web_build.sh [TARGET...]: the browser build in build/web. Installs its packages when
# missing (emscripten and acorn; GoogleTest's sources come with libgtest-dev), configures
# the directory once with emscripten's CMake wrapper, and builds everything or the targets
# named. Gives build/web/bin/NAME.js and NAME.wasm for each program, and forms-runtime.js.
source "$(dirname "$0")/setup.sh"
RT_PACKAGES=(emscripten node-acorn nodejs libgtest-dev esbuild)
rt_install_packages
# Debian's emscripten finds acorn there, also when the machine's node is not Debian's.
export NODE_PATH=/usr/share/nodejs
dir=$RT_ROOT/build/web
if [ ! -f "$dir/build.ninja" ]; then
    emcmake cmake -S "$RT_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$dir" -j "${RT_JOBS:-$(nproc)}" "${targets[@]}"
