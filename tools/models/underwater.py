"""Underwater: a fish, a coral, a crab, an octopus, a turtle and a starfish, and the sea's scenery.

Run: blender -b --python tools/models/underwater.py (tools/make_models.sh runs every world).
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import book  # noqa: E402
from book import ball, face, ring, tube  # noqa: E402

W = "models/underwater/"


def smile(spread=0.12, eye=0.09, cheeks="#ff8fab"):
    return face((0, 0, 0), spread=spread, eye=eye, smile=True)[4:] + \
        [ball((s * spread * 2.2, 0, eye * 0.2), (eye * 0.9, eye * 0.3, eye * 0.6), color=cheeks) for s in (-1, 1)]


def fish():
    m = book.Model("fish")
    m.part("Body", [ball((0, 0, 1.0), (1.7, 0.8, 1.2))], pivot=(0, 0, 1.0))
    m.part("Stripes", [ball((x, 0, 1.0), (0.16, 0.84, 1.0 - abs(x) * 0.5)) for x in (-0.15, 0.3)], pivot=(0, 0, 1.0))
    m.part("Tail", [ball((1.05, 0, 1.0 + s * 0.25), (0.55, 0.14, 0.55), rot=(0, s * 35, 0)) for s in (-1, 1)],
           pivot=(0.75, 0, 1.0))
    m.part("TopFin", [ball((0.1, 0, 1.62), (0.7, 0.12, 0.4), rot=(0, -15, 0))], pivot=(0.1, 0, 1.55))
    m.part("SideFins", [ball((0.05, s * 0.42, 0.82), (0.4, 0.1, 0.22), rot=(0, -25, 0)) for s in (-1, 1)],
           pivot=(0.05, 0, 0.82))
    m.part("Lips", [ball((-0.86, 0.1, 0.9), (0.2, 0.24, 0.18))], pivot=(-0.86, 0.1, 0.9))
    m.detail("Eyes", face((0, 0, 0), spread=0.17, eye=0.14, smile=False), at=(-0.55, 0.36, 1.18), turn=35)
    m.export(W + "fish.glb")


def coral():
    m = book.Model("coral")
    m.part("Rock", [ball((0, 0, 0.2), (1.5, 1.3, 0.55))], pivot=(0, 0, 0.2))
    m.part("Stem", [tube((0, 0, 0.9), 0.22, 1.3, top=0.16)], pivot=(0, 0, 0.9))
    m.part("Branches", [tube((s * 0.42, 0, 1.35 + 0.1 * (s > 0)), 0.13, 0.8, top=0.1, rot=(0, s * 40, 0)) for s in (-1, 1)],
           pivot=(0, 0, 1.3))
    m.part("Bulbs", [ball((x, 0, z), 0.34) for x, z in ((-0.72, 1.7), (0.74, 1.85), (0, 1.7))], pivot=(0, 0, 1.75))
    m.part("Shell", [ball((0.5, 0.55, 0.45), (0.4, 0.18, 0.32), rot=(-30, 0, 0))], pivot=(0.5, 0.55, 0.45))
    m.detail("Face", face((0, 0, 0), spread=0.08, eye=0.07, smile=True), at=(0, 0.2, 0.95), parent="Stem")
    m.export(W + "coral.glb")


def crab():
    m = book.Model("crab")
    m.part("Body", [ball((0, 0, 0.55), (1.5, 1.0, 0.7))], pivot=(0, 0, 0.55))
    m.part("Belly", [ball((0, 0.3, 0.42), (1.0, 0.45, 0.35))], pivot=(0, 0.3, 0.42))
    m.part("Claws", [p for s in (-1, 1) for p in (ball((s * 1.0, 0.35, 0.85), (0.5, 0.35, 0.4)),
                                                  tube((s * 0.8, 0.2, 0.65), 0.07, 0.4, rot=(0, s * 40, 0)))],
           pivot=(0, 0.3, 0.8))
    m.part("Legs", [tube((s * (0.65 + 0.18 * i), -0.1 - 0.15 * i, 0.25), 0.06, 0.55, rot=(0, s * 60, 0))
                    for s in (-1, 1) for i in range(3)], pivot=(0, 0, 0.25))
    m.part("Stalks", [tube((s * 0.22, 0.15, 1.0), 0.05, 0.36) for s in (-1, 1)], pivot=(0, 0.15, 0.9))
    m.detail("Eyes", [p for s in (-1, 1) for p in (ball((s * 0.22, 0.15, 1.22), 0.2, color="#ffffff"),
                                                   ball((s * 0.22, 0.24, 1.24), (0.11, 0.06, 0.13), color="#1b1b1e"),
                                                   ball((s * 0.22 + 0.03, 0.27, 1.28), 0.035, color="#ffffff"))],
             pivot=(0, 0.15, 1.22))
    m.detail("Smile", smile(0.14, 0.09), at=(0, 0.5, 0.6))
    m.export(W + "crab.glb")


def octopus():
    m = book.Model("octopus")
    m.part("Head", [ball((0, 0, 1.25), (1.3, 1.2, 1.35))], pivot=(0, 0, 1.25))
    arms = []
    for i in range(8):
        a = 2 * math.pi * (i + 0.5) / 8
        x, y = math.cos(a), math.sin(a)
        arms += [ball((0.55 * x, 0.55 * y, 0.42), (0.36, 0.36, 0.4), seg=8, rings=6),
                 ball((0.85 * x, 0.85 * y, 0.16), (0.3, 0.3, 0.22), seg=8, rings=6)]
    m.part("Arms", arms, pivot=(0, 0, 0.3))
    m.part("Spots", [ball((x, y, z), (0.2, 0.1, 0.2)) for x, y, z in ((-0.35, 0.5, 1.75), (0.42, 0.45, 1.7), (0.0, -0.4, 1.9),
                                                                        (0.6, 0, 1.3), (-0.6, 0, 1.35))],
           pivot=(0, 0, 1.6))
    m.part("Hat", [tube((0, 0, 1.95), 0.5, 0.12), tube((0, 0, 2.15), 0.3, 0.35, top=0.26)], pivot=(0, 0, 2.0))
    m.part("Bow", [ball((s * 0.18, 0.0, 2.03), (0.25, 0.12, 0.16)) for s in (-1, 1)] + [ball((0, 0.05, 2.03), 0.1)],
           pivot=(0, 0.2, 2.03))
    m.detail("Eyes", face((0, 0, 0), spread=0.22, eye=0.15, smile=False), at=(0, 0.6, 1.2))
    m.detail("Smile", smile(0.15, 0.1), at=(0, 0.6, 0.92))
    m.export(W + "octopus.glb")


def turtle():
    m = book.Model("turtle")
    m.part("Shell", [ball((0, 0, 0.75), (2.0, 1.6, 1.1))], pivot=(0, 0, 0.75))
    m.part("Spots", [ball((x, y, 0.75 + z), (0.42, 0.42, 0.14), rot=(-35 * y, 35 * x, 0)) for x, y, z in
                     ((0, 0, 0.55), (-0.55, 0.3, 0.42), (0.55, 0.3, 0.42), (-0.5, -0.35, 0.42), (0.5, -0.35, 0.42))],
           pivot=(0, 0, 1.2))
    m.part("Rim", [ring((0, 0, 0.45), 0.9, 0.13)], pivot=(0, 0, 0.45))
    m.part("Head", [ball((-1.2, 0.25, 0.75), 0.62)], pivot=(-1.2, 0.25, 0.75))
    m.part("Flippers", [ball((x, y, 0.32), (0.75, 0.45, 0.2), rot=(0, 0, 30 if x * y > 0 else -30))
                        for x in (-0.7, 0.7) for y in (-0.95, 0.95)], pivot=(0, 0, 0.32))
    m.part("Tail", [tube((1.05, 0, 0.55), 0.12, 0.3, top=0.0, rot=(0, 80, 0))], pivot=(0.95, 0, 0.55))
    m.detail("Eyes", face((0, 0, 0), spread=0.15, eye=0.1, smile=False), at=(-1.35, 0.5, 0.88), turn=35, parent="Head")
    m.detail("Smile", smile(0.11, 0.08), at=(-1.36, 0.52, 0.64), turn=35, parent="Head")
    m.export(W + "turtle.glb")


def starfish():
    m = book.Model("starfish")
    m.part("Centre", [ball((0, 0.06, 0.9), (0.7, 0.5, 0.7))], pivot=(0, 0, 0.9))
    arms = []
    for i in range(5):
        a = math.pi / 2 + 2 * math.pi * i / 5
        arms.append(ball((0.62 * math.cos(a), 0, 0.9 + 0.62 * math.sin(a)), (1.0, 0.3, 0.56),
                         rot=(0, -math.degrees(a), 0)))
    m.part("Arms", arms, pivot=(0, 0, 0.9))
    m.part("Shell", [ball((0.85, 0.45, 0.25), (0.42, 0.3, 0.3), rot=(-20, 0, 0)),
                     ball((0.85, 0.55, 0.3), (0.26, 0.2, 0.2))], pivot=(0.85, 0.45, 0.25))
    m.part("Sand", [ball((0, 0.1, 0.1), (1.4, 0.9, 0.25))], pivot=(0, 0, 0.1))
    m.detail("Eyes", face((0, 0, 0), spread=0.13, eye=0.1, smile=False), at=(0, 0.29, 1.0))
    m.detail("Smile", smile(0.1, 0.08), at=(0, 0.3, 0.8))
    m.export(W + "starfish.glb")


def scenery():
    book.scenery(W + "seaweed.glb", "Seaweed", [ball((0.06 * math.sin(i), 0, 0.3 + 0.45 * i), (0.22, 0.16, 0.55),
                                                    rot=(0, 12 * math.sin(i * 1.7), 0),
                                                    color="#40916c" if i % 2 else "#52b788") for i in range(5)])
    book.scenery(W + "rock.glb", "Rock", [ball((0, 0, 0.2), (1.4, 1.1, 0.8), color="#8d99ae"),
                                        ball((0.55, 0.2, 0.1), (0.7, 0.6, 0.45), color="#adb5bd")])
    book.scenery(W + "shell.glb", "Shell", [ball((0, 0, 0.12), (0.5, 0.4, 0.24), color="#ffcad4"),
                                          ball((0, 0.05, 0.16), (0.3, 0.3, 0.2), color="#f4acb7")])
    book.scenery(W + "fishling.glb", "Fishling", [ball((0, 0, 0), (0.7, 0.25, 0.4), color="#ffb703"),
                                                ball((0.42, 0, 0), (0.3, 0.08, 0.3), color="#fb8500"),
                                                ball((-0.2, 0.12, 0.06), 0.08, color="#1b1b1e")])


if __name__ == "__main__":
    fish()
    coral()
    crab()
    octopus()
    turtle()
    starfish()
    scenery()
