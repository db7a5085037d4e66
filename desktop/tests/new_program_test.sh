#!/usr/bin/env bash
# A new program is its directory and one line in programs.list: the program README's "Write
# a program of your own" starts from, copied under a new name into a copy of the tree, then the
# copy configured, and (unless told to configure only) the new program and the desktop
# tests built and run with it. The build, the desktop entries, the icons, the manual page,
# the package and the tests all take the new program, and no other file was edited.
#   new_program_test.sh <source dir> <cmake> [configure-only]
# The README's name, pozdrav, may already be the user's own program: the steps are taken
# under a name the tree does not have yet.
set -euo pipefail
root=$1 cmake=$2 only_configure=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree=$work/tree
mkdir "$tree"
tar -C "$root" --exclude=./build --exclude='./build-*' --exclude=./.git -c . | tar -x -C "$tree"

cd "$tree"
taken() { grep -qiE "^[[:space:]]*$1[[:space:]]" programs.list || [ -e "${1,,}" ]; }
name=Zkouska n=1
while taken "$name"; do n=$((n + 1)) name=Zkouska$n; done
dir=${name,,}

# The steps the README gives, under that name, then the renames it describes.
awk '/^## Write a program of your own/ { on = 1; next } on && /^## / { exit }
     on && /^```/ { if (inside) exit; inside = 1; next } inside' README.md >"$work/steps"
from=$(sed -n 's/^cp -r \([^ ]*\) pozdrav$/\1/p' "$work/steps")
[ -n "$from" ] && [ -d "$from" ] || { echo "README: no steps that copy a program"; exit 1; }
sed -i "s/Pozdrav/$name/g; s/pozdrav/$dir/g" "$work/steps"
bash -euo pipefail "$work/steps"
cd "$dir"
mv "$from.desktop" "$name.desktop"
sed -i "s/^Exec=.*/Exec=$name/; s/^Icon=.*/Icon=$name/; s/^Name=.*/Name=Hello/" "$name.desktop"
sed -i "s/rt_add_program($from $from/rt_add_program($name $dir/; s/${from}_/${dir}_/g
        s/PROGRAM $from/PROGRAM $name/" CMakeLists.txt
grep -rl "$from" . | xargs sed -i "s/namespace $from/namespace $dir/g; s/$from::/$dir::/g
        s|\"$from/form1.h\"|\"$dir/form1.h\"|; s/\"$from\"/\"$name\"/g"
# An icon of its own: one colour of the picture changed.
sed -i '0,/^"[a-z] c #/s/^"\([a-z]\) c #....../"\1 c #804020/' pictures/icon.xpm
cd "$tree"

# Nothing but the new directory and the one line.
edited=$(diff -rq --exclude=build --exclude='build-*' --exclude=.git "$root" "$tree" | sort || true)
[ "$edited" = "$(printf 'Files %s/programs.list and %s/programs.list differ\nOnly in %s: %s' \
    "$root" "$tree" "$tree" "$dir" | sort)" ] || { echo "edited: $edited"; exit 1; }

"$cmake" -S "$tree" -B "$work/build" -G Ninja -DBUILD_TESTING=ON "-DRT_PROGRAMS=$from;$name" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$work/configure.log" 2>&1 ||
    { cat "$work/configure.log"; exit 1; }
cd "$work/build"
fail() { echo "$1"; exit 1; }
targets=$(ninja -t targets all)
for target in "$name" "${dir}_tests" "${dir}_reliability_tests" "${dir}_xvfb_tests" "${name}_icon"; do
    grep -q "^$target:" <<<"$targets" || fail "no target $target"
done
grep -q "\"$name\"" desktop/tests/installed_programs.h || fail "the desktop tests miss it"
grep -q "desktop_programs.dir/.*/$dir/tests/desktop_case.cpp.o:" <<<"$targets" ||
    fail "the desktop harnesses miss its case"
grep -q "$name.desktop" desktop/cmake_install.cmake || fail "its desktop entry is not installed"
grep -q "apps/$name.png" desktop/cmake_install.cmake || fail "its icon is not installed"
[ "$(readlink "desktop/debian/$name.1.gz")" = forms-programs.1.gz ] || fail "no manual page link"
grep -q "$name: my first program" CPackConfig.cmake || fail "the package does not describe it"
grep -q "^\.B $name\$" desktop/debian/forms-programs.1 || fail "the manual page misses it"
[ "$only_configure" = configure-only ] && { echo "$name, copied from $from, is configured"; exit 0; }

# Its own tests and the desktop tests, built and run with it beside the program it copies;
# the AT-SPI events test hears it as its copied use.json says.
desktop=(desktop_screen_tests desktop_atspi_tests desktop_xvfb_tests desktop_wayland_tests)
"$cmake" --build . -j "${RT_NEW_PROGRAM_JOBS:-2}" --target "${dir}_tests" "${dir}_reliability_tests" \
    "${dir}_xvfb_tests" "${desktop[@]}" >"$work/build.log" 2>&1 || { tail -50 "$work/build.log"; exit 1; }
ctest -j 2 --timeout 300 -R "^(${dir}_|desktop_atspi_events\$|$(IFS='|'; echo "${desktop[*]}"))" \
    >"$work/ctest.log" 2>&1 ||
    { grep -v ' Passed ' "$work/ctest.log" | tail -60; exit 1; }
grep -q "/$name\b" "$work/ctest.log" || fail "no desktop test ran for $name"
grep -qE "desktop_atspi_events .*(Passed|Skipped)" "$work/ctest.log" || fail "no AT-SPI events test"
grep -q "100% tests passed" "$work/ctest.log" || fail "$(tail -5 "$work/ctest.log")"
echo "$name, copied from $from, is built, installed, packaged and tested"
