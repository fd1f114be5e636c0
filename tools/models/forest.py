"""Forest: a fox, an apple tree, a mushroom, a hedgehog, an owl and a snail, and the forest's scenery.

Run: blender -b --python tools/models/forest.py (tools/make_models.sh runs every world).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import book  # noqa: E402
from book import ball, face, ring, tube  # noqa: E402

W = "models/forest/"


def smile(spread=0.12, eye=0.09, cheeks="#ff8fab"):
    return face((0, 0, 0), spread=spread, eye=eye, smile=True)[4:] + \
        [ball((s * spread * 2.2, 0, eye * 0.2), (eye * 0.9, eye * 0.3, eye * 0.6), color=cheeks) for s in (-1, 1)]


def fox():
    m = book.Model("fox")
    m.part("Body", [ball((0, 0, 0.7), (1.3, 0.75, 0.8))], pivot=(0, 0, 0.7))
    m.part("Chest", [ball((-0.42, 0.15, 0.72), (0.5, 0.5, 0.6))], pivot=(-0.42, 0.15, 0.72))
    m.part("Head", [ball((-0.65, 0.1, 1.25), (0.72, 0.66, 0.62))], pivot=(-0.65, 0.1, 1.25))
    m.part("Muzzle", [ball((-0.78, 0.42, 1.15), (0.34, 0.34, 0.26))], pivot=(-0.78, 0.42, 1.15))
    m.part("Ears", [tube((-0.65 + s * 0.24, 0.05, 1.62), 0.15, 0.34, top=0.02, rot=(0, s * 15, 0)) for s in (-1, 1)],
           pivot=(-0.65, 0, 1.62))
    m.part("Legs", [tube((x, y, 0.22), 0.1, 0.44) for x in (-0.4, 0.4) for y in (-0.2, 0.2)], pivot=(0, 0, 0.3))
    m.part("Paws", [ball((x, y + 0.04, 0.05), (0.22, 0.26, 0.12)) for x in (-0.4, 0.4) for y in (-0.2, 0.2)],
           pivot=(0, 0, 0.05))
    m.part("Tail", [ball((0.9, 0.0, 0.95), (0.5, 0.45, 0.85), rot=(0, 35, 0))], pivot=(0.6, 0, 0.75))
    m.part("TailTip", [ball((1.12, 0.0, 1.3), (0.3, 0.3, 0.36), rot=(0, 35, 0))], pivot=(0.6, 0, 0.75))
    m.detail("Eyes", face((0, 0, 0), spread=0.16, eye=0.11, smile=False), at=(-0.72, 0.38, 1.35), turn=20, parent="Head")
    m.detail("Face", [ball((-0.8, 0.6, 1.2), 0.09, color="#1b1b1e")] + [ball((-0.8 + t * 0.1, 0.58, 1.06 - 0.04 * (1 - t * t)),
                                                                        0.03, color="#7a1f2b") for t in (-1, -0.5, 0, 0.5, 1)],
             parent="Head")
    m.export(W + "fox.glb")


def tree():
    m = book.Model("tree")
    m.part("Trunk", [tube((0, 0, 0.8), 0.38, 1.6, top=0.3), tube((0, 0, 0.1), 0.5, 0.2, top=0.38)], pivot=(0, 0, 0.8))
    m.part("Crown", [ball((0, 0, 2.3), (2.4, 2.0, 1.9))], pivot=(0, 0, 2.3))
    m.part("Top", [ball((0.1, -0.1, 3.25), (1.4, 1.3, 1.2))], pivot=(0, 0, 3.2))
    spots = ((-0.7, 2.5), (0.6, 2.6), (0.0, 2.05), (0.75, 1.9), (-0.55, 1.85))
    m.part("Apples", [ball((x, 1.0 * (1 - (x / 1.2) ** 2 - ((z - 2.3) / 0.95) ** 2) ** 0.5 + 0.1, z), 0.34)
                      for x, z in spots], pivot=(0, 0.9, 2.2))
    m.part("Branch", [tube((0.55, 0.05, 1.35), 0.09, 0.7, rot=(0, 50, 0)), ball((0.9, 0.05, 1.62), (0.45, 0.3, 0.3))],
           pivot=(0.3, 0, 1.2))
    m.part("Door", [ball((0, 0.33, 0.55), (0.36, 0.12, 0.5))], pivot=(0, 0.33, 0.55))
    m.detail("Face", face((0, 0, 0), spread=0.13, eye=0.1, smile=True), at=(0, 0.33, 1.15))
    m.export(W + "tree.glb")


def mushroom():
    m = book.Model("mushroom")
    m.part("Stem", [tube((0, 0, 0.45), 0.42, 0.9, top=0.34)], pivot=(0, 0, 0.45))
    m.part("Cap", [ball((0, 0, 1.05), (1.8, 1.8, 0.95))], pivot=(0, 0, 1.05))
    m.part("Dots", [ball((0.6 * x, 0.6 * y + 0.12, 1.28 + 0.1 * z), (0.32, 0.32, 0.14), rot=(-30 * y, 30 * x, 0))
                    for x, y, z in ((-1, 0.6, 0), (1, 0.6, 0), (0, 1.0, -1), (0, 0, 2), (-0.8, -0.6, 0.5),
                                    (0.8, -0.6, 0.5))], pivot=(0, 0, 1.3))
    m.part("Collar", [ring((0, 0, 0.62), 0.42, 0.07)], pivot=(0, 0, 0.62))
    m.part("Grass", [tube((0.1 * i - 0.5, 0.45 + 0.05 * (i % 2), 0.15), 0.05, 0.3, top=0.0) for i in range(11)],
           pivot=(0, 0.45, 0.15))
    m.detail("Eyes", face((0, 0, 0), spread=0.14, eye=0.1, smile=False), at=(0, 0.38, 0.42), parent="Stem")
    m.detail("Smile", smile(), at=(0, 0.39, 0.25), parent="Stem")
    m.export(W + "mushroom.glb")


def hedgehog():
    m = book.Model("hedgehog")
    m.part("Spikes", [tube((0.6 * x, 0.5 * y - 0.1, 0.55 + 0.35 * z), 0.12, 0.4, top=0.0,
                           rot=(-50 * y, 50 * x, 0)) for x, y, z in
                      ((0, 0, 1), (-0.6, 0, 0.8), (0.6, 0, 0.8), (0, -0.7, 0.7), (-0.5, -0.6, 0.5), (0.5, -0.6, 0.5),
                       (-0.9, 0, 0.2), (0.9, 0, 0.2), (0, -0.95, 0.2), (-0.3, 0.3, 0.9), (0.3, 0.3, 0.9))] +
           [ball((0, -0.1, 0.6), (1.15, 1.0, 0.9))], pivot=(0, 0, 0.6))
    m.part("Face", [ball((0, 0.42, 0.5), (0.7, 0.55, 0.6))], pivot=(0, 0.42, 0.5))
    m.part("Nose", [ball((0, 0.72, 0.48), 0.13)], pivot=(0, 0.72, 0.48))
    m.part("Ears", [ball((s * 0.28, 0.4, 0.82), (0.16, 0.08, 0.16)) for s in (-1, 1)], pivot=(0, 0.4, 0.82))
    m.part("Feet", [ball((x, y, 0.06), (0.2, 0.26, 0.12)) for x in (-0.3, 0.3) for y in (-0.3, 0.35)], pivot=(0, 0, 0.06))
    m.part("Apple", [ball((0.1, -0.2, 1.25), 0.36), tube((0.1, -0.2, 1.47), 0.03, 0.14)], pivot=(0.1, -0.2, 1.25))
    m.detail("Eyes", face((0, 0, 0), spread=0.16, eye=0.08, smile=False), at=(0, 0.63, 0.62), parent="Face")
    m.detail("Smile", smile(0.1, 0.07), at=(0, 0.66, 0.36), parent="Face")
    m.export(W + "hedgehog.glb")


def owl():
    m = book.Model("owl")
    m.part("Body", [ball((0, 0, 0.95), (1.1, 0.95, 1.4))], pivot=(0, 0, 0.95))
    m.part("Belly", [ball((0, 0.3, 0.8), (0.75, 0.45, 0.9))], pivot=(0, 0.3, 0.8))
    m.part("Tufts", [tube((s * 0.32, 0.0, 1.72), 0.14, 0.3, top=0.02, rot=(0, s * 25, 0)) for s in (-1, 1)],
           pivot=(0, 0, 1.72))
    m.part("Wings", [ball((s * 0.55, 0.0, 0.95), (0.26, 0.6, 0.85), rot=(0, s * -12, 0)) for s in (-1, 1)],
           pivot=(0, 0, 0.95))
    m.part("EyeRings", [ball((s * 0.22, 0.4, 1.3), (0.36, 0.14, 0.36)) for s in (-1, 1)], pivot=(0, 0.4, 1.3))
    m.part("Beak", [tube((0, 0.5, 1.1), 0.08, 0.2, top=0.0, rot=(-70, 0, 0))], pivot=(0, 0.5, 1.1))
    m.part("Feet", [ball((s * 0.22 + d, 0.3, 0.05), (0.08, 0.2, 0.08)) for s in (-1, 1) for d in (-0.06, 0.06)],
           pivot=(0, 0.3, 0.05))
    m.part("Branch", [tube((0, 0.2, 0.0), 0.12, 1.8, rot=(0, 90, 0)), ball((0.95, 0.2, 0.05), (0.3, 0.2, 0.2))],
           pivot=(0, 0.2, 0.0))
    m.detail("Eyes", [p for s in (-1, 1) for p in
                      (ball((s * 0.22, 0.47, 1.3), (0.16, 0.06, 0.2), color="#1b1b1e"),
                       ball((s * 0.22 + 0.04, 0.5, 1.36), 0.05, color="#ffffff"))], pivot=(0, 0.47, 1.3))
    m.export(W + "owl.glb")


def snail():
    m = book.Model("snail")
    m.part("Foot", [ball((0, 0, 0.18), (1.7, 0.6, 0.36))], pivot=(0, 0, 0.18))
    m.part("Neck", [ball((-0.62, 0.05, 0.55), (0.4, 0.4, 0.8), rot=(0, -15, 0))], pivot=(-0.62, 0.05, 0.4))
    m.part("Shell", [ball((0.2, 0, 0.72), (1.15, 0.7, 1.1))], pivot=(0.2, 0, 0.72))
    m.part("Swirl", [ring((0.2, 0.35, 0.75), 0.34, 0.07, rot=(90, 0, 0)), ring((0.2, 0.37, 0.75), 0.15, 0.06, rot=(90, 0, 0))],
           pivot=(0.2, 0.35, 0.75))
    m.part("Horns", [tube((-0.7 + s * 0.12, 0.05, 1.1), 0.04, 0.35, rot=(0, s * 15, 0)) for s in (-1, 1)],
           pivot=(-0.7, 0.05, 0.95))
    m.part("HornTips", [ball((-0.7 + s * 0.17, 0.05, 1.3), 0.1) for s in (-1, 1)], pivot=(-0.7, 0.05, 1.3))
    m.detail("Eyes", face((0, 0, 0), spread=0.11, eye=0.08, smile=False), at=(-0.68, 0.24, 0.75), turn=15, parent="Neck")
    m.detail("Smile", smile(0.09, 0.07), at=(-0.7, 0.26, 0.56), turn=15, parent="Neck")
    m.export(W + "snail.glb")


def scenery():
    book.scenery(W + "pine.glb", "Pine", [tube((0, 0, 0.4), 0.18, 0.8, color="#7f5539"),
                                        tube((0, 0, 1.3), 1.0, 1.4, top=0.1, color="#2d6a4f"),
                                        tube((0, 0, 2.2), 0.75, 1.2, top=0.05, color="#40916c"),
                                        tube((0, 0, 2.9), 0.5, 0.9, top=0.0, color="#52b788")])
    book.scenery(W + "bush.glb", "Bush", [ball((0, 0, 0.4), 1.0, color="#52b788"), ball((0.55, 0.1, 0.3), 0.75, color="#40916c"),
                                        ball((-0.5, 0.1, 0.3), 0.7, color="#2d6a4f")] +
                 [ball((x, 0.45, z), 0.12, color="#e63946") for x, z in ((0.1, 0.6), (-0.3, 0.35), (0.4, 0.3))])
    book.scenery(W + "flowers.glb", "Flowers", [tube((x, y, 0.15), 0.03, 0.3, color="#52b788") for x, y in
                                                ((0, 0), (0.3, 0.1), (-0.25, 0.15))] +
                 [ball((x, y, 0.33), (0.22, 0.22, 0.12), color=c) for (x, y), c in
                  (((0, 0), "#ff5d8f"), ((0.3, 0.1), "#ffd60a"), ((-0.25, 0.15), "#c77dff"))])
    book.scenery(W + "grass.glb", "Grass", [tube((0.12 * i - 0.3, 0.05 * (i % 2), 0.2), 0.05, 0.4, top=0.0,
                                                rot=(0, -15 + 6 * i, 0), color="#52b788" if i % 2 else "#74c69d")
                                           for i in range(6)])
    book.scenery(W + "rock.glb", "Rock", [ball((0, 0, 0.15), (1.2, 1.0, 0.6), color="#adb5bd"),
                                        ball((0.45, 0.2, 0.1), (0.6, 0.5, 0.35), color="#ced4da")])
    book.scenery(W + "cloud.glb", "Cloud", [ball((0, 0, 0), (2.0, 0.9, 1.3), color="#ffffff", seg=16, rings=10),
                                          ball((1.1, 0, -0.2), (1.5, 0.8, 1.0), color="#ffffff"),
                                          ball((-1.1, 0, -0.25), (1.4, 0.8, 0.9), color="#ffffff")])


if __name__ == "__main__":
    fox()
    tree()
    mushroom()
    hedgehog()
    owl()
    snail()
    scenery()
