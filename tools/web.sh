#!/usr/bin/env bash
# The web edition, for ./run web and ./test:
#   tools/web.sh serve               build what changed, write build/web/site, serve it on
#                                    127.0.0.1 at a free port and print the address
#   tools/web.sh serve --out DIR     build what changed, write the site to DIR and exit
#   tools/web.sh test                build the site, then run the browser tests on it
#   tools/web.sh bench [--angle]     build the site, then print the web edition's figures
#                                    (--angle: the CPU figures with a GPU in software too)
#   tools/web.sh compare             build the site, then compare each program's page with
#                                    its desktop window, pixel for pixel
#   tools/web.sh screenshot          build the site, then render docs/web-*.png
# Like the rest, it installs the Debian packages it misses; the browser and Node.js only for
# the tests.
source "$(dirname "$0")/setup.sh"

# The local server, the minifier and the compressors, the web fonts' subsetting (fonttools,
# brotli for WOFF2); the browser for the tests.
RT_WEB_SITE_PACKAGES=(python3 esbuild brotli gzip python3-fonttools python3-brotli)
RT_WEB_TEST_PACKAGES=(chromium)

# RT_JOBS, as for ./test: the desktop targets the web edition needs build with as many jobs.
[ -n "${RT_JOBS:-}" ] && export CMAKE_BUILD_PARALLEL_LEVEL=$RT_JOBS

web_dir="$RT_ROOT/build/web"
site_src="$RT_ROOT/runtime/web/site"

# web_install PACKAGE...: rt_install_packages for another list.
web_install() {
    local saved=("${RT_PACKAGES[@]}")
    RT_PACKAGES=("$@")
    rt_install_packages
    RT_PACKAGES=("${saved[@]}")
}

# The programs compiled to wasm, into build/web/bin (webcore's build), and the icons the
# desktop build draws from the programs' pictures.
web_build() {
    rt_install_packages
    web_install "${RT_WEB_SITE_PACKAGES[@]}"
    rt_configure "$RT_ROOT/build/release" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build "$RT_ROOT/build/release" --target desktop_icons >/dev/null ||
        cmake --build "$RT_ROOT/build/release" --target desktop_icons
    # The programs only (and the tests' fixture): the wasm tests are ./test's.
    local targets=()
    while read -r name _; do
        case $name in '' | '#'*) continue ;; esac
        targets+=("$name")
    done <"$RT_ROOT/programs.list"
    "$RT_ROOT/tools/web_build.sh" "${targets[@]}" "$@" >/dev/null ||
        "$RT_ROOT/tools/web_build.sh" "${targets[@]}" "$@"
}

# The web fonts from Liberation Sans in Debian's fonts-liberation2 (SIL Open Font License),
# unpacked into build/web/fonts, not installed: an installed fonts-liberation2 would take
# "Liberation Sans" from the desktop programs' fonts-liberation on this machine. From its
# TTFs, make_fonts.py writes the site's WOFF2 faces and their @font-face rules into
# build/web/fonts/web.
web_fonts() {
    local fonts="$web_dir/fonts"
    if [ ! -f "$fonts/LiberationSans-Regular.ttf" ] || [ ! -f "$fonts/copyright" ]; then
        local tmp
        tmp=$(mktemp -d)
        if ! (cd "$tmp" && apt-get download -qq fonts-liberation2 2>/dev/null); then
            local sudo=()
            [ "$(id -u)" -eq 0 ] || sudo=(sudo)
            "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
            (cd "$tmp" && apt-get download -qq fonts-liberation2)
        fi
        dpkg-deb -x "$tmp"/fonts-liberation2_*.deb "$tmp/x"
        mkdir -p "$fonts"
        cp "$tmp"/x/usr/share/fonts/truetype/liberation2/LiberationSans-{Regular,Bold,Italic,BoldItalic}.ttf "$fonts/"
        cp "$tmp/x/usr/share/doc/fonts-liberation2/copyright" "$fonts/copyright"
        rm -rf "$tmp"
    fi
    local made="$fonts/web/faces.css"
    if [ ! -f "$made" ] || [ "$site_src/make_fonts.py" -nt "$made" ]; then
        rm -rf "$fonts/web.new"
        # Debian's python, which has Debian's fonttools, whatever python3 comes first on PATH.
        /usr/bin/python3 "$site_src/make_fonts.py" "$fonts" "$fonts/web.new" >/dev/null || exit 1
        rm -rf "$fonts/web"
        mv "$fonts/web.new" "$fonts/web"
    fi
}

# web_site DIR [TARGET...]: the site from the programs (and the pages named in
# RT_WEB_EXTRA_PAGES, built as TARGET...) into DIR.
web_site() {
    local out=$1; shift
    web_build "$@"
    web_fonts
    RT_WEB_FONT_DIR="$web_dir/fonts/web" RT_WEB_FONT_LICENCE="$web_dir/fonts/copyright" \
        "$site_src/assemble.sh" "$web_dir/bin" "$RT_ROOT/build/release/desktop/icons" "$out"
}

# The browser, Node.js and playwright-core from the lockfile, for the tests and the benchmark.
web_test_tools() {
    web_install "${RT_WEB_TEST_PACKAGES[@]}"
    command -v node >/dev/null && command -v npm >/dev/null || web_install nodejs npm
    local tests="$RT_ROOT/runtime/web/tests"
    local stamp="$tests/node_modules/.lock-installed"
    if [ ! -f "$stamp" ] || ! cmp -s "$tests/package-lock.json" "$stamp"; then
        (cd "$tests" && npm ci --no-audit --no-fund --loglevel=error)
        cp "$tests/package-lock.json" "$stamp"
    fi
}

case ${1-} in
serve)
    shift
    if [ "${1-}" = --out ]; then
        [ $# -eq 2 ] || { echo "Usage: ./run web [--out DIR]" >&2; exit 2; }
        web_site "$2"
        echo "The site is in $2: copy the folder to any static web host."
        exit 0
    fi
    [ $# -eq 0 ] || { echo "Usage: ./run web [--out DIR]" >&2; exit 2; }
    web_site "$web_dir/site"
    echo "Serving build/web/site; Ctrl+C stops."
    exec python3 "$site_src/serve.py" "$web_dir/site"
    ;;
test)
    # The test site has the tests' fixture pages as well (a form with a timer and a message
    # box; the conformance kit's rows), left off its index.
    RT_WEB_EXTRA_PAGES="webfixture=runtime/web/tests/fixture webconformance=runtime/web/tests/fixture" \
        web_site "$web_dir/test-site" webfixture webconformance
    web_test_tools
    # What the desktop's assistive technology reads of each program, for the pages to match.
    rt_configure "$RT_ROOT/build/release" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON
    cmake --build "$RT_ROOT/build/release" --target desktop_spoken >/dev/null ||
        cmake --build "$RT_ROOT/build/release" --target desktop_spoken || exit 1
    QT_QPA_PLATFORM=offscreen "$RT_ROOT/build/release/bin/desktop_spoken" \
        >"$web_dir/desktop-spoken.json" 2>/dev/null || exit 1
    # The desktop side of the comparison with the desktop windows' pixels.
    cmake --build "$RT_ROOT/build/release" --target desktop_web_compare >/dev/null ||
        cmake --build "$RT_ROOT/build/release" --target desktop_web_compare || exit 1
    RT_DESKTOP_SPOKEN="$web_dir/desktop-spoken.json" \
        RT_WEB_COMPARE="$RT_ROOT/build/release/bin/desktop_web_compare" \
        exec "$RT_ROOT/runtime/web/tests/run.sh" "$web_dir/test-site"
    ;;
compare)
    web_site "$web_dir/bench-site"
    web_test_tools
    cmake --build "$RT_ROOT/build/release" --target desktop_web_compare >/dev/null ||
        cmake --build "$RT_ROOT/build/release" --target desktop_web_compare
    exec node "$RT_ROOT/runtime/web/bench/compare.mjs" "$web_dir/bench-site" \
        "$RT_ROOT/build/release/bin/desktop_web_compare" "$web_dir/compare"
    ;;
screenshot)
    web_site "$web_dir/site"
    web_test_tools
    exec node "$RT_ROOT/runtime/web/tests/screenshot.mjs"
    ;;
bench)
    shift
    web_site "$web_dir/bench-site"
    web_test_tools
    # The desktop window beside the browser: an X server of its own.
    rt_install_packages RT_TEST_PACKAGES
    node "$RT_ROOT/runtime/web/bench/bench.mjs" "$web_dir/bench-site" "$@" || exit 1
    node "$RT_ROOT/runtime/web/bench/transfer.mjs" "$web_dir/bench-site" || exit 1
    exec node "$RT_ROOT/runtime/web/bench/aria.mjs" "$web_dir/bench-site"
    ;;
*)
    echo "Usage: tools/web.sh serve [--out DIR] | test | bench [--angle] | compare | screenshot" >&2
    exit 2
    ;;
esac
