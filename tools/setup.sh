# Sourced by ./run and ./test: installs the Debian packages that are missing, then
# configures a build directory once. Everything else is incremental.
set -euo pipefail

RT_PACKAGES=(
    cmake ninja-build g++ clang libclang-rt-14-dev
    qt6-base-dev qt6-qpa-plugins libgl-dev libfontconfig-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-liberation fonts-dejavu-core
    xvfb xauth xdotool x11-utils x11-apps desktop-file-utils time
)

rt_install_packages() {
    local missing=()
    for p in "${RT_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# rt_configure DIR [cmake args...]: configure DIR unless it is configured already.
rt_configure() {
    local dir=$1; shift
    if [ ! -f "$dir/build.ninja" ]; then
        cmake -S "$RT_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
    fi
}

RT_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
