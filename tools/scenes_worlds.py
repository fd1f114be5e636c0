"""What each world offers to colour and the scenery around it, from the models tools/models/<world>.py
makes. make_scenes.py's world descriptions take their "things", "copies" and "decor" from here.

Six objects stand in two rows: four small ones in front, two large ones behind, coloured left to right
(front, back, front, front, back, front); the copies stand further back at the sides.
"""
import scene_builders as sb
import scenes_models as sm

FRONT_Z, BACK_Z = 0.2, 6.5


def _row(gy):
    return [(-6.2, FRONT_Z), (-3.8, BACK_Z), (-2.1, FRONT_Z - 0.4), (2.1, FRONT_Z - 0.4), (3.8, BACK_Z),
            (6.2, FRONT_Z)]


def _things(world, gy, kinds):
    """kinds: [(kind, file stem, yaw, scale[, lift above the ground])] in colouring order."""
    out = []
    for k, (x, z) in zip(kinds, _row(gy)):
        kind, stem, yaw, scale = k[:4]
        lift = k[4] if len(k) > 4 else 0.0
        out.append(sm.ModelThing(kind, f"models/{world}/{stem}.glb", [x, gy + lift, z], yaw, scale))
    return out


def _scatter(ids, name, rel, node, spots, motion=None, gy=0.0):
    return [sm.scenery(ids, f"{name}{i}", rel, node, [x, gy + y, z], yaw, sc, motion)
            for i, (x, y, z, yaw, sc) in enumerate(spots)]


def farm(desc):
    gy = 0.0
    things = _things("farm", gy, [("Cow", "cow", 30, 1.0), ("Barn", "barn", 10, 1.2), ("Pig", "pig", 25, 1.0),
                                  ("Hen", "hen", -20, 1.1), ("Tractor", "tractor", -25, 1.1),
                                  ("Sheep", "sheep", -30, 1.0)])

    def decor(ids, ctrl, tpl, cam):
        out = _scatter(ids, "Fence", "models/farm/fence.glb", "Fence",
                       [(-10 + 4.05 * i, 0, 10.5, 0, 2.0) for i in range(5)])
        out += _scatter(ids, "Tree", "models/farm/tree.glb", "Tree",
                        [(-10.5, 0, 6, 0, 1.3), (10.5, 0, 5, 40, 1.2), (-8, 0, 12.5, 0, 1.5), (8.5, 0, 12, 0, 1.4)],
                        "sway")
        out += _scatter(ids, "Cloud", "models/farm/cloud.glb", "Cloud",
                        [(-6, 7, 14, 0, 1.2), (3, 8, 15, 0, 1.0), (10, 6.5, 13, 0, 0.9)], "drift")
        out += _scatter(ids, "Bale", "models/farm/bale.glb", "Bale", [(-8.5, 0, 2.5, 20, 1), (8.6, 0, 2.8, -30, 1)])
        out += _scatter(ids, "Flowers", "models/farm/flowers.glb", "Flowers",
                        [(-4.5, 0, -1.6, 0, 1.3), (4.3, 0, -1.8, 50, 1.3), (0.2, 0, 3.4, 10, 1.2)], "sway")
        out += _scatter(ids, "Grass", "models/farm/grass.glb", "Grass",
                        [(-1.0, 0, -3.4, 0, 1.4), (5.5, 0, 3.0, 30, 1.5), (-6.8, 0, 3.6, 70, 1.5),
                         (1.6, 0, 8.5, 0, 1.6)],
                        "wave")
        out.append(sb.shape(ids, "Sun", "Sphere", sb.lit("#ffd60a", "Unlit"), [-9, 9, 16], scale=2.5))
        out.append(sb.obj(ids, "Sign", [6.5, 0, -1.5], [0, -20, 0], children=[
            sb.shape(ids, "Post", "Cylinder", sb.lit("#bc6c25"), [0, 0.6, 0], scale=[0.12, 0.6, 0.12]),
            sb.shape(ids, "Board", "Quad", sb.lit("#ffffff", "Unlit", "materials/textures/sign_sheet.png"),
                     [0, 1.6, -0.08],
                     scale=[1.1, 1.1, 1],
                     extra=[sb.comp("AnimateUV", Columns=2, Rows=2, FramesPerSecond=1.5, RunOnce=False)])]))
        return out

    desc.update(things=things, copies=[(3, [-9.0, gy, 8.0], 30), (5, [9.2, gy, 8.2], -40)], decor=decor)
    return desc


def forest(desc):
    gy = 0.0
    things = _things("forest", gy, [("Fox", "fox", 30, 1.0), ("Tree", "tree", 0, 1.0),
                                    ("Mushroom", "mushroom", 10, 1.0), ("Hedgehog", "hedgehog", -15, 1.1),
                                    ("Owl", "owl", -10, 1.3), ("Snail", "snail", -30, 1.0)])

    def decor(ids, ctrl, tpl, cam):
        out = _scatter(ids, "Pine", "models/forest/pine.glb", "Pine",
                       [(x, 0, z, 0, sc) for x, z, sc in ((-9, 10, 1.3), (-5, 12, 1.0), (0, 12.5, 1.5), (5, 11.5, 1.1),
                                                          (9.5, 9.5, 1.4), (-11, 4, 1.1), (11, 3.5, 1.0),
                                                          (-8.5, -2, 0.8), (8.8, -2.5, 0.9))], "sway")
        out += _scatter(ids, "Bush", "models/forest/bush.glb", "Bush", [(-8.6, 0, 6.5, 0, 1.0), (8.4, 0, 6.8, 40, 1.1)],
                        "sway")
        out += _scatter(ids, "Flowers", "models/forest/flowers.glb", "Flowers",
                        [(-4.3, 0, -1.8, 0, 1.3), (4.2, 0, -1.6, 50, 1.3), (0.2, 0, 3.2, 10, 1.2),
                         (-0.6, 0, 8.8, 0, 1.3)],
                        "sway")
        out += _scatter(ids, "Grass", "models/forest/grass.glb", "Grass",
                        [(1.2, 0, -3.6, 0, 1.4), (5.4, 0, 3.2, 30, 1.5), (-6.6, 0, 3.4, 70, 1.5),
                         (-1.8, 0, 7.0, 0, 1.6)],
                        "wave")
        out += _scatter(ids, "Rock", "models/forest/rock.glb", "Rock",
                        [(-5.6, 0, 8.8, 20, 1.0), (6.4, 0, 8.6, 70, 0.9)])
        out += _scatter(ids, "Cloud", "models/forest/cloud.glb", "Cloud",
                        [(-6, 8, 15, 0, 1.1), (4, 9, 16, 0, 1.0)], "drift")
        return out

    desc.update(things=things, copies=[(2, [-9.0, gy, 8.6], 20), (5, [9.2, gy, 8.6], -30)], decor=decor)
    return desc


def underwater(desc):
    gy = desc["ground_y"]
    things = _things("underwater", gy, [("Fish", "fish", 25, 1.0, 1.0), ("Coral", "coral", 0, 1.4),
                                        ("Crab", "crab", 10, 1.0), ("Octopus", "octopus", -10, 1.0, 0.3),
                                        ("Turtle", "turtle", -25, 1.2), ("Starfish", "starfish", -20, 1.0)])

    def bubbles(ids, name, pos, rate, radius):
        return sb.obj(ids, name, pos, [-90, 0, 0], comps=[
            sb.comp("ParticleSystem", duration=4, loop=True, startLifetime=[3, 5], startSpeed=[0.6, 1.2],
                    startSize=[0.1, 0.3], startColor=sb.hexrgba("#e0fbfc", 0.8), simulationSpace="World",
                    rateOverTime=rate, shapeType="Cone", angle=10, radius=radius, playOnAwake=True),
            sb.comp("ParticleSystemRenderer", material="@materials/Sparkle")])

    def decor(ids, ctrl, tpl, cam):
        out = _scatter(ids, "Seaweed", "models/underwater/seaweed.glb", "Seaweed",
                       [(x, 0, z, 0, sc) for x, z, sc in ((-7, 6, 1.6), (-6, 7.5, 1.1), (6.5, 7, 1.8), (7.5, 5, 1.2),
                                                          (-10.5, 1.5, 1.4), (10.5, 1.5, 1.0), (-2, 9, 1.5),
                                                          (2.5, 9.5, 1.2),
                                                          (0.2, 3.2, 0.9))], "wave", gy)
        out += _scatter(ids, "Rock", "models/underwater/rock.glb", "Rock",
                        [(-5.2, 0, 9, 0, 1.0), (5.5, 0, 3.5, 40, 1.3), (-3, 0, 8.5, 70, 0.8)], gy=gy)
        out += _scatter(ids, "Shell", "models/underwater/shell.glb", "Shell",
                        [(-4.4, 0, -1.6, 20, 1.2), (4.4, 0, -1.9, -30, 1.0), (1.0, 0, 8.6, 0, 1.4)], gy=gy)
        for i, (y, sp) in enumerate([(-2.0, 0.6), (1.0, 0.45), (-0.5, 0.5)]):
            out.append(sb.obj(ids, f"SwimmingFish{i}", [-4 + 4 * i, y, 0],
                              comps=[sb.comp("TestFishMovement", speed=sp, rotateSpeed=2)],
                              children=[{"template": "models/underwater/fishling.glb", **sb.obj(ids, "Fishling")}]))
        out += [bubbles(ids, "Bubbles", [1.5, gy + 0.2, 6], 4, 0.4),
                bubbles(ids, "Bubbles2", [-6.5, gy + 0.2, 2], 3, 0.3),
                bubbles(ids, "Bubbles3", [6.8, gy + 0.2, 8], 3, 0.3)]
        return out

    desc.update(things=things, copies=[(0, [-8.6, gy + 2.6, 7.5], 20), (5, [9.0, gy, 8.4], -30)], decor=decor)
    return desc


def candy(desc):
    gy = 0.0
    things = _things("candy", gy, [("Cupcake", "cupcake", 15, 1.0), ("Lollipop", "lollipop", 0, 1.2),
                                   ("IceCream", "icecream", 10, 0.9), ("Sweet", "sweet", -10, 0.9),
                                   ("Gingerbread", "gingerbread", -10, 1.2), ("Cake", "cake", -20, 1.1)])

    def decor(ids, ctrl, tpl, cam):
        out = [sb.shape(ids, "CandyRiver", "Cube", sb.lit("#ffffff", "Unlit", "materials/textures/stripes.png", [8, 1]),
                        [0, 0.03, 10.5], scale=[30, 0.08, 2.6],
                        extra=[sb.comp("ScrollingUVs", materialIndex=0, uvAnimationRate=[0.25, 0],
                                       textureName="_MainTex")])]
        out += _scatter(ids, "CandyCane", "models/candy/cane.glb", "Cane",
                        [(-8.5, 0, 6, 0, 1.0), (8.5, 0, 5, 180, 1.2), (-10.5, 0, 0, 30, 0.9), (10.5, 0, -1, 150, 1.0)])
        out += _scatter(ids, "Gumdrop", "models/candy/gumdrop.glb", "Gumdrop",
                        [(-5.2, 0, -1.4, 0, 0.9), (5.0, 0, -1.6, 0, 1.0), (-1.0, 0, 8.6, 0, 1.2), (3.0, 0, 8.4, 0, 0.8),
                         (-7.2, 0, 3.4, 0, 1.1)])
        out += _scatter(ids, "Lolly", "models/candy/lolly.glb", "Lolly",
                        [(-0.2, 0, 3.3, 0, 1.3), (6.8, 0, 3.6, 30, 1.5), (-6.6, 0, 8.0, -20, 1.4)], "sway")
        out += _scatter(ids, "CottonCloud", "models/candy/cloud.glb", "Cloud",
                        [(-6, 6, 13, 0, 1.0), (6, 7, 14, 0, 1.1), (0, 8, 15, 0, 0.9)], "drift")
        return out

    desc.update(things=things, copies=[(0, [-9.0, gy, 8.4], 20), (2, [9.2, gy, 8.4], -30)], decor=decor)
    return desc
