"""What each world offers to colour and the scenery around it, from the models tools/models/<world>.py
makes. make_scenes.py's world descriptions take their "things", "copies" and "decor" from here.

Six objects stand in two rows: four small ones in front, two large ones behind, coloured left to right
(front, back, front, front, back, front); the copies stand further back at the sides.
"""
import scenes_models as sm

FRONT_Z, BACK_Z = 0.2, 6.5


def _row(gy):
    return [(-6.2, FRONT_Z), (-3.8, BACK_Z), (-2.1, FRONT_Z - 0.4), (2.1, FRONT_Z - 0.4), (3.8, BACK_Z),
            (6.2, FRONT_Z)]


def _things(world, gy, kinds):
    """kinds: [(kind, file stem, yaw, scale)] in colouring order."""
    out = []
    for (kind, stem, yaw, scale), (x, z) in zip(kinds, _row(gy)):
        out.append(sm.ModelThing(kind, f"models/{world}/{stem}.glb", [x, gy, z], yaw, scale))
    return out


def _scatter(s, name, rel, node, spots, motion=None, gy=0.0):
    return [sm.scenery(s, f"{name}{i}", rel, node, [x, gy + y, z], yaw, sc, motion)
            for i, (x, y, z, yaw, sc) in enumerate(spots)]


def farm(s, desc):
    gy = 0.0
    things = _things("farm", gy, [("Cow", "cow", 30, 1.0), ("Barn", "barn", 10, 1.2), ("Pig", "pig", 25, 1.0),
                                  ("Hen", "hen", -20, 1.1), ("Tractor", "tractor", -25, 1.1),
                                  ("Sheep", "sheep", -30, 1.0)])

    def decor(ctrl, tpl, cam):
        out = _scatter(s, "Fence", "models/farm/fence.glb", "Fence",
                       [(-10 + 4.05 * i, 0, 10.5, 0, 2.0) for i in range(5)])
        out += _scatter(s, "Tree", "models/farm/tree.glb", "Tree",
                        [(-10.5, 0, 6, 0, 1.3), (10.5, 0, 5, 40, 1.2), (-8, 0, 12.5, 0, 1.5), (8.5, 0, 12, 0, 1.4)],
                        "sway")
        out += _scatter(s, "Cloud", "models/farm/cloud.glb", "Cloud",
                        [(-6, 7, 14, 0, 1.2), (3, 8, 15, 0, 1.0), (10, 6.5, 13, 0, 0.9)], "drift")
        out += _scatter(s, "Bale", "models/farm/bale.glb", "Bale", [(-8.5, 0, 2.5, 20, 1), (8.6, 0, 2.8, -30, 1)])
        out += _scatter(s, "Flowers", "models/farm/flowers.glb", "Flowers",
                        [(-4.5, 0, -1.6, 0, 1.3), (4.3, 0, -1.8, 50, 1.3), (0.2, 0, 3.4, 10, 1.2)], "sway")
        out += _scatter(s, "Grass", "models/farm/grass.glb", "Grass",
                        [(-1.0, 0, -3.4, 0, 1.4), (5.5, 0, 3.0, 30, 1.5), (-6.8, 0, 3.6, 70, 1.5), (1.6, 0, 8.5, 0, 1.6)],
                        "wave")
        out.append(s.shape("Sun", "Sphere", s.lit("#ffd60a", "Unlit"), [-9, 9, 16], scale=2.5))
        out.append(s.obj("Sign", [6.5, 0, -1.5], [0, -20, 0], children=[
            s.shape("Post", "Cylinder", s.lit("#bc6c25"), [0, 0.6, 0], scale=[0.12, 0.6, 0.12]),
            s.shape("Board", "Quad", s.lit("#ffffff", "Unlit", "materials/textures/sign_sheet.png"), [0, 1.6, -0.08],
                    scale=[1.1, 1.1, 1],
                    extra=[s.comp("AnimateUV", Columns=2, Rows=2, FramesPerSecond=1.5, RunOnce=False)])]))
        return out

    desc.update(things=things, copies=[(3, [-9.0, gy, 8.0], 30), (5, [9.2, gy, 8.2], -40)], decor=decor)
    return desc
