"""The worlds' models in the scenes: colourable objects and scenery placed from the glTF files that
tools/models/<world>.py writes (assets/models/<world>/*.glb), and the clips that make them live.

A model file holds a "Pose" node whose children are the parts (material "Colouring") and the details
(material "models/VertexLit": eyes, smiles, windows), details possibly under a part. A colourable object
is the model as a template with overrides: each part takes PartTouch and a box collider from its mesh's
bounds (a small, thin part a larger one, on a child of its own that keeps taking presses when the game
swaps the part's collider for its exact shape), each detail the "NonFill" tag. The root stands at the
model's visual centre, so the camera and the squash-and-stretch wobbles work as before; "Pose" is moved
down to put the feet on the ground.

Each model kind gets its own animator controller: an idle loop built from the parts it has (blinking
eyes, a breathing body, a wagging tail, a look around), the wobbles, and a happy hop with a spin whose
first frame fires the object's AnimationEvent, which plays a cheer through the toolkit's AudioController.
Scenery models sway, bob or drift through looping clips on their mesh node.
"""
import json
import math
import os
import struct
import scene_builders as sb

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
ASSETS = os.path.join(ROOT, "assets")
VERTEX_LIT = "models/VertexLit"
THIN = 0.22  # a small part thinner than this (m) on any axis gets a touch box of at least this size there
SMALL = 0.8
CHEER = "giggle"  # the finish button already plays "finish"


def read_glb(rel):
    with open(os.path.join(ASSETS, rel), "rb") as f:
        data = f.read()
    if data[:4] != b"glTF":
        raise ValueError(f"{rel}: not a binary glTF file")
    length = struct.unpack("<I", data[12:16])[0]
    return json.loads(data[20:20 + length])


def _bounds(doc, mesh_index):
    lo, hi = [math.inf] * 3, [-math.inf] * 3
    for p in doc["meshes"][mesh_index]["primitives"]:
        acc = doc["accessors"][p["attributes"]["POSITION"]]
        lo = [min(a, b) for a, b in zip(lo, acc["min"])]
        hi = [max(a, b) for a, b in zip(hi, acc["max"])]
    # Mirrored in x, as the engine loads it.
    return [-hi[0], lo[1], lo[2]], [-lo[0], hi[1], hi[2]]


class ModelInfo:
    """What a scene needs to know of a model file: its parts, details and height."""

    def __init__(self, rel):
        self.rel = rel
        doc = read_glb(rel)
        nodes, materials = doc["nodes"], [m["name"] for m in doc.get("materials", [])]
        self.parts, self.details = [], []  # (path, bounds)
        lo_y, hi_y = math.inf, -math.inf
        self.lo, self.hi = [math.inf] * 3, [-math.inf] * 3  # the whole model's box in the Pose frame
        pose = next(i for i in doc["scenes"][doc.get("scene", 0)]["nodes"] if nodes[i]["name"] == "Pose")

        def walk(index, path, offset):
            node = nodes[index]
            t = node.get("translation", [0, 0, 0])
            at = [offset[0] - t[0], offset[1] + t[1], offset[2] + t[2]]
            nonlocal lo_y, hi_y
            if "mesh" in node:
                lo, hi = _bounds(doc, node["mesh"])
                lo_y, hi_y = min(lo_y, lo[1] + at[1]), max(hi_y, hi[1] + at[1])
                self.lo = [min(a, b + o) for a, b, o in zip(self.lo, lo, at)]
                self.hi = [max(a, b + o) for a, b, o in zip(self.hi, hi, at)]
                mats = {materials[p["material"]] for p in doc["meshes"][node["mesh"]]["primitives"]}
                (self.details if mats == {VERTEX_LIT} else self.parts).append((path, (lo, hi)))
            for child in node.get("children", []):
                walk(child, f"{path}/{nodes[child]['name']}", at)

        walk(pose, "Pose", [0, 0, 0])
        self.part_names = [p.split("/")[-1] for p, _ in self.parts]
        self.height = hi_y - lo_y
        self.centre = (hi_y + lo_y) / 2

    def has(self, name):
        return any(p.split("/")[-1] == name for p, _ in self.parts + self.details)

    def path(self, name):
        return next(p for p, _ in self.parts + self.details if p.split("/")[-1] == name)


_infos = {}


class ModelError(ValueError):
    pass


def check_things(world, things):
    """Refuses a world whose objects a child could not colour well, before any file is written: fewer
    than six objects, or an object with fewer than 4 or more than 10 parts, or two parts of one name
    (the save and the game find parts by name)."""
    problems = []
    if len(things) < 6:
        problems.append(f"{len(things)} objects to colour, at least 6 wanted")
    for i, t in enumerate(things):
        names = t.model.part_names
        if not 4 <= len(names) <= 10:
            problems.append(f"Object{i + 1} ({t.rel}): {len(names)} parts, 4 to 10 wanted")
        twice = sorted({n for n in names if names.count(n) > 1})
        if twice:
            problems.append(f"Object{i + 1} ({t.rel}): parts named twice: {', '.join(twice)}")
    if problems:
        raise ModelError(f"scenes/{world}.json: " + "; ".join(problems))


def info(rel):
    if rel not in _infos:
        _infos[rel] = ModelInfo(rel)
    return _infos[rel]


class ModelThing:
    """A colourable object made from a model: `ground` is where it stands, `pos` its visual centre."""

    def __init__(self, kind, rel, ground, yaw, scale=1.0):
        self.kind, self.rel, self.yaw, self.scale = kind, rel, yaw, scale
        self.model = info(rel)
        self.ground = list(ground)
        self.pos = [ground[0], ground[1] + self.model.centre * scale, ground[2]]

    def moved(self, ground, yaw):
        return ModelThing(self.kind, self.rel, ground, yaw, self.scale)


def part_overrides(ids, model):
    out = []
    for path, (lo, hi) in model.parts:
        size = [hi[i] - lo[i] for i in range(3)]
        centre = [round((hi[i] + lo[i]) / 2, 4) for i in range(3)]
        comps = [sb.comp("BoxCollider", center=centre, size=[round(v, 4) for v in size]),
                 sb.comp("PartTouch", time=0.9, timeMultiplier=2.5)]
        o = {"path": path, "components": comps}
        # Only small parts: a touch box around pieces spread apart (spots, legs) would cover their
        # neighbours' faces between them.
        if min(size) < THIN and max(size) < SMALL:
            grown = [round(max(v, THIN), 4) for v in size]
            o["children"] = [sb.obj(ids, "Touch", comps=[sb.comp("BoxCollider", center=centre, size=grown)])]
        out.append(o)
    for path, _ in model.details:
        out.append({"path": path, "tag": "NonFill"})
    out.append({"path": "Pose", "position": [0, round(-model.centre, 4), 0]})
    return out


def place(ids, root, thing):
    """Makes the colourable object `root` (its components set) the model, with its parts' overrides."""
    root["template"] = thing.rel
    if thing.scale != 1.0:
        root["scale"] = [thing.scale] * 3
    root["overrides"] = part_overrides(ids, thing.model)
    live(ids, root, thing)
    return root


# ---------------------------------------------------------------------------------------------------
# Clips and controllers


def _v(path, prop, keys, linear=False):
    return sb.binding(path, "Transform", prop, sb.vec_keys(keys), linear)


def idle_clip(kind, model):
    """A four-second loop: a look around, a breath, two blinks, a wag, from the parts the model has. The
    moves stay small: a part must stay under the finger from its press to its release to take paint."""
    c = -model.centre
    b = [_v("", "localScale", [(0, (1, 1, 1)), (4, (1, 1, 1))]),
         _v("Pose", "localPosition", [(0, (0, c, 0)), (4, (0, c, 0))]),
         _v("Pose", "localEulerAngles", [(0, (0, 0, 0)), (1.0, (0, 6, 0)), (2.0, (0, 0, 0)), (3.0, (0, -6, 0)),
                                         (4, (0, 0, 0))])]
    for body in ("Body", "Wool", "Shell", "Frosting", "Hood", "Walls", "Crown", "Cap", "Head"):
        if model.has(body) and body in model.part_names:
            b.append(_v(model.path(body), "localScale", [(0, (1, 1, 1)), (2, (1.03, 1.05, 1.03)), (4, (1, 1, 1))]))
            break
    if model.has("Eyes"):
        shut = lambda t: [(t - 0.08, (1, 1, 1)), (t, (1, 0.1, 1)), (t + 0.08, (1, 1, 1))]
        b.append(_v(model.path("Eyes"), "localScale", [(0, (1, 1, 1))] + shut(1.4) + shut(3.3) + [(4, (1, 1, 1))],
                    linear=True))
    for tail in ("Tail", "TailTip"):
        if model.has(tail):
            # Small and slow enough that a press and its release land on the same tail.
            wag = [(i * 1.0, (0, 12 if i % 2 else -12, 0)) for i in range(5)]
            b.append(_v(model.path(tail), "localEulerAngles", wag))
    return sb.clip(f"Idle{kind}", b, 4, loop=True)


def happy_clip(kind, model):
    """A hop with a spin and a squash, the cheer fired on its first frame."""
    c = -model.centre
    b = [_v("", "localScale", [(0, (1, 1, 1)), (0.12, (1.2, 0.8, 1.2)), (0.35, (0.9, 1.2, 0.9)),
                               (0.7, (1.1, 0.9, 1.1)), (0.9, (1, 1, 1))]),
         _v("Pose", "localPosition", [(0, (0, c, 0)), (0.12, (0, c, 0)), (0.4, (0, c + 0.7, 0)),
                                      (0.7, (0, c, 0)), (0.9, (0, c, 0))]),
         _v("Pose", "localEulerAngles", [(0, (0, 0, 0)), (0.12, (0, 0, 0)), (0.7, (0, 360, 0)), (0.9, (0, 360, 0))],
            linear=True)]
    name = f"Happy{kind}"
    sb.write_json(f"clips/{name}.json", {"type": "AnimationClip", "length": 0.9, "loop": False, "curves": b,
                                         "events": [{"time": 0.0, "function": "FireAll"}]})
    return f"@clips/{name}"


_controllers = {}


def controller(thing):
    kind = thing.kind
    if kind in _controllers:
        return _controllers[kind]
    idle = idle_clip(kind, thing.model)
    happy = happy_clip(kind, thing.model)
    states = [("Idle", idle), ("Start", "@clips/ObjectStart"), ("Finish", happy), ("Hit", "@clips/ObjectHit"),
              ("Spawn", "@clips/ObjectSpawn")]
    _controllers[kind] = sb.controller(f"Live{kind}", ["Start", "Finish", "Hit", "Spawn"], states, "Idle",
                                       transitions=[sb.exit_to(n, "Idle") for n, _ in states[1:]],
                                       any_state=[sb.on(n, n) for n, _ in states[1:]])
    return _controllers[kind]


def write_assets():
    """The cheer's clip bank and the vertex-coloured material the models' details use."""
    sb.write_json("materials/models/VertexLit.json", {"type": "Material", "shader": "Lit",
                                                      "colors": [{"name": "_Color", "value": [1, 1, 1, 1]}]})
    sb.write_json("resources/sounds/CheerClips.json", {
        "type": "Tools.AudioClipBank",
        "defaultTemplate": {"item": "@resources/sounds/PoolSources", "trigger": "SoftVoice", "index": 0},
        "audioClips": [f"@sounds/{CHEER}.wav"]})


def live(ids, root, thing):
    """Gives a placed colourable object its living controller and the cheer its happy clip fires."""
    voice = ids.make(f"{root['name']}Cheer")
    for c in root["components"]:
        if c["type"] == "Animator":
            c["controller"] = controller(thing)
    root["components"] += [
        {"type": "AnimationEvent", "onAnimationEvent": [{
            "typeCondition": 0, "controller": "#" + voice, "useGlobal": False,
            "selectedValues": [{"selectedValue": "cheer", "playType": 0}]}]},
        {"type": "AudioController", "id": voice, "resources": [{
            "name": "Cheer", "guid": {"value": "cheer"},
            "play": {"item": "@resources/sounds/CheerClips", "trigger": CHEER, "index": 0},
            "useRandomPitch": True, "slider": {"limitMin": -3, "limitMax": 3, "min": 0.9, "max": 1.3}}]}]


# ---------------------------------------------------------------------------------------------------
# Scenery


_scenery_ctrls = {}


def scenery_controller(kind, node, motion):
    """`motion`: "sway" (a slow lean), "wave" (a faster, deeper one), "bob" (up and down), "drift"."""
    key = (kind, motion)
    if key in _scenery_ctrls:
        return _scenery_ctrls[key]
    if motion == "sway":
        b = [_v(node, "localEulerAngles", [(0, (0, 0, -3)), (2, (0, 0, 3)), (4, (0, 0, -3))])]
        length = 4
    elif motion == "wave":
        b = [_v(node, "localEulerAngles", [(0, (-6, 0, -10)), (1.5, (6, 0, 10)), (3, (-6, 0, -10))])]
        length = 3
    elif motion == "bob":
        b = [_v(node, "localPosition", [(0, (0, 0, 0)), (1.5, (0, 0.25, 0)), (3, (0, 0, 0))])]
        length = 3
    else:
        b = [_v(node, "localPosition", [(0, (-0.8, 0, 0)), (6, (0.8, 0.15, 0)), (12, (-0.8, 0, 0))])]
        length = 12
    name = f"Scenery{kind}{motion.capitalize()}"
    clip = sb.clip(name, b, length, loop=True)
    _scenery_ctrls[key] = sb.controller(name, [], [(motion.capitalize(), clip)], motion.capitalize())
    return _scenery_ctrls[key]


def scenery(ids, name, rel, node, pos, yaw=0, scale=1.0, motion=None):
    comps = []
    if motion:
        comps = [sb.comp("Animator", controller=scenery_controller(node, node, motion)),
                 sb.comp("RandomTimeAnimation")]
    o = sb.obj(ids, name, pos, [0, yaw, 0] if yaw else None, scale if scale != 1.0 else None, comps)
    return {"template": rel, **o}
