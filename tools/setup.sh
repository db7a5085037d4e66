# Sourced by ./run, ./test and the other scripts: installs the Debian packages that are
# missing, then configures a build directory. Everything else is incremental.
set -euo pipefail

# What building and running the programs needs: ./run installs these alone.
RT_RUN_PACKAGES=(
    cmake ninja-build g++
    qt6-base-dev qt6-qpa-plugins libgl-dev
    fonts-liberation fonts-dejavu-core
)
# What making the Debian package adds (tools/package.sh).
RT_PACKAGE_PACKAGES=(dpkg-dev file)
# What the tests add (./test): clang and its runtimes for the sanitizer build, GoogleTest, an
# X server and its tools, a Wayland compositor, a session bus with the AT-SPI bus that a
# screen reader reads, and the checkers of the desktop files and the package.
RT_TEST_PACKAGES=(
    clang libclang-rt-14-dev libgtest-dev libgmock-dev
    xvfb xauth xdotool x11-utils x11-apps time
    weston qt6-wayland
    dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0
    desktop-file-utils lintian man-db
)

# rt_install_packages LIST...: installs what is missing of the named lists (array names).
# With none named: a script's own RT_PACKAGES where it sets one, else RT_RUN_PACKAGES.
rt_install_packages() {
    if [ $# -eq 0 ]; then
        if declare -p RT_PACKAGES &>/dev/null && [ ${#RT_PACKAGES[@]} -gt 0 ]; then
            set -- RT_PACKAGES
        else
            set -- RT_RUN_PACKAGES
        fi
    fi
    local missing=() list p
    for list in "$@"; do
        local -n packages=$list
        for p in "${packages[@]}"; do
            dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
        done
        unset -n packages
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# rt_configure DIR [-DNAME=VALUE...]: configures DIR unless it is configured already with
# these values.
rt_configure() {
    local dir=$1; shift
    if [ -f "$dir/build.ninja" ]; then
        local arg same=1
        for arg in "$@"; do
            [[ $arg == -D*=* ]] || continue
            arg=${arg#-D}
            # A compiler is set once: the cache holds its full path, and changing it wipes the cache.
            [[ $arg == CMAKE_*_COMPILER=* ]] && continue
            grep -q "^${arg%%=*}:[A-Z]*=${arg#*=}\$" "$dir/CMakeCache.txt" || same=0
        done
        [ $same -eq 1 ] && return 0
    fi
    cmake -S "$RT_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
}

# rt_programs: the programs, "name directory description" a line, from programs.list.
rt_programs() {
    grep -v -E '^[[:space:]]*(#|$)' "$RT_ROOT/programs.list"
}

# rt_program_named NAME: the program of programs.list of that name in any case; fails for none.
rt_program_named() {
    local program _
    while read -r program _; do
        [ "${program,,}" = "${1,,}" ] && { echo "$program"; return 0; }
    done < <(rt_programs)
    return 1
}

RT_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
