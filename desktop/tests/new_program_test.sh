#!/usr/bin/env bash
# A new program is its directory and one line in programs.list: greeter copied under a new
# name into a copy of the tree, as README's "Write a program of your own" says, then the
# copy configured. The build, the desktop entries, the icons, the manual page, the package
# and the tests all take the new program, and no other file was edited.
#   new_program_test.sh <source dir> <cmake>
set -euo pipefail
root=$1 cmake=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree=$work/tree
mkdir "$tree"
tar -C "$root" --exclude=./build --exclude='./build-*' --exclude=./.git -c . | tar -x -C "$tree"

# The steps the README gives, then the renames it describes.
cd "$tree"
awk '/^## Write a program of your own/ { on = 1; next } on && /^## / { exit }
     on && /^```/ { if (inside) exit; inside = 1; next } inside' README.md >"$work/steps"
grep -q '^cp -r greeter pozdrav' "$work/steps" || { echo "README: no steps"; exit 1; }
bash -euo pipefail "$work/steps"
cd pozdrav
mv greeter.desktop Pozdrav.desktop
sed -i 's/^Exec=.*/Exec=Pozdrav/; s/^Icon=.*/Icon=Pozdrav/; s/^Name=.*/Name=Hello/' Pozdrav.desktop
sed -i 's/rt_add_program(greeter greeter/rt_add_program(Pozdrav pozdrav/; s/greeter_/pozdrav_/g
        s/PROGRAM greeter/PROGRAM Pozdrav/' CMakeLists.txt
grep -rl greeter . | xargs sed -i 's/namespace greeter/namespace pozdrav/g; s/greeter::/pozdrav::/g
        s|"greeter/form1.h"|"pozdrav/form1.h"|; s/"greeter"/"Pozdrav"/g'
# An icon of its own: one colour of the picture changed.
sed -i '0,/^"[a-z] c #/s/^"\([a-z]\) c #....../"\1 c #804020/' pictures/icon.xpm
cd "$tree"

# Nothing but the new directory and the one line.
edited=$(diff -rq --exclude=build --exclude='build-*' --exclude=.git "$root" "$tree" || true)
[ "$edited" = "$(printf 'Only in %s: pozdrav\nFiles %s/programs.list and %s/programs.list differ' \
    "$tree" "$root" "$tree")" ] || { echo "edited: $edited"; exit 1; }

"$cmake" -S "$tree" -B "$work/build" -G Ninja -DBUILD_TESTING=ON "-DRT_PROGRAMS=greeter;Pozdrav" \
    >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; exit 1; }
cd "$work/build"
fail() { echo "$1"; exit 1; }
targets=$(ninja -t targets all)
for target in Pozdrav pozdrav_tests pozdrav_reliability_tests pozdrav_xvfb_tests Pozdrav_icon; do
    grep -q "^$target:" <<<"$targets" || fail "no target $target"
done
grep -q '"Pozdrav"' desktop/tests/installed_programs.h || fail "the desktop tests miss it"
grep -q 'pozdrav/tests/desktop_case.cpp' <<<"$targets$(ninja -t query bin/desktop_screen_tests)" ||
    fail "the screen tests miss its case"
grep -q 'Pozdrav.desktop' desktop/cmake_install.cmake || fail "its desktop entry is not installed"
grep -q 'apps/Pozdrav.png' desktop/cmake_install.cmake || fail "its icon is not installed"
[ "$(readlink desktop/debian/Pozdrav.1.gz)" = forms-programs.1.gz ] || fail "no manual page link"
grep -q 'Pozdrav: my first program' CPackConfig.cmake || fail "the package does not describe it"
grep -q '^\.B Pozdrav' desktop/debian/forms-programs.1 || fail "the manual page misses it"
echo "Pozdrav, copied from greeter, is built, installed, packaged and tested"
