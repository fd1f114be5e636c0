#!/usr/bin/env python3
"""Draws the pictures on the buttons a child uses (home, play modes, mixing, finish, bin, arrows, the
worlds) as 256 x 256 PNG textures under assets/icons/.

Each icon is a list of filled shapes given by signed distance functions in a unit square (y down); the
renderer turns the distance into coverage over one pixel, so every edge is anti-aliased at any size, and a
dark outline around the union of the shapes keeps the picture readable on every button colour. 256 pixels
stay crisp on a 2560 x 1440 screen, where the biggest button is about 300 pixels wide (the textures are
mipmapped for the small sizes).

Run from the repository root (make_scenes.py runs it too): python3 tools/make_icons.py
"""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
ICON_DIR = os.path.join(ROOT, "assets", "icons")
SIZE = 256
OUTLINE = "#2b2540"
OUTLINE_WIDTH = 0.028  # of the icon's side


def rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


# ---------------------------------------------------------------------------------------------------
# Signed distances (negative inside), each with a bounding box (x0, y0, x1, y1) beyond which it is empty.


class Shape:
    def __init__(self, dist, box, color):
        self.dist, self.box, self.color = dist, box, rgb(color)


def circle(cx, cy, r, color):
    return Shape(lambda x, y: math.hypot(x - cx, y - cy) - r, (cx - r, cy - r, cx + r, cy + r), color)


def ellipse(cx, cy, rx, ry, color):
    # Not an exact distance, but close enough for soft edges on the gentle ellipses drawn here.
    k = min(rx, ry)
    return Shape(lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1.0) * k,
                 (cx - rx, cy - ry, cx + rx, cy + ry), color)


def ring(cx, cy, r, width, color):
    return Shape(lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2,
                 (cx - r - width, cy - r - width, cx + r + width, cy + r + width), color)


def box(x0, y0, x1, y1, color, radius=0.0):
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2 - radius, (y1 - y0) / 2 - radius

    def d(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - radius
    return Shape(d, (x0, y0, x1, y1), color)


def segment(points, width, color):
    """A stroke with round ends and joints through `points`."""
    def d(x, y):
        best = 1e9
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            vx, vy, wx, wy = bx - ax, by - ay, x - ax, y - ay
            t = max(0.0, min(1.0, (wx * vx + wy * vy) / (vx * vx + vy * vy)))
            best = min(best, math.hypot(wx - vx * t, wy - vy * t))
        return best - width / 2
    xs, ys, w = [p[0] for p in points], [p[1] for p in points], width / 2
    return Shape(d, (min(xs) - w, min(ys) - w, max(xs) + w, max(ys) + w), color)


def polygon(points, color):
    n = len(points)

    def d(x, y):
        best, inside = 1e9, False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            vx, vy, wx, wy = bx - ax, by - ay, x - ax, y - ay
            t = max(0.0, min(1.0, (wx * vx + wy * vy) / (vx * vx + vy * vy)))
            best = min(best, math.hypot(wx - vx * t, wy - vy * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * vx / vy:
                inside = not inside
        return -best if inside else best
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return Shape(d, (min(xs), min(ys), max(xs), max(ys)), color)


def rounded_polygon(points, radius, color):
    inner = polygon(points, color)
    x0, y0, x1, y1 = inner.box
    return Shape(lambda x, y: inner.dist(x, y) - radius, (x0 - radius, y0 - radius, x1 + radius, y1 + radius),
                 color)


# ---------------------------------------------------------------------------------------------------
# Rendering


def render(shapes, outline=True):
    px = 1.0 / SIZE
    out = [[(0.0, 0.0, 0.0, 0.0)] * SIZE for _ in range(SIZE)]
    layers = []
    if outline:
        w = OUTLINE_WIDTH
        layers.append(Shape(lambda x, y: min(s.dist(x, y) for s in shapes) - w,
                            (min(s.box[0] for s in shapes) - w, min(s.box[1] for s in shapes) - w,
                             max(s.box[2] for s in shapes) + w, max(s.box[3] for s in shapes) + w), OUTLINE))
    layers += shapes
    for s in layers:
        x0 = max(0, int((s.box[0] - 2 * px) * SIZE))
        y0 = max(0, int((s.box[1] - 2 * px) * SIZE))
        x1 = min(SIZE, int((s.box[2] + 2 * px) * SIZE) + 1)
        y1 = min(SIZE, int((s.box[3] + 2 * px) * SIZE) + 1)
        cr, cg, cb = (c / 255.0 for c in s.color)
        for j in range(y0, y1):
            row = out[j]
            y = (j + 0.5) * px
            for i in range(x0, x1):
                a = 0.5 - s.dist((i + 0.5) * px, y) / px
                if a <= 0.0:
                    continue
                a = min(a, 1.0)
                r, g, b, da = row[i]
                na = a + da * (1.0 - a)
                k = da * (1.0 - a)
                row[i] = ((cr * a + r * k) / na, (cg * a + g * k) / na, (cb * a + b * k) / na, na)
    return out


def png_bytes(width, height, raw_rows):
    """An 8-bit RGBA PNG file of `raw_rows`: each row its filter byte, then r, g, b, a per pixel."""
    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    return png + chunk(b"IDAT", zlib.compress(bytes(raw_rows), 9)) + chunk(b"IEND", b"")


def write_png(path, pixels):
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw.extend((round(r * 255), round(g * 255), round(b * 255), round(a * 255)))
    with open(path, "wb") as f:
        f.write(png_bytes(SIZE, SIZE, raw))


# ---------------------------------------------------------------------------------------------------
# The pictures

WHITE, DARK = "#ffffff", OUTLINE


def home():
    return [polygon([(0.5, 0.14), (0.9, 0.5), (0.1, 0.5)], "#ef476f"),
            box(0.2, 0.46, 0.8, 0.86, "#fff3c4", 0.03),
            box(0.42, 0.6, 0.58, 0.86, "#8d5a3b", 0.03),
            box(0.64, 0.2, 0.74, 0.38, "#ef476f", 0.01)]


def hand():
    skin = "#ffcfa8"
    fingers = [segment([(x, 0.55), (x, top)], 0.12, skin) for x, top in
               ((0.33, 0.25), (0.46, 0.17), (0.59, 0.2), (0.71, 0.3))]
    return [box(0.26, 0.45, 0.78, 0.86, skin, 0.14), segment([(0.28, 0.7), (0.14, 0.5)], 0.13, skin)] + fingers


def ball():
    """A beach ball: red and blue caps either side of a white band, inside one round outline."""
    def cap(cx, color):
        return Shape(lambda x, y: max(math.hypot(x - 0.5, y - 0.5) - 0.36, math.hypot(x - cx, y - 0.5) - 0.3),
                     (0.14, 0.14, 0.86, 0.86), color)
    return [circle(0.5, 0.5, 0.36, "#ffd60a"), cap(0.02, "#ef476f"), cap(0.98, "#1d7cf2"),
            circle(0.36, 0.32, 0.05, "#ffffff")]


def camera():
    return [box(0.36, 0.22, 0.56, 0.34, "#4a4e69", 0.03),
            box(0.1, 0.3, 0.9, 0.8, "#4a4e69", 0.08),
            circle(0.5, 0.55, 0.2, WHITE), circle(0.5, 0.55, 0.13, "#118ab2"), circle(0.45, 0.5, 0.04, WHITE),
            circle(0.78, 0.4, 0.04, "#ffd166")]


def album():
    return [box(0.14, 0.14, 0.86, 0.86, "#ffffff", 0.06),
            box(0.22, 0.22, 0.78, 0.66, "#8ecae6", 0.02),
            polygon([(0.22, 0.66), (0.42, 0.42), (0.58, 0.58), (0.66, 0.5), (0.78, 0.66)], "#52b788"),
            circle(0.66, 0.33, 0.06, "#ffd60a"),
            box(0.3, 0.74, 0.7, 0.79, "#adb5bd", 0.02)]


def mix():
    def drop(cx, cy, s, color):
        body = circle(cx, cy + 0.05 * s, 0.15 * s, color)
        tip = polygon([(cx, cy - 0.22 * s), (cx + 0.135 * s, cy - 0.02 * s), (cx - 0.135 * s, cy - 0.02 * s)], color)
        return Shape(lambda x, y: min(body.dist(x, y), tip.dist(x, y)),
                     (cx - 0.15 * s, cy - 0.22 * s, cx + 0.15 * s, cy + 0.2 * s), color)
    return [drop(0.3, 0.34, 1.0, "#e63946"), drop(0.7, 0.34, 1.0, "#1d7cf2"), drop(0.5, 0.66, 1.1, "#8e44ec")]


def tick():
    return [segment([(0.2, 0.52), (0.42, 0.74), (0.8, 0.28)], 0.14, WHITE)]


def close():
    return [segment([(0.26, 0.26), (0.74, 0.74)], 0.14, WHITE), segment([(0.74, 0.26), (0.26, 0.74)], 0.14, WHITE)]


def bin_():
    grey = "#dee2e6"
    return [box(0.24, 0.3, 0.76, 0.86, grey, 0.05), box(0.16, 0.2, 0.84, 0.3, grey, 0.03),
            box(0.4, 0.12, 0.6, 0.22, grey, 0.03)] + \
        [box(x - 0.025, 0.4, x + 0.025, 0.76, "#6c757d", 0.02) for x in (0.38, 0.5, 0.62)]


def hold():
    """Hold it: a clock whose hand has gone most of the way round, above an open hand pressing down."""
    skin = "#ffcfa8"
    arc = [(0.5 + 0.19 * math.sin(math.radians(a)), 0.33 - 0.19 * math.cos(math.radians(a))) for a in range(0, 271, 15)]
    palm = [box(0.3, 0.62, 0.7, 0.86, skin, 0.1)] + \
        [segment([(x, 0.7), (x, 0.94)], 0.09, skin) for x in (0.36, 0.46, 0.56, 0.65)]
    return [circle(0.5, 0.33, 0.25, "#ffffff"), segment(arc, 0.07, "#2dc653"),
            segment([(0.5, 0.33), (0.5, 0.18)], 0.04, DARK), circle(0.5, 0.33, 0.035, DARK)] + palm


def undo():
    """A curved arrow turning back to the left."""
    arc = [(0.5 + 0.26 * math.cos(math.radians(a)), 0.56 - 0.26 * math.sin(math.radians(a)))
           for a in range(150, -121, -15)]
    return [segment(arc, 0.12, WHITE), polygon([(0.08, 0.42), (0.4, 0.3), (0.3, 0.62)], WHITE)]


def arrow(left):
    pts = [(0.66, 0.16), (0.3, 0.5), (0.66, 0.84)]
    if not left:
        pts = [(1.0 - x, y) for x, y in pts]
    return [segment(pts, 0.16, WHITE)]


def world_forest():
    return [box(0.06, 0.06, 0.94, 0.94, "#bde0fe", 0.1),
            box(0.06, 0.7, 0.94, 0.94, "#74c69d", 0.1), box(0.06, 0.7, 0.94, 0.8, "#74c69d"),
            circle(0.78, 0.22, 0.09, "#ffd60a"),
            box(0.44, 0.5, 0.56, 0.8, "#8d5a3b", 0.02),
            circle(0.5, 0.4, 0.22, "#2dc653"), circle(0.36, 0.5, 0.13, "#40916c"), circle(0.64, 0.5, 0.13, "#40916c"),
            circle(0.42, 0.36, 0.04, "#e63946"), circle(0.6, 0.46, 0.04, "#e63946")]


def world_underwater():
    return [box(0.06, 0.06, 0.94, 0.94, "#0096c7", 0.1),
            ellipse(0.46, 0.5, 0.27, 0.17, "#ffb703"),
            polygon([(0.68, 0.5), (0.88, 0.34), (0.88, 0.66)], "#fb8500"),
            circle(0.33, 0.46, 0.05, WHITE), circle(0.32, 0.46, 0.025, DARK),
            circle(0.26, 0.24, 0.05, "#caf0f8"), circle(0.18, 0.34, 0.03, "#caf0f8"),
            segment([(0.2, 0.92), (0.16, 0.78), (0.22, 0.68)], 0.05, "#52b788"),
            segment([(0.8, 0.92), (0.84, 0.8), (0.78, 0.72)], 0.05, "#52b788")]


def world_candy():
    return [box(0.06, 0.06, 0.94, 0.94, "#ffc8dd", 0.1),
            polygon([(0.24, 0.56), (0.76, 0.56), (0.68, 0.88), (0.32, 0.88)], "#ff70a6"),
            ellipse(0.5, 0.5, 0.3, 0.13, "#fff1e6"), ellipse(0.5, 0.38, 0.2, 0.1, "#fff1e6"),
            circle(0.5, 0.22, 0.08, "#e63946"),
            box(0.36, 0.62, 0.4, 0.84, "#ffafcc", 0.02), box(0.48, 0.62, 0.52, 0.84, "#ffafcc", 0.02),
            box(0.6, 0.62, 0.64, 0.84, "#ffafcc", 0.02)]


def world_farm():
    return [box(0.06, 0.06, 0.94, 0.94, "#8ecae6", 0.1),
            box(0.06, 0.78, 0.94, 0.94, "#95d5b2", 0.1), box(0.06, 0.78, 0.94, 0.86, "#95d5b2"),
            polygon([(0.5, 0.16), (0.84, 0.42), (0.16, 0.42)], "#9d0208"),
            box(0.22, 0.42, 0.78, 0.82, "#e63946", 0.01),
            box(0.4, 0.56, 0.6, 0.82, WHITE, 0.01),
            segment([(0.41, 0.57), (0.59, 0.81)], 0.035, "#e63946"), segment([(0.59, 0.57), (0.41, 0.81)], 0.035, "#e63946"),
            box(0.44, 0.3, 0.56, 0.38, "#fff3b0", 0.01)]


ICONS = {
    "home": home, "hand": hand, "ball": ball, "camera": camera, "album": album, "mix": mix, "tick": tick,
    "close": close, "bin": bin_, "hold": hold, "undo": undo, "arrow_left": lambda: arrow(True), "arrow_right": lambda: arrow(False),
    "world_forest": world_forest, "world_underwater": world_underwater, "world_candy": world_candy,
    "world_farm": world_farm,
}



def padlock():
    """A closed padlock: the keypad waits."""
    return [segment([(0.32, 0.48), (0.32, 0.3), (0.5, 0.16), (0.68, 0.3), (0.68, 0.48)], 0.09, "#adb5bd"),
            box(0.2, 0.44, 0.8, 0.88, "#ffd166", 0.06), circle(0.5, 0.62, 0.06, DARK),
            box(0.475, 0.62, 0.525, 0.76, DARK, 0.01)]


def door():
    """An open door: leaving the game."""
    return [box(0.22, 0.1, 0.78, 0.9, "#8d5a3b", 0.03), box(0.3, 0.18, 0.7, 0.9, "#1b1b3a", 0.0),
            polygon([(0.3, 0.18), (0.56, 0.26), (0.56, 0.96), (0.3, 0.9)], "#c68b59"),
            circle(0.5, 0.58, 0.03, "#ffd166")]


def play():
    """A play arrow: go on playing."""
    return [rounded_polygon([(0.3, 0.18), (0.82, 0.5), (0.3, 0.82)], 0.05, WHITE)]


def moon():
    """A sleeping moon among stars: play time is over for today."""
    crescent = Shape(lambda x, y: max(math.hypot(x - 0.46, y - 0.52) - 0.3, -(math.hypot(x - 0.6, y - 0.42) - 0.26)),
                     (0.16, 0.22, 0.76, 0.82), "#ffd166")
    return [crescent, circle(0.78, 0.22, 0.04, "#fff3c4"), circle(0.86, 0.5, 0.03, "#fff3c4"),
            circle(0.64, 0.8, 0.035, "#fff3c4")]


ICONS.update({"padlock": padlock, "door": door, "play": play, "moon": moon})

def make_icons(names=None):
    """Writes the icons (all, or those named) and returns their asset paths."""
    os.makedirs(ICON_DIR, exist_ok=True)
    written = []
    for name, draw in ICONS.items():
        if names and name not in names:
            continue
        write_png(os.path.join(ICON_DIR, name + ".png"), render(draw()))
        written.append(f"icons/{name}.png")
    return written


if __name__ == "__main__":
    import sys
    print(f"wrote {len(make_icons(sys.argv[1:]))} icons under assets/icons/")
