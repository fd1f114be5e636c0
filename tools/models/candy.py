"""Candy: a cupcake, a lollipop, an ice cream, a wrapped sweet, a gingerbread man and a cake, and the
candy land's scenery.

Run: blender -b --python tools/models/candy.py (tools/make_models.sh runs every world).
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import book  # noqa: E402
from book import ball, box, face, ring, tube  # noqa: E402

W = "models/candy/"


def smile(spread=0.12, eye=0.09, cheeks="#ff8fab"):
    return face((0, 0, 0), spread=spread, eye=eye, smile=True)[4:] + \
        [ball((s * spread * 2.2, 0, eye * 0.2), (eye * 0.9, eye * 0.3, eye * 0.6), color=cheeks) for s in (-1, 1)]


def cupcake():
    m = book.Model("cupcake")
    m.part("Cup", [tube((0, 0, 0.4), 0.6, 0.8, top=0.78)], pivot=(0, 0, 0.4))
    m.part("Frosting", [ball((0, 0, 0.95), (1.75, 1.75, 0.75))], pivot=(0, 0, 0.95))
    m.part("Swirl", [ball((0, 0, 1.35), (1.1, 1.1, 0.55)), ball((0, 0, 1.65), (0.6, 0.6, 0.4))], pivot=(0, 0, 1.4))
    m.part("Cherry", [ball((0, 0, 2.0), 0.38)], pivot=(0, 0, 2.0))
    m.part("Stem", [tube((0.08, 0, 2.3), 0.03, 0.3, rot=(0, 20, 0))], pivot=(0.05, 0, 2.2))
    m.part("Sprinkles", [box((0.72 * math.cos(a), 0.72 * math.sin(a), 1.2), (0.26, 0.1, 0.1),
                             rot=(0, 0, math.degrees(a) * 2), round_=0.04)
                         for a in [i * 2 * math.pi / 12 for i in range(12)]], pivot=(0, 0, 1.2))
    m.detail("Eyes", face((0, 0, 0), spread=0.17, eye=0.11, smile=False), at=(0, 0.74, 0.5), parent="Cup")
    m.detail("Smile", smile(0.12, 0.09), at=(0, 0.74, 0.28), parent="Cup")
    m.export(W + "cupcake.glb")


def lollipop():
    m = book.Model("lollipop")
    m.part("Stick", [tube((0, 0, 1.1), 0.08, 2.2)], pivot=(0, 0, 1.1))
    m.part("Candy", [tube((0, 0, 2.6), 0.95, 0.3, rot=(90, 0, 0), seg=20)], pivot=(0, 0, 2.6))
    m.part("Swirl", [ring((0, 0.18, 2.6), 0.6, 0.09, rot=(90, 0, 0)), ring((0, 0.19, 2.6), 0.3, 0.08, rot=(90, 0, 0))],
           pivot=(0, 0.18, 2.6))
    m.part("Bow", [ball((s * 0.25, 0.1, 1.55), (0.4, 0.14, 0.26), rot=(0, s * 15, 0)) for s in (-1, 1)] +
           [ball((0, 0.12, 1.55), 0.14)], pivot=(0, 0.1, 1.55))
    m.part("Base", [tube((0, 0, 0.08), 0.4, 0.16)], pivot=(0, 0, 0.08))
    m.detail("Face", face((0, 0, 0), spread=0.2, eye=0.12, smile=True), at=(0, 0.2, 2.95))
    m.export(W + "lollipop.glb")


def icecream():
    m = book.Model("icecream")
    m.part("Cone", [tube((0, 0, 0.6), 0.05, 1.2, top=0.55)], pivot=(0, 0, 0.6))
    m.part("Scoop", [ball((0, 0, 1.35), 1.15)], pivot=(0, 0, 1.35))
    m.part("TopScoop", [ball((0, 0, 2.05), 0.9)], pivot=(0, 0, 2.05))
    m.part("Drips", [ball((0.5 * math.cos(a), 0.5 * math.sin(a), 1.05), (0.2, 0.2, 0.35))
                     for a in (math.pi * 0.3, math.pi * 0.55, math.pi * 0.8)], pivot=(0, 0.4, 1.05))
    m.part("Cherry", [ball((0, 0, 2.6), 0.3)], pivot=(0, 0, 2.6))
    m.part("Wafer", [box((0.35, -0.1, 2.45), (0.1, 0.3, 0.7), rot=(0, 25, 0), round_=0.04)], pivot=(0.35, -0.1, 2.45))
    m.detail("Eyes", face((0, 0, 0), spread=0.16, eye=0.11, smile=False), at=(0, 0.56, 1.5), parent="Scoop")
    m.detail("Smile", smile(0.12, 0.09), at=(0, 0.57, 1.28), parent="Scoop")
    m.export(W + "icecream.glb")


def sweet():
    m = book.Model("sweet")
    m.part("Candy", [ball((0, 0, 0.9), (1.5, 1.0, 1.0))], pivot=(0, 0, 0.9))
    m.part("WrapLeft", [tube((-1.0, 0, 0.9), 0.45, 0.6, top=0.08, rot=(0, 90, 0))], pivot=(-0.8, 0, 0.9))
    m.part("WrapRight", [tube((1.0, 0, 0.9), 0.45, 0.6, top=0.08, rot=(0, -90, 0))], pivot=(0.8, 0, 0.9))
    m.part("Stripes", [ball((x, 0, 0.9), (0.14, 1.04, 1.04 - abs(x) * 0.5)) for x in (-0.35, 0.35)], pivot=(0, 0, 0.9))
    m.part("Stand", [tube((0, 0, 0.12), 0.5, 0.24)], pivot=(0, 0, 0.12))
    m.detail("Eyes", face((0, 0, 0), spread=0.14, eye=0.1, smile=False), at=(0, 0.5, 1.02))
    m.detail("Smile", smile(0.1, 0.08), at=(0, 0.51, 0.82))
    m.export(W + "sweet.glb")


def gingerbread():
    m = book.Model("gingerbread")
    m.part("Body", [ball((0, 0, 1.0), (1.0, 0.5, 1.2))], pivot=(0, 0, 1.0))
    m.part("Head", [ball((0, 0, 1.9), (0.85, 0.5, 0.8))], pivot=(0, 0, 1.9))
    m.part("Arms", [ball((s * 0.72, 0, 1.22), (0.8, 0.4, 0.34), rot=(0, s * 25, 0)) for s in (-1, 1)], pivot=(0, 0, 1.2))
    m.part("Legs", [ball((s * 0.3, 0, 0.32), (0.4, 0.4, 0.75), rot=(0, s * -12, 0)) for s in (-1, 1)], pivot=(0, 0, 0.4))
    m.part("Buttons", [ball((0, 0.26, 1.2 - 0.28 * i), (0.16, 0.08, 0.16)) for i in range(3)], pivot=(0, 0.26, 0.95))
    m.part("Icing", [ball((0.13 * i, 0.24, 0.52 + 0.05 * (i % 2)), (0.16, 0.08, 0.12)) for i in range(-3, 4)],
           pivot=(0, 0.24, 0.55))
    m.part("Bow", [ball((s * 0.14, 0.2, 1.5), (0.22, 0.1, 0.14)) for s in (-1, 1)] + [ball((0, 0.24, 1.5), 0.07)],
           pivot=(0, 0.2, 1.5))
    m.detail("Eyes", face((0, 0, 0), spread=0.15, eye=0.1, smile=False), at=(0, 0.24, 1.98), parent="Head")
    m.detail("Smile", smile(0.11, 0.09), at=(0, 0.25, 1.76), parent="Head")
    m.export(W + "gingerbread.glb")


def cake():
    m = book.Model("cake")
    m.part("Plate", [tube((0, 0, 0.05), 1.2, 0.1, seg=20)], pivot=(0, 0, 0.05))
    m.part("Bottom", [tube((0, 0, 0.4), 0.95, 0.6, seg=20)], pivot=(0, 0, 0.4))
    m.part("Top", [tube((0, 0, 0.95), 0.65, 0.5, seg=20)], pivot=(0, 0, 0.95))
    m.part("Cream", [ring((0, 0, 0.7), 0.9, 0.1, seg=20), ring((0, 0, 1.2), 0.6, 0.09, seg=20)], pivot=(0, 0, 0.95))
    m.part("Candles", [tube((x, y, 1.42), 0.06, 0.36) for x, y in ((-0.3, 0), (0.3, 0), (0, 0.25))], pivot=(0, 0, 1.4))
    m.part("Flames", [ball((x, y, 1.7), (0.1, 0.1, 0.18)) for x, y in ((-0.3, 0), (0.3, 0), (0, 0.25))], pivot=(0, 0, 1.7))
    m.detail("Eyes", face((0, 0, 0), spread=0.2, eye=0.12, smile=False), at=(0, 0.93, 0.5), parent="Bottom")
    m.detail("Smile", smile(0.14, 0.1), at=(0, 0.94, 0.27), parent="Bottom")
    m.export(W + "cake.glb")


def scenery():
    book.scenery(W + "cane.glb", "Cane", [tube((0, 0, 0.2 + 0.4 * i), 0.16, 0.4, color="#ffffff" if i % 2 else "#e63946",
                                             round_=0.0) for i in range(6)] +
                 [ring((0.35, 0, 2.4), 0.35, 0.16, rot=(90, 0, 0), color="#e63946")])
    book.scenery(W + "gumdrop.glb", "Gumdrop", [ball((0, 0, 0.35), (1.0, 1.0, 0.9), color="#f15bb5")])
    book.scenery(W + "cloud.glb", "Cloud", [ball((0, 0, 0), (2.6, 1.0, 1.3), color="#ffc8dd", seg=16, rings=10),
                                          ball((1.3, 0, -0.2), (1.6, 0.9, 1.0), color="#ffafcc"),
                                          ball((-1.3, 0, -0.25), (1.5, 0.9, 0.9), color="#ffafcc")])
    book.scenery(W + "lolly.glb", "Lolly", [tube((0, 0, 0.5), 0.05, 1.0, color="#ffffff"),
                                          tube((0, 0, 1.15), 0.35, 0.12, rot=(90, 0, 0), color="#00bbf9"),
                                          ring((0, 0.07, 1.15), 0.2, 0.05, rot=(90, 0, 0), color="#fee440")])


if __name__ == "__main__":
    cupcake()
    lollipop()
    icecream()
    sweet()
    gingerbread()
    cake()
    scenery()
