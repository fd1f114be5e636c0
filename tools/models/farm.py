"""Farm: a barn, a cow, a tractor, a pig, a hen and a sheep, and the farm's scenery.

Run: blender -b --python tools/models/farm.py (tools/make_models.sh runs every world).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import book  # noqa: E402
from book import ball, box, face, ring, tube  # noqa: E402

W = "models/farm/"
SKIN = "#ffffff"  # parts are white; the game colours them


def legs(xs, ys, radius, height, top):
    return [tube((x, y, top - height / 2), radius, height) for x in xs for y in ys]


def barn():
    m = book.Model("barn")
    m.part("Walls", [box((0, 0, 1.0), (2.4, 1.8, 2.0), round_=0.12)], pivot=(0, 0, 1.0))
    roof = [box((s * 0.62, 0, 2.35), (1.55, 2.1, 0.22), rot=(0, s * 38, 0), round_=0.08) for s in (-1, 1)]
    m.part("Roof", roof, pivot=(0, 0, 2.3))
    m.part("Gable", [box((0, 0.02, 2.12), (1.5, 1.7, 0.9), rot=(0, 45, 0), round_=0.06)], pivot=(0, 0, 2.1))
    m.part("Door", [box((0, 0.92, 0.62), (1.0, 0.12, 1.24), round_=0.05)], pivot=(0, 0.92, 0.62))
    bars = [box((0, 0.99, 0.62), (0.12, 0.05, 1.45), rot=(0, a, 0), round_=0.02) for a in (40, -40)]
    bars += [box((0, 0.99, 0.62 + dz), (1.0, 0.05, 0.1), round_=0.02) for dz in (-0.55, 0.55)]
    m.part("DoorBars", bars, pivot=(0, 0.99, 0.62))
    m.part("Window", [box((0, 0.93, 1.62), (0.55, 0.1, 0.45), round_=0.08)], pivot=(0, 0.93, 1.62))
    m.detail("Pane", [box((0, 0.99, 1.62), (0.4, 0.04, 0.3), color="#fff3b0", round_=0.04),
                      box((0, 1.0, 1.62), (0.04, 0.04, 0.3), color="#8d5a3b", round_=0.01),
                      box((0, 1.0, 1.62), (0.4, 0.04, 0.04), color="#8d5a3b", round_=0.01)])
    m.part("Silo", [tube((1.55, 0.1, 1.2), 0.45, 2.4), ball((1.55, 0.1, 2.4), 0.9)], pivot=(1.55, 0.1, 1.2))
    m.export(W + "barn.glb")


def cow():
    m = book.Model("cow")
    m.part("Body", [ball((0, 0, 1.05), (1.9, 1.0, 1.0))], pivot=(0, 0, 1.05))
    spots = [ball((0.35, 0.44, 1.2), (0.55, 0.16, 0.42)), ball((-0.3, 0.42, 0.9), (0.4, 0.16, 0.32)),
             ball((0.5, -0.44, 1.0), (0.5, 0.16, 0.4)), ball((0.1, 0.0, 1.53), (0.5, 0.4, 0.1))]
    m.part("Spots", spots, pivot=(0, 0, 1.2))
    m.part("Head", [ball((-1.05, 0.05, 1.5), (0.72, 0.68, 0.72))], pivot=(-1.05, 0.05, 1.5))
    m.part("Muzzle", [ball((-1.25, 0.3, 1.3), (0.55, 0.4, 0.38))], pivot=(-1.25, 0.3, 1.3))
    m.detail("Nostrils", [ball((-1.25 + s * 0.1, 0.5, 1.32), (0.07, 0.04, 0.07), color="#5c3b30") for s in (-1, 1)]
             + [ball((-1.25 + t * 0.12, 0.48, 1.2 - 0.04 * (1 - t * t)), 0.035, color="#7a1f2b") for t in (-1, -0.5, 0, 0.5, 1)])
    m.part("Ears", [ball((-1.05 + s * 0.46, 0.05, 1.58), (0.34, 0.14, 0.18), rot=(0, s * -15, 0)) for s in (-1, 1)],
           pivot=(-1.05, 0, 1.58))
    m.part("Horns", [tube((-1.05 + s * 0.2, 0.0, 1.93), 0.08, 0.3, top=0.03, rot=(0, s * 20, 0)) for s in (-1, 1)],
           pivot=(-1.05, 0, 1.93))
    m.part("Legs", legs((-0.6, 0.6), (-0.28, 0.28), 0.16, 0.62, 0.78), pivot=(0, 0, 0.5))
    m.part("Hooves", [tube((x, y, 0.09), 0.18, 0.18) for x in (-0.6, 0.6) for y in (-0.28, 0.28)], pivot=(0, 0, 0.09))
    m.part("Tail", [tube((1.02, 0.05, 1.05), 0.06, 0.6, rot=(0, 25, 0)), ball((1.16, 0.05, 0.72), (0.2, 0.2, 0.28))],
           pivot=(0.92, 0.05, 1.3))
    m.part("Udder", [ball((0.3, 0.22, 0.58), (0.5, 0.42, 0.34))] +
           [tube((0.3 + dx, 0.3 + dy, 0.4), 0.05, 0.14) for dx in (-0.1, 0.1) for dy in (-0.06, 0.06)],
           pivot=(0.3, 0.22, 0.58))
    m.detail("Eyes", face((0, 0, 0), spread=0.2, eye=0.13, smile=False), at=(-1.2, 0.32, 1.62), turn=25,
             parent="Head")
    m.detail("Cheeks", [ball((-1.05 + s * 0.36, 0.36, 1.42), (0.14, 0.05, 0.09), color="#ff8fab") for s in (-1, 1)],
             parent="Head")
    m.export(W + "cow.glb")


def tractor():
    m = book.Model("tractor")
    m.part("Hood", [box((-0.35, 0, 0.95), (1.5, 0.9, 0.7), round_=0.2)], pivot=(-0.35, 0, 0.95))
    m.part("Cabin", [box((0.6, 0, 1.35), (0.95, 0.95, 1.1), round_=0.15)], pivot=(0.6, 0, 1.35))
    m.part("Roof", [box((0.6, 0, 1.98), (1.15, 1.1, 0.14), round_=0.06)], pivot=(0.6, 0, 1.98))
    m.part("BigWheels", [tube((0.6, s * 0.58, 0.62), 0.62, 0.32, rot=(90, 0, 0), seg=20) for s in (-1, 1)],
           pivot=(0.6, 0, 0.62))
    m.part("SmallWheels", [tube((-0.7, s * 0.52, 0.38), 0.38, 0.26, rot=(90, 0, 0), seg=16) for s in (-1, 1)],
           pivot=(-0.7, 0, 0.38))
    m.part("Hubs", [ball((0.6, s * 0.8, 0.62), (0.42, 0.2, 0.42)) for s in (-1, 1)] +
           [ball((-0.7, s * 0.7, 0.38), (0.28, 0.16, 0.28)) for s in (-1, 1)], pivot=(0, 0, 0.5))
    m.part("Pipe", [tube((-0.65, 0, 1.55), 0.08, 0.6), ring((-0.65, 0, 1.85), 0.09, 0.03)], pivot=(-0.65, 0, 1.3))
    m.detail("Windows", [box((0.6, s * 0.49, 1.45), (0.62, 0.04, 0.5), color="#bde0fe", round_=0.08) for s in (-1, 1)] +
             [box((0.13, 0, 1.45), (0.04, 0.72, 0.5), color="#bde0fe", round_=0.08)])
    m.detail("Lights", [ball((-1.1, s * 0.28, 1.0), (0.06, 0.16, 0.16), color="#fff3b0") for s in (-1, 1)] +
             [ball((-1.11, t * 0.16, 0.78 - 0.05 * (1 - t * t)), 0.04, color="#343a40") for t in (-1, -0.5, 0, 0.5, 1)])
    m.export(W + "tractor.glb")


def pig():
    m = book.Model("pig")
    m.part("Body", [ball((0, 0, 0.8), (1.5, 1.05, 1.0))], pivot=(0, 0, 0.8))
    m.part("Head", [ball((-0.78, 0.05, 1.05), 0.8)], pivot=(-0.78, 0.05, 1.05))
    m.part("Snout", [tube((-0.98, 0.42, 0.95), 0.2, 0.22, rot=(70, 0, -25))], pivot=(-0.98, 0.42, 0.95))
    m.detail("Nostrils", [ball((-0.98 + s * 0.07, 0.53, 0.97), (0.05, 0.03, 0.07), color="#7a1f2b") for s in (-1, 1)])
    m.part("Ears", [tube((-0.78 + s * 0.3, -0.05, 1.45), 0.16, 0.25, top=0.02, rot=(0, s * 30, 0)) for s in (-1, 1)],
           pivot=(-0.78, 0, 1.45))
    m.part("Legs", legs((-0.45, 0.45), (-0.38, 0.38), 0.16, 0.42, 0.5), pivot=(0, 0, 0.3))
    m.part("Trotters", [tube((x, y + 0.04, 0.07), 0.19, 0.14) for x in (-0.45, 0.45) for y in (-0.38, 0.38)],
           pivot=(0, 0, 0.07))
    m.part("Tail", [ring((0.86, 0, 1.0), 0.12, 0.045, rot=(90, 0, 0))], pivot=(0.74, 0, 1.0))
    m.part("Belly", [ball((0, 0.18, 0.52), (1.0, 0.6, 0.42))], pivot=(0, 0.18, 0.52))
    m.detail("Eyes", face((0, 0, 0), spread=0.17, eye=0.12, smile=False), at=(-0.95, 0.3, 1.25), turn=25,
             parent="Head")
    m.detail("Smile", face((0, 0, 0), spread=0.14, eye=0.1, smile=True)[4:] +
             [ball((s * 0.3, 0.0, 0.02), (0.12, 0.04, 0.08), color="#ff5d8f") for s in (-1, 1)],
             at=(-0.98, 0.4, 0.75), turn=25, parent="Head")
    m.export(W + "pig.glb")


def hen():
    m = book.Model("hen")
    m.part("Body", [ball((0, 0, 0.75), (0.95, 0.8, 0.85))], pivot=(0, 0, 0.75))
    m.part("Head", [ball((-0.35, 0.05, 1.3), 0.52)], pivot=(-0.35, 0.05, 1.3))
    m.part("Comb", [ball((-0.35 + dx, 0.02, 1.6 + dz), 0.16) for dx, dz in ((-0.12, -0.02), (0, 0.04), (0.12, -0.02))],
           pivot=(-0.35, 0, 1.6))
    m.part("Beak", [tube((-0.5, 0.28, 1.27), 0.09, 0.2, top=0.0, rot=(-90, 0, 20))], pivot=(-0.5, 0.25, 1.27))
    m.part("Wattle", [ball((-0.48, 0.26, 1.12), (0.09, 0.07, 0.14))], pivot=(-0.48, 0.26, 1.12))
    m.part("Wings", [ball((0.05, s * 0.42, 0.78), (0.6, 0.16, 0.42), rot=(s * 10, -15, 0)) for s in (-1, 1)],
           pivot=(0, 0, 0.8))
    m.part("Tail", [ball((0.55 + 0.05 * i, 0, 1.1 + 0.06 * i), (0.22, 0.1, 0.5), rot=(0, -30 + 20 * i, 0))
                    for i in range(3)], pivot=(0.42, 0, 0.95))
    m.part("Legs", [tube((0.0, s * 0.2, 0.2), 0.05, 0.4) for s in (-1, 1)] +
           [ball((-0.07, s * 0.2, 0.02), (0.26, 0.16, 0.06)) for s in (-1, 1)], pivot=(0, 0, 0.2))
    m.detail("Eyes", face((0, 0, 0), spread=0.13, eye=0.09, smile=False), at=(-0.45, 0.38, 1.38), turn=20,
             parent="Head")
    m.detail("Cheeks", [ball((-0.35 + s * 0.24, 0.42, 1.2), (0.08, 0.03, 0.05), color="#ff8fab") for s in (-1, 1)],
             parent="Head")
    m.export(W + "hen.glb")


def sheep():
    m = book.Model("sheep")
    wool = [ball((x, y, z), 0.62) for x, y, z in ((-0.35, 0, 0.95), (0.35, 0, 0.95), (0, 0.25, 1.15), (0, -0.25, 1.15),
                                                   (0, 0, 0.78), (-0.1, 0.3, 0.8), (0.25, -0.3, 0.8))]
    m.part("Wool", wool, pivot=(0, 0, 0.95))
    m.part("Head", [ball((-0.82, 0.12, 1.12), (0.5, 0.48, 0.62))], pivot=(-0.82, 0.12, 1.12))
    m.part("Tuft", [ball((-0.8 + dx, 0.1, 1.42 + dz), 0.24) for dx, dz in ((-0.1, 0), (0.1, 0), (0, 0.08))],
           pivot=(-0.8, 0.1, 1.45))
    m.part("Ears", [ball((-0.82 + s * 0.33, 0.05, 1.25), (0.3, 0.12, 0.13), rot=(0, s * 25, 0)) for s in (-1, 1)],
           pivot=(-0.82, 0, 1.25))
    m.part("Legs", legs((-0.35, 0.35), (-0.22, 0.22), 0.1, 0.5, 0.6), pivot=(0, 0, 0.35))
    m.part("Hooves", [tube((x, y, 0.07), 0.12, 0.14) for x in (-0.35, 0.35) for y in (-0.22, 0.22)], pivot=(0, 0, 0.07))
    m.part("Tail", [ball((0.74, 0, 1.05), 0.26)], pivot=(0.62, 0, 1.05))
    m.detail("Eyes", face((0, 0, 0), spread=0.14, eye=0.1, smile=False), at=(-0.92, 0.34, 1.2), turn=25,
             parent="Head")
    m.detail("Smile", face((0, 0, 0), spread=0.1, eye=0.08, smile=True)[4:] +
             [ball((-0.99, 0.38, 1.05), (0.06, 0.04, 0.04), color="#7a1f2b")], at=(0, 0, 0), parent="Head")
    m.export(W + "sheep.glb")


def scenery():
    book.scenery(W + "tree.glb", "Tree", [tube((0, 0, 0.7), 0.22, 1.4, color="#8d5a3b"),
                                        ball((0, 0, 1.9), 1.5, color="#52b788"),
                                        ball((0.45, 0.3, 2.4), 0.9, color="#74c69d"),
                                        ball((-0.4, -0.2, 2.3), 0.9, color="#40916c")] +
                 [ball((0.6 * x, -0.62, 1.8 + 0.35 * z), 0.2, color="#e63946") for x, z in ((-1, 0), (0.5, 1), (1, -0.6))])
    book.scenery(W + "fence.glb", "Fence", [box((0, 0, 0.5), (0.18, 0.18, 1.0), color="#bc6c25", round_=0.05),
                                          box((1.0, 0, 0.65), (2.0, 0.1, 0.16), color="#dda15e", round_=0.04),
                                          box((1.0, 0, 0.35), (2.0, 0.1, 0.16), color="#dda15e", round_=0.04)])
    book.scenery(W + "cloud.glb", "Cloud", [ball((0, 0, 0), (2.0, 0.9, 1.3), color="#ffffff", seg=16, rings=10),
                                          ball((1.1, 0, -0.2), (1.5, 0.8, 1.0), color="#ffffff"),
                                          ball((-1.1, 0, -0.25), (1.4, 0.8, 0.9), color="#ffffff")], subdivide=1)
    book.scenery(W + "bale.glb", "Bale", [tube((0, 0, 0.45), 0.45, 0.9, rot=(90, 0, 0), color="#e9c46a"),
                                        ring((0, 0.46, 0.45), 0.3, 0.04, rot=(90, 0, 0), color="#d4a373")])
    book.scenery(W + "flowers.glb", "Flowers", [tube((x, y, 0.15), 0.03, 0.3, color="#52b788") for x, y in
                                                ((0, 0), (0.3, 0.1), (-0.25, 0.15))] +
                 [ball((x, y, 0.33), (0.2, 0.2, 0.1), color=c) for (x, y), c in
                  (((0, 0), "#ff5d8f"), ((0.3, 0.1), "#ffd60a"), ((-0.25, 0.15), "#ffffff"))])
    book.scenery(W + "grass.glb", "Grass", [tube((0.12 * i - 0.3, 0.05 * (i % 2), 0.2), 0.05, 0.4, top=0.0,
                                                rot=(0, -15 + 6 * i, 0), color="#52b788" if i % 2 else "#74c69d")
                                           for i in range(6)])


if __name__ == "__main__":
    barn()
    cow()
    tractor()
    pig()
    hen()
    sheep()
    scenery()
