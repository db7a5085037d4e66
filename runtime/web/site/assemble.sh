#!/usr/bin/env bash
# assemble.sh BIN_DIR ICON_DIR OUT_DIR: writes the static site into OUT_DIR.
#   BIN_DIR   the web build's NAME.js and NAME.wasm for every program (and forms-runtime.js)
#   ICON_DIR  the desktop build's icons (ICON_DIR/48x48/apps/NAME.png)
# One page per program of programs.list, the index with each program's icon and its Czech
# name and line from its desktop entry, forms.css and the web fonts. Relative paths only.
# RT_WEB_EXTRA_PAGES="NAME=DIR...": pages for these too, left off the index (the tests' fixture),
# their layouts in DIR.
# RT_WEB_FONT_DIR: make_fonts.py's output (the WOFF2 faces and faces.css);
# RT_WEB_FONT_LICENCE: the fonts' copyright file, which goes with them.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
[ $# -eq 3 ] || { echo "usage: $0 BIN_DIR ICON_DIR OUT_DIR" >&2; exit 2; }
bin=$1 icons=$2 out=$3
fonts=${RT_WEB_FONT_DIR:?set RT_WEB_FONT_DIR to make_fonts.py\'s output}
licence=${RT_WEB_FONT_LICENCE:?set RT_WEB_FONT_LICENCE to the fonts\' copyright file}

html_escape() { sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g' -e 's/"/\&quot;/g'; }

# client_size NAME DIR: "WIDTH HEIGHT", the client area in pixels that the program's form opens
# with (its layout's, in twips, 15 to a pixel), read from the layout in its directory or the
# one above (the two ball programs share theirs): the page reserves that box before the
# program runs, so that nothing moves when it does. The browser tests check it against the
# form the program opens.
client_size() {
    local f
    for f in "$root/$2"/*.h "$root/$2"/*.cpp "$root/$(dirname "$2")"/*.h; do
        [ -f "$f" ] || continue
        awk '{ text = text " " $0 }
             END {
                 if (!match(text, /\.clientWidth *= *[0-9]+/)) exit 1
                 w = substr(text, RSTART, RLENGTH); sub(/.*= */, "", w)
                 if (!match(text, /\.clientHeight *= *[0-9]+/)) exit 1
                 h = substr(text, RSTART, RLENGTH); sub(/.*= */, "", h)
                 printf "%d %d\n", int(w / 15 + 0.5), int(h / 15 + 0.5)
             }' "$f" && return 0
    done
    echo "assemble.sh: no kForm1Layout with clientWidth and clientHeight for $1 in $2" >&2
    return 1
}

# desktop_key FILE KEY: the value of KEY= in a desktop entry.
desktop_key() { sed -n "s/^$2=//p" "$1" | head -n 1; }

names=() dirs=() lines=()
while read -r name dir line; do
    case $name in '' | '#'*) continue ;; esac
    names+=("$name") dirs+=("$dir") lines+=("$line")
done <"$root/programs.list"

missing=()
for name in "${names[@]}"; do
    for f in "$bin/$name.js" "$bin/$name.wasm" "$icons/48x48/apps/$name.png"; do
        [ -f "$f" ] || missing+=("$f")
    done
done
extra=(${RT_WEB_EXTRA_PAGES-})
for page in "${extra[@]}"; do
    name=${page%%=*}
    for f in "$bin/$name.js" "$bin/$name.wasm"; do
        [ -f "$f" ] || missing+=("$f")
    done
done
for f in "$fonts"/FormySans-{Regular,Bold}-latin.woff2 "$fonts/faces.css" "$licence"; do
    [ -f "$f" ] || missing+=("$f")
done
if [ ${#missing[@]} -gt 0 ]; then
    printf 'assemble.sh: missing %s\n' "${missing[@]}" >&2
    exit 1
fi

# Written beside OUT_DIR and moved into place, so that a server on OUT_DIR never sees half a site.
mkdir -p "$(dirname "$out")"
tmp=$(mktemp -d "$(dirname "$out")/.site.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/fonts" "$tmp/icons"

# The fonts' @font-face rules first, then the look.
cat "$fonts/faces.css" "$here/forms.css" >"$tmp/forms.css"
cp "$fonts"/*.woff2 "$tmp/fonts/"
# The fonts' licence travels with them (SIL Open Font License).
cp "$licence" "$tmp/fonts/LICENSE.txt"

runtime_script=""
if [ -f "$bin/forms-runtime.js" ]; then
    cp "$bin/forms-runtime.js" "$tmp/"
    runtime_script='<script defer src="forms-runtime.js"></script>'
fi

# write_page NAME WIDTH HEIGHT: NAME.html from the template, its scripts deferred in order,
# its client area WIDTH by HEIGHT pixels.
write_page() {
    local scripts="<script defer src=\"$1.js\"></script>"
    [ -z "$runtime_script" ] || scripts="$runtime_script"$'\n'"$scripts"
    awk -v name="$1" -v scripts="$scripts" -v w="$2" -v h="$3" \
        '{ gsub(/@NAME@/, name); gsub(/@WIDTH@/, w); gsub(/@HEIGHT@/, h)
           if ($0 == "@SCRIPTS@") print scripts; else print }' \
        "$here/page.html" >"$tmp/$1.html"
}

items=""
for i in "${!names[@]}"; do
    name=${names[$i]}
    cp "$bin/$name.js" "$bin/$name.wasm" "$tmp/"
    cp "$icons/48x48/apps/$name.png" "$tmp/icons/$name.png"

    size=$(client_size "$name" "${dirs[$i]}")
    write_page "$name" $size

    entry="$root/desktop/applications/$name.desktop"
    title="" comment=${lines[$i]}
    if [ -f "$entry" ]; then
        title=$(desktop_key "$entry" 'Name\[cs\]')
        comment=$(desktop_key "$entry" 'Comment\[cs\]')
        [ -n "$comment" ] || comment=${lines[$i]}
    fi
    title=$(printf '%s' "$title" | html_escape)
    comment=$(printf '%s' "$comment" | html_escape)
    item="<li><img src=\"icons/$name.png\" alt=\"\" width=\"48\" height=\"48\">"
    item+="<span><a href=\"$name.html\">$name</a>"
    [ -n "$title" ] && item+=" <span class=\"name\">($title)</span>"
    item+="</span><span class=\"line\">$comment</span></li>"
    items+="$item"$'\n'
done
for page in "${extra[@]}"; do
    name=${page%%=*}
    cp "$bin/$name.js" "$bin/$name.wasm" "$tmp/"
    size=$(client_size "$name" "${page#*=}")
    write_page "$name" $size
done
awk -v items="${items%$'\n'}" '{ if ($0 == "@PROGRAMS@") print items; else print }' \
    "$here/index.html" >"$tmp/index.html"

chmod -R a+rX "$tmp"
rm -rf "$out.old"
[ -e "$out" ] && mv "$out" "$out.old"
mv "$tmp" "$out"
trap - EXIT
rm -rf "$out.old"
