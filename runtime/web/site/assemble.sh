#!/usr/bin/env bash
# assemble.sh BIN_DIR ICON_DIR OUT_DIR: writes the static site into OUT_DIR.
#   BIN_DIR   the web build's NAME.js and NAME.wasm for every program (and forms-runtime.js,
#             the page runtime's modules bundled, with its map)
#   ICON_DIR  the desktop build's icons (ICON_DIR/48x48/apps/NAME.png)
# One page per program of programs.list, the index with each program's icon and its Czech
# name and line from its desktop entry (DIR/NAME.desktop beside the program's sources: one
# without them fails the build), forms.css, the web fonts, the site's icon and robots.txt.
# JavaScript and CSS minified, each with its source map beside it; every text and wasm file
# also precompressed (NAME.br, NAME.gz) for a server that sends them. Relative paths only.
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
for tool in esbuild brotli gzip; do
    command -v "$tool" >/dev/null || { echo "assemble.sh: $tool is missing (Debian's package $tool)" >&2; exit 1; }
done

# minify SOURCE OUT: SOURCE's JavaScript or CSS minified into OUT, OUT.map beside it (with the
# source in it), which a browser's developer tools load and a page never does. Minified from
# a copy in src/ beside the output, so that the map names its sources inside the site's
# folder (src/NAME; a bundle's map, SOURCE.map, is followed to the modules it names beside
# it: src/forms-runtime/*.js), not where the build keeps them.
minify() {
    local name dir
    name=$(basename "$2")
    dir=$(mktemp -d "$work/min.XXXXXX")
    mkdir "$dir/src"
    cp "$1" "$dir/src/$name"
    [ ! -f "$1.map" ] || cp "$1.map" "$dir/src/$(basename "$1").map"
    (cd "$dir" && esbuild "src/$name" --minify --charset=utf8 --sourcemap --log-level=warning --outfile="$name")
    mv "$dir/$name" "$dir/$name.map" "$(dirname "$2")/"
    rm -rf "$dir"
}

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
    echo "assemble.sh: no layout with clientWidth and clientHeight for $1 in $2" >&2
    return 1
}

# desktop_key FILE KEY: the value of KEY= in a desktop entry.
desktop_key() { sed -n "s/^$2=//p" "$1" | head -n 1; }

names=() dirs=()
while read -r name dir _; do
    case $name in '' | '#'*) continue ;; esac
    names+=("$name") dirs+=("$dir")
done <"$root/programs.list"

# Each program's Czech name and line, for the index and the page's description; a program
# without them stops the build, rather than an index that lacks them.
titles=() comments=() unnamed=()
for i in "${!names[@]}"; do
    entry="$root/${dirs[$i]}/${names[$i]}.desktop"
    title="" comment=""
    if [ -f "$entry" ]; then
        title=$(desktop_key "$entry" 'Name\[cs\]')
        comment=$(desktop_key "$entry" 'Comment\[cs\]')
    fi
    [ -n "$title" ] && [ -n "$comment" ] || unnamed+=("$entry")
    titles+=("$title") comments+=("$comment")
done
if [ ${#unnamed[@]} -gt 0 ]; then
    printf 'assemble.sh: no Name[cs] or Comment[cs] in %s\n' "${unnamed[@]}" >&2
    exit 1
fi

missing=()
for i in "${!names[@]}"; do
    name=${names[$i]}
    for f in "$bin/$name.js" "$bin/$name.wasm" \
        "$icons"/{16x16,32x32,48x48,256x256}/apps/"$name.png"; do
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
work=$(mktemp -d)
trap 'rm -rf "$tmp" "$work"' EXIT
mkdir -p "$tmp/fonts" "$tmp/icons"

# The fonts' @font-face rules first, then the look.
cat "$fonts/faces.css" "$here/forms.css" >"$work/forms.css"
minify "$work/forms.css" "$tmp/forms.css"
cp "$fonts"/*.woff2 "$tmp/fonts/"
# The fonts' licence travels with them (SIL Open Font License).
cp "$licence" "$tmp/fonts/LICENSE.txt"

runtime_script=""
if [ -f "$bin/forms-runtime.js" ]; then
    minify "$bin/forms-runtime.js" "$tmp/forms-runtime.js"
    # Render-blocking: the page runtime fits the window to a narrow viewport when it loads, and
    # a frame drawn before that would shift when it does.
    runtime_script='<script defer src="forms-runtime.js" blocking="render"></script>'
fi

# fill TEMPLATE KEY=VALUE...: the template with each @KEY@ replaced by its value, taken
# literally (no pattern, no & as in awk's gsub).
fill() {
    local template=$1; shift
    awk 'BEGIN {
            for (i = 1; i < ARGC; i++) {
                eq = index(ARGV[i], "="); key[i] = "@" substr(ARGV[i], 1, eq - 1) "@"
                value[i] = substr(ARGV[i], eq + 1); n = i
            }
            ARGC = 1
        }
        {
            out = ""; rest = $0
            while (rest != "") {
                at = 0
                for (i = 1; i <= n; i++) {
                    p = index(rest, key[i])
                    if (p && (!at || p < at)) { at = p; which = i }
                }
                if (!at) { out = out rest; break }
                out = out substr(rest, 1, at - 1) value[which]
                rest = substr(rest, at + length(key[which]))
            }
            print out
        }' "$@" <"$template"
}

# write_page NAME DESCRIPTION WIDTH HEIGHT: NAME.html from the template, its scripts deferred
# in order, its client area WIDTH by HEIGHT pixels.
write_page() {
    local scripts="<script defer src=\"$1.js\"></script>"
    [ -z "$runtime_script" ] || scripts="$runtime_script"$'\n'"$scripts"
    fill "$here/page.html" NAME="$1" DESCRIPTION="$2" SCRIPTS="$scripts" WIDTH="$3" HEIGHT="$4" \
        >"$tmp/$1.html"
}

items=""
for i in "${!names[@]}"; do
    name=${names[$i]}
    minify "$bin/$name.js" "$tmp/$name.js"
    cp "$bin/$name.wasm" "$tmp/"
    cp "$icons/48x48/apps/$name.png" "$tmp/icons/$name.png"
    # For screens of two or more device pixels to a CSS pixel.
    cp "$icons/256x256/apps/$name.png" "$tmp/icons/$name-256.png"

    title=$(printf '%s' "${titles[$i]}" | html_escape)
    comment=$(printf '%s' "${comments[$i]}" | html_escape)

    size=$(client_size "$name" "${dirs[$i]}")
    write_page "$name" "$title: $comment" $size

    item="<li><img src=\"icons/$name.png\" srcset=\"icons/$name.png 48w, icons/$name-256.png 256w\""
    item+=" sizes=\"48px\" alt=\"\" width=\"48\" height=\"48\">"
    item+="<span><a href=\"$name.html\">$name</a> <span class=\"name\">($title)</span></span>"
    item+="<span class=\"line\">$comment</span></li>"
    items+="$item"$'\n'
done
for page in "${extra[@]}"; do
    name=${page%%=*}
    minify "$bin/$name.js" "$tmp/$name.js"
    cp "$bin/$name.wasm" "$tmp/"
    size=$(client_size "$name" "${page#*=}")
    write_page "$name" "$name" $size
done
joined=$(printf '%s, ' "${titles[@]}")
description=$(printf 'Malé programy s českými texty, které běží přímo v prohlížeči: %s.' "${joined%, }" |
    html_escape)
fill "$here/index.html" PROGRAMS="${items%$'\n'}" DESCRIPTION="$description" >"$tmp/index.html"

# The site's icon, for the index and for a browser that asks for /favicon.ico by itself:
# the first program's icon at 16, 32 and 48 pixels, as PNGs inside an ICO.
python3 - "$tmp/favicon.ico" "$icons"/{16x16,32x32,48x48}/apps/"${names[0]}.png" <<'EOF'
import struct, sys
pngs = [open(p, "rb").read() for p in sys.argv[2:]]
head = struct.pack("<HHH", 0, 1, len(pngs))
offset = len(head) + 16 * len(pngs)
entries = b""
for png in pngs:
    w, h = struct.unpack(">II", png[16:24])
    entries += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(png), offset)
    offset += len(png)
open(sys.argv[1], "wb").write(head + entries + b"".join(pngs))
EOF

printf 'User-agent: *\nAllow: /\n' >"$tmp/robots.txt"

# Compressed once here at the highest levels, not by the server for every request; a copy is
# kept only where it is smaller, with its original's time.
compress() {
    for f in "$@"; do
        gzip -9 -n -c "$f" >"$f.gz"
        brotli -q 11 -c "$f" >"$f.br"
        for c in "$f.gz" "$f.br"; do
            if [ "$(stat -c %s "$c")" -lt "$(stat -c %s "$f")" ]; then touch -r "$f" "$c"; else rm "$c"; fi
        done
    done
}
export -f compress
find "$tmp" -type f \( -name '*.html' -o -name '*.js' -o -name '*.css' -o -name '*.wasm' -o -name '*.map' \
    -o -name '*.txt' -o -name '*.ico' -o -name '*.ttf' -o -name '*.json' -o -name '*.svg' \) -print0 |
    xargs -0 -n 4 -P "${RT_JOBS:-4}" bash -c 'set -e; compress "$@"' _

chmod -R a+rX "$tmp"
rm -rf "$out.old"
[ -e "$out" ] && mv "$out" "$out.old"
mv "$tmp" "$out"
rm -rf "$work"
trap - EXIT
rm -rf "$out.old"
