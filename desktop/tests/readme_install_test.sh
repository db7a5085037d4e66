#!/usr/bin/env bash
# The README's install steps, run as written and in their order, from the tree's root, on
# this build directory: the install into a prefix of its own, the package checked instead
# of installed into the system. Then every program is in the prefix and the package exists.
#   readme_install_test.sh <source dir> <build dir> <program>...
set -euo pipefail
root=$1 build=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The lines of the first code block under "## Install".
awk '/^## Install/ { on = 1; next } on && /^## / { exit }
     on && /^```/ { if (inside) exit; inside = 1; next } inside' "$root/README.md" >"$work/steps"
[ -s "$work/steps" ] || { echo "no install steps in README.md"; exit 1; }
grep -q 'cmake --install' "$work/steps" || { echo "the steps install nothing"; exit 1; }

prefix=$work/prefix
while IFS= read -r line; do
    line=$(sed -E "s#(\./)?build/release#$build#g; s#~/\.local#$prefix#g" <<<"$line")
    # The package is checked, not installed into this machine.
    line=${line//sudo apt install/dpkg-deb --info}
    echo "+ $line"
    (cd "$root" && RT_BUILD=$build bash -euo pipefail -c "$line") >"$work/out" 2>&1 ||
        { cat "$work/out"; echo "this step failed: $line"; exit 1; }
done <"$work/steps"

for program in "$@"; do
    [ -x "$prefix/bin/$program" ] || { echo "not installed: $program"; exit 1; }
done
ls "$build"/forms-programs_*.deb >/dev/null
echo "the install steps ran as written"
