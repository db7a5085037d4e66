#!/usr/bin/env python3
"""Writes car_blue.xpm and car_red.xpm: one side view of a car, 128 x 61, on white."""
from pathlib import Path

W, H = 128, 61
PALETTE = {".": "#FFFFFF", "b": None, "k": "#000000", "g": "#C0C0C0", "h": "#808080"}


def car():
    px = [["."] * W for _ in range(H)]

    def put(x, y, c):
        if 0 <= x < W and 0 <= y < H:
            px[y][x] = c

    # Body: a long box with rounded front and rear corners.
    for y in range(24, 50):
        for x in range(2, 126):
            corner = (y < 28 or y > 46) and (x < 5 or x > 122)
            if not corner:
                put(x, y, "b")
    # Raised cabin with sloping windscreen and rear window, windows inside it.
    for y in range(4, 24):
        slope = (24 - y) * 12 // 20
        left, right = 24 + slope, 100 - slope
        for x in range(left, right):
            inner = y >= 8 and left + 4 <= x < right - 4 and not 61 <= x < 65
            put(x, y, "g" if inner and y < 22 else "b")
    # Door handle.
    for y in (28, 29):
        for x in range(68, 75):
            put(x, y, "k")
    # Wheels below the body, with grey hubs.
    for cx in (30, 97):
        for y in range(H):
            for x in range(W):
                d = (x - cx) ** 2 + (y - 49) ** 2
                if d <= 11 ** 2:
                    put(x, y, "h" if d <= 4 ** 2 else "k")
    return px


def write(name, body):
    rows = car()
    colours = dict(PALETTE, b=body)
    lines = [f"{W} {H} {len(colours)} 1"]
    lines += [f"{k} c {v}" for k, v in colours.items()]
    lines += ["".join(r) for r in rows]
    text = "/* XPM */\nstatic const char* const %s_xpm[] = {\n" % name
    text += ",\n".join(f'"{line}"' for line in lines) + "};\n"
    Path(__file__).with_name(name + ".xpm").write_text(text)


write("car_blue", "#0000FF")
write("car_red", "#FF0000")
