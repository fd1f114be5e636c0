"""The shared builders of the scene generators: files under assets/, scene objects and their
components, lit materials, animation clips and controllers, and UI nodes (canvas reference 1280 x 720).

Every builder that makes a scene object takes the file's `Ids` first: ids are unique within one file, so
each scene or template starts its own `Ids()` and hands it to everything that adds objects to it.
"""
import json
import math
import os

import make_icons

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
ASSETS = os.path.join(ROOT, "assets")
UI_LAYER = 5

written = []  # every file under assets/ written this run, in order


# ---------------------------------------------------------------------------------------------------
# Files under assets/


def write_json(rel, data):
    """Writes `data` to assets/`rel` as the game reads it (one-space indent, keys in insertion order)."""
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(data, indent=1, sort_keys=False)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text + "\n")
    written.append(rel)


def write_png(rel, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) bytes; y = 0 is the top row."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(bytes(pixel(x, y)))
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(make_icons.png_bytes(width, height, rows))
    written.append(rel)


def hexrgba(h, a=1.0):
    h = h.lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255.0, 3) for i in (0, 2, 4)] + [a]


# ---------------------------------------------------------------------------------------------------
# Scene object builders


class Ids:
    """Unique "id"s of one file."""

    def __init__(self):
        self.used = set()

    def make(self, name):
        """A new id from `name`: its letters and digits, with a number added when it is taken."""
        base = "".join(ch if ch.isalnum() else "_" for ch in name)
        cand, n = base, 2
        while cand in self.used:
            cand, n = f"{base}_{n}", n + 1
        self.used.add(cand)
        return cand


def obj(ids, name, pos=None, rot=None, scale=None, comps=None, children=None, tag=None, layer=None, active=True,
        oid=None):
    o = {"name": name, "id": oid or ids.make(name)}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if not active:
        o["active"] = False
    if pos is not None:
        o["position"] = [round(v, 4) for v in pos]
    if rot is not None:
        o["rotation"] = [round(v, 3) for v in rot]
    if scale is not None:
        o["scale"] = [round(v, 4) if isinstance(v,
                                                float) else v for v in (scale if isinstance(scale,
                                                                                            (list,
                                                                                             tuple)) else [scale] * 3)]
    o["components"] = comps or []
    if children:
        o["children"] = children
    return o


def ref(o):
    return "#" + o["id"]


def comp(kind, **fields):
    c = {"type": kind}
    c.update(fields)
    return c


def anim_record(target, trigger, **extra):
    r = {"item": ref(target) if isinstance(target, dict) else target, "trigger": trigger, "type": 9}
    r.update(extra)
    return r


def call(target, component, method, **arg):
    c = {"target": ref(target), "component": component, "method": method}
    c.update(arg)
    return c


PRIM_COLLIDER = {
    "Sphere": lambda: comp("SphereCollider", radius=0.5),
    "Cube": lambda: comp("BoxCollider", size=[1, 1, 1]),
    "Cylinder": lambda: comp("BoxCollider", size=[1, 2, 1]),
    "Capsule": lambda: comp("CapsuleCollider", radius=0.5, height=2, direction=1),
    "Cone": lambda: comp("BoxCollider", size=[1, 1, 1]),
    "Torus": lambda: comp("BoxCollider", size=[1.3, 0.3, 1.3]),
    "Quad": lambda: comp("BoxCollider", size=[1, 1, 0.02]),
}


def mesh(prim):
    return [comp("MeshFilter", sharedMesh=f"@primitives/{prim}.primitive")]


def shape(ids, name, prim, material, pos=(0, 0, 0), rot=None, scale=1.0, collider=False, extra=None, children=None,
          tag=None):
    comps = mesh(prim) + [comp("MeshRenderer", sharedMaterials=[material])]
    if collider:
        comps.append(PRIM_COLLIDER[prim]())
    comps += extra or []
    return obj(ids, name, pos, rot, scale, comps, children, tag=tag)


# ---------------------------------------------------------------------------------------------------
# Materials and textures

COLOURING = "@materials/Colouring"
PARTICLE = "@materials/Particle"
lit_made = {}


def lit(hexcolor, shader="Lit", texture=None, tiling=None):
    key = (hexcolor, shader, texture, tuple(tiling) if tiling else None)
    if key in lit_made:
        return lit_made[key]
    name = f"{shader}_{hexcolor.lstrip('#')}" + (f"_{os.path.basename(texture).split('.')[0]}" if texture else "")
    if tiling:
        name += f"_x{tiling[0]}"
    data = {"type": "Material", "shader": shader, "colors": [{"name": "_Color", "value": hexrgba(hexcolor)}]}
    if texture:
        data["textures"] = [{"name": "_MainTex", "texture": "@" + texture}]
    if tiling:
        data["vectors"] = [{"name": "_MainTex_ST", "value": [tiling[0], tiling[1], 0, 0]}]
    write_json(f"materials/world/{name}.json", data)
    lit_made[key] = f"@materials/world/{name}"
    return lit_made[key]


# ---------------------------------------------------------------------------------------------------
# Animation clips and controllers


def key_curve(keys, linear=False):
    """keys: [(time, value)] -> AnimationCurve with flat (ease) or linear tangents."""
    out = []
    for i, (t, v) in enumerate(keys):
        if linear and len(keys) > 1:
            j0, j1 = max(0, i - 1), min(len(keys) - 1, i + 1)
            dt = keys[j1][0] - keys[j0][0]
            s = (keys[j1][1] - keys[j0][1]) / dt if dt else 0.0
            out.append([t, v, s, s])
        else:
            out.append([t, v, 0, 0])
    return out


def binding(path, kind, prop, per_axis_keys, linear=False):
    return {"path": path, "type": kind, "property": prop,
            "curves": [key_curve(k, linear) for k in per_axis_keys]}


def vec_keys(keys):
    """[(t, (x, y, z))] -> three per-axis key lists."""
    return [[(t, v[i]) for t, v in keys] for i in range(len(keys[0][1]))]


def clip(name, bindings, length, loop=False):
    write_json(f"clips/{name}.json", {"type": "AnimationClip", "length": length, "loop": loop,
                                      "curves": bindings})
    return f"@clips/{name}"


def controller(name, params, states, default, transitions=(), any_state=()):
    write_json(f"controllers/{name}.json", {
        "type": "AnimatorController",
        "parameters": [{"name": p, "type": "Trigger"} for p in params],
        "layers": [{"name": "Base Layer", "defaultState": default,
                    "states": [{"name": n, "clip": c} if c else {"name": n} for n, c in states],
                    "transitions": list(transitions), "anyStateTransitions": list(any_state)}]})
    return f"@controllers/{name}"


def on(trigger, to, frm=None, again=True):
    """A trigger transition. `again` lets an any-state transition re-enter its state, which consumes a
    trigger set while the state is already current (otherwise it stays set and fires on the next change)."""
    t = {"to": to, "duration": 0, "conditions": [{"parameter": trigger, "mode": "If"}]}
    if frm:
        t["from"] = frm
    elif again:
        t["canTransitionToSelf"] = True
    return t


def exit_to(frm, to):
    return {"from": frm, "to": to, "hasExitTime": True, "exitTime": 1, "duration": 0}


# ---------------------------------------------------------------------------------------------------
# UI builders (canvas reference 1280 x 720, matched on height)

REF_W, REF_H = 1280, 720


def rect(anchor_min, anchor_max=None, pivot=(0.5, 0.5), size=(100, 100), pos=(0, 0)):
    return comp("RectTransform", anchorMin=list(anchor_min), anchorMax=list(anchor_max or anchor_min),
                pivot=list(pivot), sizeDelta=list(size), anchoredPosition=list(pos))


STRETCH = dict(anchor_min=(0, 0), anchor_max=(1, 1), size=(0, 0))


def ui(ids, name, rt, comps=None, children=None, active=True, oid=None):
    return obj(ids, name, comps=[rt] + (comps or []), children=children, layer=UI_LAYER, active=active, oid=oid)


def canvas(ids, name, order, comps=None, children=None, active=True):
    return ui(ids, name, rect((0, 0), (1, 1), size=(0, 0)),
              [comp("Canvas", sortingOrder=order),
               comp("CanvasScaler", uiScaleMode=1, referenceResolution=[REF_W, REF_H], matchWidthOrHeight=1,
                    screenMatchMode=1)]
              + (comps or []), children, active)


def label(ids, name, text, size, color="#ffffff", rt=None):
    return ui(ids, name, rt or rect(**STRETCH),
              [comp("Text", text=text, fontSize=size, alignment=4, color=hexrgba(color), raycastTarget=False)])


def button(ids, name, rt, color, text=None, text_size=36, onclick=None, extra=None, children=None, text_color="#ffffff",
           oid=None, border="#ffffff"):
    """A bordered button: the white border is the button's own image, the colour a child face."""
    face = ui(ids, "Face", rect((0, 0), (1, 1), size=(-12, -12)),
              [comp("Image", color=hexrgba(color), raycastTarget=False)])
    kids = [face]
    if text:
        kids.append(label(ids, "Label", text, text_size, text_color))
    kids += children or []
    comps = [comp("Image", color=hexrgba(border), raycastTarget=True), comp("Button", onClick=onclick or [])]
    return ui(ids, name, rt, comps + (extra or []), kids, oid=oid)


def clicks(b):
    """The click list of a button object's Button (or ButtonRepeatable)."""
    for c in b["components"]:
        if c["type"] in ("Button", "ButtonRepeatable"):
            return c.setdefault("onClick", [])
    raise KeyError(b["name"])


def camera_look(pos, target):
    """The rotation (pitch, yaw, roll in degrees) of a camera at `pos` looking at `target`."""
    dx, dy, dz = (target[i] - pos[i] for i in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return [round(pitch, 2), round(yaw, 2), 0]


def add(a, b):
    return [a[i] + b[i] for i in range(3)]
