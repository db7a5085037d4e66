#!/usr/bin/python3
"""make_fonts.py SRC_DIR OUT_DIR: the site's web fonts from Liberation Sans 2's TTFs.

For each face (Regular, Bold, Italic, BoldItalic) two WOFF2 files: NAME-latin.woff2, the
characters of Latin, Latin-1, Latin Extended-A and the rest of Windows-1250 and 1252 (what
the layouts' Central European charset shows, Czech included), small enough to load at once;
and NAME-rest.woff2, every other character the face has, which a browser fetches only when a
text needs one of them (a name typed in Greek or Cyrillic). OUT_DIR/faces.css declares both
per face with their unicode-range, so that a browser picks and fetches the part it needs.

Liberation's licence (SIL OFL 1.1) reserves the font names "Liberation" and "Arimo" for the
original: a subset is a modified version, so its names say "Formy Sans". The copyright and
licence fields stay, and the licence file goes with the site.

Needs Debian's python3-fonttools and python3-brotli (WOFF2).
"""
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "Formy Sans"
FACES = [  # file suffix, CSS weight, CSS style
    ("Regular", "normal", "normal"),
    ("Bold", "bold", "normal"),
    ("Italic", "normal", "italic"),
    ("BoldItalic", "bold", "italic"),
]
# The form's text (canvas and controls) swaps to the face as it comes: the page runtime shows
# the form only once the faces it uses are there. The page's own text (title bar, message box,
# index) takes the face only if it is there at once, so that it never moves when it arrives.
CSS_FAMILIES = [
    (FAMILY, "swap", {"Regular", "Bold", "Italic", "BoldItalic"}),
    (FAMILY + " Page", "optional", {"Regular", "Bold"}),
]


def latin():
    chars = set(range(0x20, 0x180))
    for codec in ("cp1250", "cp1252"):
        chars |= {ord(c) for c in bytes(range(0x80, 0x100)).decode(codec, errors="ignore")}
    return chars


def ranges(codes):
    """Code points as CSS unicode-range, runs merged."""
    out, codes = [], sorted(codes)
    i = 0
    while i < len(codes):
        j = i
        while j + 1 < len(codes) and codes[j + 1] == codes[j] + 1:
            j += 1
        a, b = codes[i], codes[j]
        out.append(f"U+{a:X}" if a == b else f"U+{a:X}-{b:X}")
        i = j + 1
    return ", ".join(out)


def rename(font, face):
    """The names a modified version must carry instead of the reserved ones."""
    ps = FAMILY.replace(" ", "")
    full = FAMILY if face == "Regular" else f"{FAMILY} {face.replace('BoldItalic', 'Bold Italic')}"
    table = font["name"]
    for rec in list(table.names):
        text = {1: FAMILY, 3: f"{ps}-{face}", 4: full, 6: f"{ps}-{face}",
                16: FAMILY}.get(rec.nameID)
        if text is not None:
            table.setName(text, rec.nameID, rec.platformID, rec.platEncID, rec.langID)


def make(src, out, face, codes):
    options = subset.Options()
    options.flavor = "woff2"
    options.layout_features = ["*"]  # kerning and all, as the full face draws
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 7, 13, 14]  # copyright, trademark, licence stay
    options.notdef_outline = True
    options.hinting = True
    options.drop_tables += ["FFTM"]  # the font editor's timestamps
    font = subset.load_font(src, options)
    sub = subset.Subsetter(options)
    sub.populate(unicodes=codes)
    sub.subset(font)
    rename(font, face)
    subset.save_font(font, out, options)
    font.close()


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_fonts.py SRC_DIR OUT_DIR")
    src_dir, out_dir = sys.argv[1:]
    os.makedirs(out_dir, exist_ok=True)
    css = []
    for face, weight, style in FACES:
        src = os.path.join(src_dir, f"LiberationSans-{face}.ttf")
        with TTFont(src) as f:
            cmap = set(f.getBestCmap())
        first = cmap & latin()
        rest = cmap - first
        parts = [("latin", first), ("rest", rest)]
        for part, codes in parts:
            make(src, os.path.join(out_dir, f"FormySans-{face}-{part}.woff2"), face, codes)
        for family, display, faces in CSS_FAMILIES:
            if face not in faces:
                continue
            # The rest first: where ranges meet, the face declared last is asked first.
            for part, codes in reversed(parts):
                css.append(
                    f'@font-face {{ font-family: "{family}"; '
                    f'src: url(fonts/FormySans-{face}-{part}.woff2) format("woff2"); '
                    f"font-weight: {weight}; font-style: {style}; font-display: {display}; "
                    f"unicode-range: {ranges(codes)}; }}")
    with open(os.path.join(out_dir, "faces.css"), "w", encoding="utf-8") as f:
        f.write("/* Formy Sans: Liberation Sans 2 renamed, as its licence asks of a subset. */\n")
        f.write("\n".join(css) + "\n")


if __name__ == "__main__":
    main()
